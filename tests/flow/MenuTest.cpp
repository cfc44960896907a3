// The pause menu: Escape opens and closes it whichever way it was opened, and the panels open
// on top of a running game.
#include <gtest/gtest.h>

#include "FlowTest.h"
#include "presentation/SoundManager.h"
#include "progression/MenuScript.h"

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

TEST(Menu, SettingsAndWeaponsPanelsOpenOverARunningGame) {
    struct Case {
        const char* name;
        void (MenuScript::*open)();
        Entity* Menu::*panel;
    };
    const Case cases[] = {{"settings", &MenuScript::ShowSettingsPanel, &Menu::settings},
                          {"weapons", &MenuScript::ShowWeaponsPanel, &Menu::weapons}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so the single menuOk expected below belongs to this panel
        // alone.
        Menu m;
        // Stops the time first, so the scale of 1 below must come from opening the panel.
        m.menu->ShowMenus();
        (m.menu->*c.open)();
        EXPECT_EQ(m.world.TimeScale(), 1);
        EXPECT_TRUE((m.*c.panel)->ActiveSelf());
        EXPECT_FALSE(m.panel->ActiveSelf());
        EXPECT_TRUE(m.button->ActiveSelf());
        EXPECT_EQ(m.Played("menuOk"), 1);
    }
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
