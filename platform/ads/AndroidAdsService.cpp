#include "ads/AndroidAdsService.h"

#ifdef __ANDROID__
#include <SDL.h>
#include <jni.h>

#include "log/Log.h"

namespace draug {
namespace {

// Calls a static boolean method (String) -> boolean of AdsBridge; false on any JNI failure.
bool CallBridge(const char* method, const std::string& arg) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) return false;
    jclass bridge = env->FindClass("org/draugheim/game/AdsBridge");
    if (!bridge) {
        env->ExceptionClear();
        return false;
    }
    bool result = false;
    if (jmethodID id = env->GetStaticMethodID(bridge, method, "(Ljava/lang/String;)Z")) {
        jstring text = env->NewStringUTF(arg.c_str());
        result = env->CallStaticBooleanMethod(bridge, id, text) == JNI_TRUE;
        env->DeleteLocalRef(text);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        result = false;
    }
    env->DeleteLocalRef(bridge);
    return result;
}

}  // namespace

bool AndroidAdsService::IsReady(const std::string& placementId) const {
    return IsInitialized() && CallBridge("isReady", placementId);
}

void AndroidAdsService::OnInitialize() {
    if (!CallBridge("initialize", GameId())) Log::Info("Ads: no advertising client on this device; videos are not ready");
}

void AndroidAdsService::OnShow(const std::string& placementId) {
    // Only reached when IsReady held; a bridge that still refuses ends the show as failed.
    if (!CallBridge("show", placementId)) PostFinish(placementId, ShowResult::Failed);
}

std::vector<std::string> AndroidAdsService::ReadyPlacements() const {
    if (IsReady("Rewarded_Android")) return {"Rewarded_Android"};
    return {};
}

}  // namespace draug
#endif
