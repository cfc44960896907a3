#pragma once
// The Controls screen, reached from the Settings panel: a row per binding slot with its key and
// pad button (ControlsRowScript), a status line, Reset and Back. Choosing a row's key or pad
// button waits for the next key or pad button and binds it (PlayerOptions::BindKey/BindPad:
// applied, written and shown at once; a key another slot had is swapped, so Pause and Confirm
// always keep one). While it waits, the press it waits for reaches nothing else.
//
//   waiting for a key:        Escape cancels, F3 and F11 are refused (the window's own keys)
//   waiting for a pad button: Back cancels
//   either:                   a press of the other device, or a pointer press that lands on
//                             no other row, cancels
//
// The game is paused while the screen shows (it takes the keyboard); Back returns to the
// Settings panel with the time running as it was when the screen opened (still paused over the
// pause menu).
//
// Content: on an entity that stays active (the screen's root), with "panel" the screen itself
// (hidden at start) and "statusText" its status line. Settings' Controls button calls Open; the
// screen's buttons call Reset and Back. The Settings panel is the scene's MenuScript's, or
// on the start menu its StartMenu's.
#include <string>

#include "content/Reflect.h"
#include "ui/Widgets.h"

namespace draug::game {

class ControlsRowScript;

class ControlsScreenScript : public Script {
  public:
    Ref<Entity> panel;
    Ref<Label> statusText;

    void Open();
    void Back();
    void Reset();
    // A row's key (pad = false) or pad button asks for a new binding.
    void Choose(ControlsRowScript& row, bool pad);

    bool Waiting() const { return waitRow_.Get() != nullptr; }

    void OnBegin() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;

  private:
    void Bind(const Input::Captured& press);
    void StopWaiting(const std::string& status);
    void ShowRows();
    void SetStatus(const std::string& text);

    Ref<Entity> settingsPanel_;
    Ref<ControlsRowScript> waitRow_;
    bool waitPad_ = false;
    uint64_t waitFrame_ = 0;  // input frame the wait began in
    float timeScaleBefore_ = 1;
};

}  // namespace draug::game
