/*
 * Passes sound calls on to a device that arrives later and remembers what is needed to catch up.
 * Callers get indexes into clips_ and voices_, which stay the same across Open; each entry holds
 * the real device's own id beside it. Once Open was called, with a device or with null, loops are
 * no longer stored.
 */
#include "audio/LateAudioDevice.h"

namespace draug {

void LateAudioDevice::Open(std::unique_ptr<AudioDevice> real) {
    if (opened_) return;
    // Set before the null test: with no device the object still counts as open, and voices then
    // report that they are not playing.
    opened_ = true;
    real_ = std::move(real);
    if (!real_) return;
    // The order matters: volumes and pause are in place before a loop starts, and clips get their
    // real ids before RealClip is asked for them.
    real_->SetCategoryVolume(SoundCategory::Effects, effects_);
    real_->SetCategoryVolume(SoundCategory::Music, music_);
    real_->SetPaused(paused_);
    for (Clip& c : clips_) c.real = real_->LoadClip(c.name);
    for (Voice& v : voices_) {
        // A destroyed voice keeps its slot so later ids do not shift, but it needs no real voice.
        if (!v.alive) continue;
        v.real = real_->CreateVoice();
        if (v.loopClip >= 0) real_->PlayVoice(v.real, RealClip(v.loopClip), true, v.volume, v.category);
    }
}

int LateAudioDevice::LoadClip(const std::string& name) {
    if (name.empty()) return -1;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    // The name gets an id even if the real device answers -1; playing it then passes -1 on.
    clips_.push_back({name, real_ ? real_->LoadClip(name) : -1});
    return static_cast<int>(clips_.size()) - 1;
}

void LateAudioDevice::PlayOneShot(int clip, float volume, SoundCategory category) {
    if (real_) real_->PlayOneShot(RealClip(clip), volume, category);
}

int LateAudioDevice::CreateVoice() {
    Voice v;
    if (real_) v.real = real_->CreateVoice();
    voices_.push_back(v);
    return static_cast<int>(voices_.size()) - 1;
}

void LateAudioDevice::DestroyVoice(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    if (real_ && voices_[voice].real >= 0) real_->DestroyVoice(voices_[voice].real);
    voices_[voice] = {};
    voices_[voice].alive = false;
}

// Before Open a loop is noted for later, and a clip that does not loop clears an earlier noted
// loop. After Open the call is only passed on.
void LateAudioDevice::PlayVoice(int voice, int clip, bool loop, float volume, SoundCategory category) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].alive) return;
    Voice& v = voices_[voice];
    if (opened_) {
        if (real_) real_->PlayVoice(v.real, RealClip(clip), loop, volume, category);
        return;
    }
    // A sound that does not loop would be over, or nearly, by the time it could be heard.
    v.loopClip = loop ? clip : -1;
    v.volume = volume;
    v.category = category;
}

void LateAudioDevice::StopVoice(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    // Without this a loop stopped before Open would start when the device arrives.
    voices_[voice].loopClip = -1;
    if (real_) real_->StopVoice(voices_[voice].real);
}

bool LateAudioDevice::VoicePlaying(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    // Before Open a voice counts as playing when a loop is waiting for it.
    if (!opened_) return voices_[voice].loopClip >= 0;
    return real_ && real_->VoicePlaying(voices_[voice].real);
}

void LateAudioDevice::SetCategoryVolume(SoundCategory category, float volume) {
    (category == SoundCategory::Music ? music_ : effects_) = volume;
    if (real_) real_->SetCategoryVolume(category, volume);
}

void LateAudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    if (real_) real_->SetPaused(paused);
}

const std::string& LateAudioDevice::ClipName(int clip) const {
    static const std::string none;
    return clip >= 0 && clip < static_cast<int>(clips_.size()) ? clips_[clip].name : none;
}

}  // namespace draug
