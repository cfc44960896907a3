// The pause menu: Escape opens and closes it whichever way it was opened, and the panels open
// on top of a running game.
#include <gtest/gtest.h>

#include <functional>

#include "FlowTest.h"
#include "presentation/SoundManager.h"
#include "progression/MenuScript.h"
#include "ui/UiFocus.h"
#include "ui/Widgets.h"

namespace draug::test {
namespace {
using game::MenuScript;

// Wires one MenuScript to four bare entities and a headless audio device, then drives it by key
// presses and direct calls, reading the results back from the time scale, the active flags and the
// count of played clips. The references are set before the constructor's single frame, in which
// the script has to undo the stopped time and hide the pause panel. Tests build a fresh fixture,
// so sound counts start at zero; the last one uses a bare world to leave the references unset.
struct Menu {
    HeadlessAudioDevice audio;
    World world;
    MenuScript* menu;
    Entity *panel, *button, *settings, *weapons;
    Menu() {
        world.SetAudio(&audio);
        Entity* sounds = world.CreateEntity("SoundManager");
        sounds->AddComponent<AudioSource>();
        sounds->AddScript<game::SoundManager>();
        panel = world.CreateEntity("PauseMenu");
        button = world.CreateEntity("PauseButton");
        settings = world.CreateEntity("SettingsPanel");
        weapons = world.CreateEntity("WeaponsPanel");
        // Only these two are hidden by hand. The pause panel is left alone, so finding it closed
        // later shows that the script hid it.
        settings->SetActive(false);
        weapons->SetActive(false);
        menu = world.CreateEntity("Menu")->AddScript<MenuScript>();
        menu->menuPanel = panel;
        menu->menuOpenButton = button;
        menu->settingsPanel = settings;
        menu->weaponsPanel = weapons;
        world.SetTimeScale(0);  // left paused by the scene before
        Frame(world);
    }
    bool Paused() const { return world.TimeScale() == 0; }
    // Needs both halves of the switch, so a false result does not say which one failed. Tests of
    // closing therefore check the button as well.
    bool Open() const { return panel->ActiveSelf() && !button->ActiveSelf(); }
    int Played(const char* clip) const { return audio.CountOf(clip); }
};

// A scene of the game, played a frame at a time, with what its menus tests ask of it.
struct SceneMenus {
    GameWorld g;
    bool Load(const char* scene) {
        if (!g.world.LoadSceneNow(scene)) return false;
        Frames(g.world, 2);
        return true;
    }
    bool Shown(const char* name) {
        Entity* e = g.Find(name);
        return e && e->ActiveInHierarchy();
    }
    // A key or button down in one frame and up in the next.
    void Press(const std::function<void(Input&, bool)>& f) {
        FrameWith(g.world, [&](Input& in) { f(in, true); });
        FrameWith(g.world, [&](Input& in) { f(in, false); });
    }
    void Ui(const char* button) {
        FrameWith(g.world, [&](Input& in) { in.PressUiButton(button); });
    }
};

TEST(Menu, BeginsClosedAndRunning) {
    Menu m;
    EXPECT_EQ(m.world.TimeScale(), 1);
    EXPECT_FALSE(m.panel->ActiveSelf());
    EXPECT_TRUE(m.button->ActiveSelf());
    EXPECT_EQ(m.Played("menuCancel"), 0);
}

TEST(Menu, EscapeTwiceOpensAndClosesWithTheCancelSoundEachTime) {
    Menu m;
    PressKey(m.world, Key::Escape);
    EXPECT_TRUE(m.Paused());
    EXPECT_TRUE(m.Open());
    EXPECT_EQ(m.Played("menuCancel"), 1);
    // An odd number of frames: if the menu toggled on each of them, five toggles would leave it
    // closed and the next check would fail.
    Frames(m.world, 5);
    EXPECT_TRUE(m.Paused()) << "holding nothing keeps it open";
    PressKey(m.world, Key::Escape);
    EXPECT_EQ(m.world.TimeScale(), 1);
    EXPECT_FALSE(m.Open());
    EXPECT_TRUE(m.button->ActiveSelf());
    EXPECT_EQ(m.Played("menuCancel"), 2);
}

TEST(Menu, EscapeClosesTheMenuHoweverItWasOpenedAndOpensItHoweverItWasClosed) {
    Menu m;
    m.menu->ShowMenus();
    EXPECT_TRUE(m.Paused());
    EXPECT_TRUE(m.Open());
    EXPECT_EQ(m.Played("menuCancel"), 0) << "the button plays nothing";
    PressKey(m.world, Key::Escape);
    EXPECT_EQ(m.world.TimeScale(), 1) << "the first Escape after the button closes it";
    EXPECT_FALSE(m.Open());
    EXPECT_FALSE(m.menu->MenuOpen());
    EXPECT_EQ(m.Played("menuCancel"), 1);

    // And the other way round: Escape opened it, the resume button closed it; the next
    // Escape opens it again.
    PressKey(m.world, Key::Escape);
    m.menu->HideMenus();
    EXPECT_EQ(m.world.TimeScale(), 1);
    PressKey(m.world, Key::Escape);
    EXPECT_TRUE(m.Paused());
    EXPECT_TRUE(m.Open());
    EXPECT_TRUE(m.menu->MenuOpen());
}

TEST(Menu, SettingsAndWeaponsPanelsKeepTheGamePausedAndGoBackToTheMenu) {
    struct Case {
        const char* name;
        void (MenuScript::*open)();
        Entity* Menu::*panel;
    };
    const Case cases[] = {{"settings", &MenuScript::ShowSettingsPanel, &Menu::settings},
                          {"weapons", &MenuScript::ShowWeaponsPanel, &Menu::weapons}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu m;
        m.menu->ShowMenus();
        (m.menu->*c.open)();
        EXPECT_EQ(m.world.TimeScale(), 0);
        EXPECT_TRUE((m.*c.panel)->ActiveSelf());
        EXPECT_FALSE(m.panel->ActiveSelf());
        EXPECT_FALSE(m.button->ActiveSelf()) << "no pause button beside an open panel";
        EXPECT_EQ(m.Played("menuOk"), 1);
        Frames(m.world, 5);
        EXPECT_EQ(m.world.TimeScale(), 0);
        m.menu->BackToMenu();
        EXPECT_FALSE((m.*c.panel)->ActiveSelf());
        EXPECT_TRUE(m.Open()) << "back one level: the pause menu";
        EXPECT_EQ(m.world.TimeScale(), 0);
        EXPECT_EQ(m.Played("menuCancel"), 1);
    }
}

// In the game's own scenes, by the keyboard and by the pad: the pause menu, Settings and
// Controls stack up, the game stays paused throughout, and each back (Escape, pad B) goes
// down one level until the last lets the game run on.
TEST(Menu, BackGoesDownOneLevelFromControlsToSettingsToThePauseMenuAndThePauseHolds) {
    struct Device {
        const char* name;
        std::function<void(Input&, bool)> pause, back;
    };
    const Device devices[] = {
        {"keyboard", [](Input& in, bool d) { in.KeyEvent(Key::Escape, d); }, [](Input& in, bool d) { in.KeyEvent(Key::Escape, d); }},
        {"pad", [](Input& in, bool d) { in.PadEvent(PadButton::Start, d); }, [](Input& in, bool d) { in.PadEvent(PadButton::B, d); }},
    };
    for (const char* scene : {"SampleScene", "WildTrail", "Longhouse_2"})
        for (const Device& dev : devices) {
            SCOPED_TRACE(std::string(scene) + " by the " + dev.name);
            SceneMenus m;
            ASSERT_TRUE(m.Load(scene));
            GameWorld& g = m.g;
            m.Press(dev.pause);
            ASSERT_TRUE(m.Shown("PauseMenu"));
            m.Ui("SettingsButton");
            m.Ui("ControlsButton");
            ASSERT_TRUE(m.Shown("ControlsPanel"));
            Frames(g.world, 30);
            EXPECT_EQ(g.world.TimeScale(), 0);
            struct Step {
                const char* open;
                float timeScale;
            } steps[] = {{"SettingsPanel", 0}, {"PauseMenu", 0}, {"PauseButton", 1}};
            for (const Step& st : steps) {
                SCOPED_TRACE(st.open);
                m.Press(dev.back);
                EXPECT_TRUE(m.Shown(st.open));
                for (const char* other : {"ControlsPanel", "SettingsPanel", "PauseMenu"}) {
                    if (std::string(other) != st.open) {
                        EXPECT_FALSE(m.Shown(other)) << other;
                    }
                }
                Frames(g.world, 10);
                EXPECT_EQ(g.world.TimeScale(), st.timeScale);
            }
        }
}

// Quit, one Up from Resume because the list wraps, asks first where leaving throws a run
// away (the battle, the trail), by the keyboard, the pad and a tap; the start menu's quits
// at once.
TEST(Menu, QuitAsksFirstInTheBattleAndOnTheTrail) {
    struct Device {
        const char* name;
        std::function<void(Input&, bool)> up, confirm, back;
        bool byName;  // a tap on the button by its name instead of marking it
    };
    const Device devices[] = {
        {"keyboard", [](Input& in, bool d) { in.KeyEvent(Key::Up, d); }, [](Input& in, bool d) { in.KeyEvent(Key::Enter, d); },
         [](Input& in, bool d) { in.KeyEvent(Key::Escape, d); }, false},
        {"pad", [](Input& in, bool d) { in.SetPadAxis(0, d ? 1.0f : 0.0f); }, [](Input& in, bool d) { in.PadEvent(PadButton::A, d); },
         [](Input& in, bool d) { in.PadEvent(PadButton::B, d); }, false},
        {"touch", nullptr, nullptr, nullptr, true},
    };
    for (const char* scene : {"SampleScene", "WildTrail"})
        for (const Device& dev : devices) {
            SCOPED_TRACE(std::string(scene) + " by " + dev.name);
            SceneMenus m;
            ASSERT_TRUE(m.Load(scene));
            GameWorld& g = m.g;
            m.Ui("PauseButton");
            ASSERT_TRUE(m.Shown("PauseMenu"));
            auto chooseQuit = [&] {
                if (dev.byName) return m.Ui("QuitButton");
                m.Press(dev.up);  // the first press shows the mark on Resume
                m.Press(dev.up);
                m.Press(dev.confirm);
            };
            chooseQuit();
            EXPECT_FALSE(g.world.QuitRequested()) << "not at once";
            EXPECT_TRUE(m.Shown("QuitDialog"));
            EXPECT_FALSE(m.Shown("PauseMenu"));
            Frames(g.world, 10);
            EXPECT_EQ(g.world.TimeScale(), 0) << "asking keeps the game paused";
            if (dev.byName) m.Ui("QuitStayButton");
            else m.Press(dev.back);
            EXPECT_TRUE(m.Shown("PauseMenu")) << "Stay (or back) returns to the pause menu";
            EXPECT_FALSE(m.Shown("QuitDialog"));
            EXPECT_EQ(g.world.TimeScale(), 0);
            EXPECT_FALSE(g.world.QuitRequested());

            if (dev.byName) {
                m.Ui("QuitButton");
                m.Ui("QuitConfirmButton");
            } else {
                m.Press(dev.up);
                m.Press(dev.confirm);  // the dialog opens with Stay marked ...
                FrameWith(g.world, [&](Input& in) { in.KeyEvent(Key::Right, true); });
                FrameWith(g.world, [&](Input& in) { in.KeyEvent(Key::Right, false); });
                m.Press(dev.confirm);  // ... Quit is beside it
            }
            EXPECT_TRUE(g.world.QuitRequested());
        }

    GameWorld g;
    ASSERT_TRUE(g.world.LoadSceneNow("StartMenu"));
    Frames(g.world, 2);
    FrameWith(g.world, [&](Input& in) { in.PressUiButton("QuitButton"); });
    EXPECT_TRUE(g.world.QuitRequested()) << "the start menu quits at once";
}

// The start menu has Settings with Controls too: down from Play, and back by Escape one level
// at a time to the start menu's own buttons.
TEST(Menu, TheStartMenuOpensSettingsAndControlsAndGoesBackALevelAtATime) {
    SceneMenus m;
    ASSERT_TRUE(m.Load("StartMenu"));
    GameWorld& g = m.g;
    auto focused = [&] {
        Widget* w = UiFocus::Of(g.world).Focused();
        return w ? w->GetEntity().Name() : std::string();
    };
    for (Key k : {Key::Down, Key::Down, Key::Enter}) PressKey(g.world, k);  // the mark, Settings, open
    ASSERT_TRUE(m.Shown("SettingsPanel"));
    EXPECT_EQ(g.audio.CountOf("menuOk"), 1);
    FrameWith(g.world, [](Input& in) { in.PressUiButton("ControlsButton"); });
    ASSERT_TRUE(m.Shown("ControlsPanel"));
    EXPECT_FALSE(m.Shown("SettingsPanel"));
    PressKey(g.world, Key::Escape);
    EXPECT_TRUE(m.Shown("SettingsPanel"));
    EXPECT_FALSE(m.Shown("ControlsPanel"));
    EXPECT_EQ(g.world.TimeScale(), 1) << "the start menu's time runs as before";
    PressKey(g.world, Key::Escape);
    EXPECT_FALSE(m.Shown("SettingsPanel"));
    Frame(g.world);
    EXPECT_EQ(focused(), "PlayButton") << "back on the start menu's own buttons";
    EXPECT_EQ(g.world.ActiveSceneName(), "StartMenu");
    EXPECT_FALSE(g.world.QuitRequested());
}

TEST(Menu, MissingPanelsDoNotKeepTheSceneFromStartingUnpaused) {
    World world;
    world.SetTimeScale(0);
    auto* menu = world.CreateEntity("Menu")->AddScript<MenuScript>();
    Frame(world);
    EXPECT_EQ(world.TimeScale(), 1);
    menu->CloseAdDialog();
    menu->ShowWeaponsPanel();
    EXPECT_EQ(world.TimeScale(), 1);
}

}  // namespace
}  // namespace draug::test
