#pragma once
// Tells the player, once in each scene, that progress is not being kept: the profile store
// could not be read at the start (and is left alone), or its last write failed (a full disk,
// a read-only folder). The label shows for `showTime` seconds of game time, then hides.
//
// Content: the template "SaveNotice", placed in every scene that carries the profile.
#include "content/Reflect.h"
#include "ui/Widgets.h"

namespace draug::game {

class SaveNoticeScript : public Script {
public:
    Ref<Label> noticeText;  // hidden until shown
    float showTime = 6;

    void OnFrame() override;
    void Reflect(Reflector& r) override;

private:
    Sequence HideLater();
    bool shown_ = false;
};

}  // namespace draug::game
