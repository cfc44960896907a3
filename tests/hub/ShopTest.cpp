// The shopkeeper: opening the window from the zone only, buying at the edge of the money,
// refusing one coin short, and the two money displays.
#include <gtest/gtest.h>

#include "../RefusingFiles.h"
#include "HubWorld.h"
#include "hub/ShopScript.h"
#include "log/Log.h"

namespace draug::test {
namespace {

const char* kShop = R"({"template": "Shopkeeper", "position": [-14, -3.2]})";
const char* kBoard = R"({"template": "ScoreBoard", "position": [-5, -3.2]})";
// On the ground line of the pieces, 2.5 to the right of the shop's own position at x = -14.
constexpr Vec3 kInShopZone{-11.5f, -3.2f, 0};
// A point on the trader, 1.1 above the shop's position (-3.2 + 1.1 = -2.1).
constexpr Vec2 kTrader{-14, -2.1f};

// The five labels of the window, in one string, to see at a glance what changed.
std::string Window(const HubWorld& h) {
    // A missing label comes back from Text as "<no label at ...>", so a changed path shows up in
    // the compared string instead of crashing the test.
    return "money " + h.Text("Shopkeeper/ShopWindow/MoneyRow/ShopMoneyText") +
           " health " + h.Text("Shopkeeper/ShopWindow/HealthRow/ShopHealthText") +
           " price " + h.Text("Shopkeeper/ShopWindow/HealthRow/ShopHealthPriceText") +
           " damage " + h.Text("Shopkeeper/ShopWindow/DamageRow/ShopDamageText") +
           " price " + h.Text("Shopkeeper/ShopWindow/DamageRow/ShopDamagePriceText");
}

std::string OutsideMoney(const HubWorld& h) { return h.Text("Shopkeeper/HubMoney/HubMoneyText"); }

// The window opened the way a player does: into the zone, then a tap on the trader.
void OpenShop(HubWorld& h) {
    // The order matters: PlayerTo runs three frames so that the physics reports the entry, and a
    // tap made before that would count as one from outside the zone.
    h.PlayerTo(kInShopZone);
    h.Tap(kTrader);
}

// The five stored values all differ, so a label filled from the wrong key cannot pass unnoticed.
TEST(Shop, StartLogsTheStatisticsAndFillsTheWindowFromTheProfile) {
    // Capturing has to start before the HubWorld is made, because its constructor loads the scene
    // and runs the first frame, and the two lines are expected from that.
    LogCapture log;
    HubWorld h(kShop, {{"MoneyAmount", 7}, {"MaxHealth", 130}, {"MaxDamage", 26}, {"HealthPrice", 42}, {"AttackPrice", 33}});
    ASSERT_TRUE(h.loaded);
    std::vector<std::string> lines;
    for (const LogLine& l : log.Lines()) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"healt 130", "damage 26"}));
    // The window is filled although it has not been opened; Find reaches hidden entities too, so
    // its labels can be read.
    EXPECT_EQ(Window(h), "money 7 health 130 price 42 damage 26 price 33");
    EXPECT_EQ(OutsideMoney(h), "7");
    EXPECT_FALSE(h.Shown("Shopkeeper/ShopWindow"));
    EXPECT_FALSE(h.Shown("Shopkeeper/ShopExclamationMark"));
}

TEST(Shop, BuysWithMoneyEqualToThePriceAndRefusesOneCoinShort) {
    struct Case {
        const char* button;
        int money;
        const char* window;  // afterwards
        std::vector<std::pair<std::string, int>> storeAfter;
    } cases[] = {
        {"ShopBuyHealthButton", 20, "money 0 health 110 price 26 damage 20 price 20",
         {{"HealthPrice", 26}, {"MaxHealth", 110}, {"MoneyAmount", 0}}},
        {"ShopBuyDamageButton", 20, "money 0 health 100 price 20 damage 23 price 26",
         {{"AttackPrice", 26}, {"MaxDamage", 23}, {"MoneyAmount", 0}}},
        {"ShopBuyHealthButton", 19, "money 19 health 100 price 20 damage 20 price 20", {{"MoneyAmount", 19}}},
        {"ShopBuyDamageButton", 19, "money 19 health 100 price 20 damage 20 price 20", {{"MoneyAmount", 19}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.money));
        HubWorld h(kShop, {{"MoneyAmount", c.money}});
        ASSERT_TRUE(h.loaded);
        OpenShop(h);
        ASSERT_TRUE(h.Shown("Shopkeeper/ShopWindow"));
        const bool affordable = c.money >= 20;
        h.audio.ClearHistory();

        h.PressButton(c.button);

        EXPECT_EQ(Window(h), c.window);
        EXPECT_EQ(h.Played("shopUpgrade"), affordable ? 1 : 0);
        EXPECT_EQ(h.Played("menuCancel"), affordable ? 0 : 1);
        std::vector<std::pair<std::string, int>> stored;
        for (const std::string& key : h.w.Store().Keys()) stored.emplace_back(key, h.w.Store().Get(key));
        EXPECT_EQ(stored, c.storeAfter);
        EXPECT_TRUE(h.Shown("Shopkeeper/ShopWindow")) << "buying leaves the window open";
        EXPECT_EQ(h.Text("Shopkeeper/ShopWindow/ShopHint"), affordable ? "Every purchase raises the price." : "Not enough coins");
    }
}

// A Buy button whose price the money does not cover looks out of reach, and says why when
// pressed; a purchase that goes through, or the window opened again, clears the message.
TEST(Shop, AButtonTheMoneyDoesNotCoverLooksUnavailableAndSaysWhy) {
    HubWorld h(kShop, {{"MoneyAmount", 30}});
    ASSERT_TRUE(h.loaded);
    OpenShop(h);
    auto dimmed = [&](const char* path) {
        Button* b = h.Find(path)->GetComponent<Button>();
        return b->tint.r < 0.9f && b->textColor.r < 0.9f;
    };
    const char* health = "Shopkeeper/ShopWindow/HealthRow/ShopBuyHealthButton";
    const char* damage = "Shopkeeper/ShopWindow/DamageRow/ShopBuyDamageButton";
    EXPECT_FALSE(dimmed(health));
    EXPECT_FALSE(dimmed(damage));
    h.PressButton("ShopBuyHealthButton");  // 30 -> 10: neither price (26, 20) is covered now
    EXPECT_TRUE(dimmed(health));
    EXPECT_TRUE(dimmed(damage));
    h.PressButton("ShopBuyDamageButton");
    EXPECT_EQ(h.Text("Shopkeeper/ShopWindow/ShopHint"), "Not enough coins");
    EXPECT_EQ(h.profile->currentMoney, 10);
    h.PressButton("ShopCloseButton");
    OpenShop(h);
    EXPECT_EQ(h.Text("Shopkeeper/ShopWindow/ShopHint"), "Every purchase raises the price.");
    h.profile->AddMoney(50);
    h.PressButton("ShopCloseButton");
    OpenShop(h);
    EXPECT_FALSE(dimmed(health)) << "opened with more money the buttons are in reach again";
}

TEST(Shop, WindowAndTheOutsideDisplayFollowEachPurchaseAtOnce) {
    HubWorld h(kShop, {{"MoneyAmount", 100}});
    ASSERT_TRUE(h.loaded);
    OpenShop(h);
    EXPECT_EQ(Window(h), "money 100 health 100 price 20 damage 20 price 20");
    EXPECT_EQ(OutsideMoney(h), "100");

    h.PressButton("ShopBuyHealthButton");
    EXPECT_EQ(Window(h), "money 80 health 110 price 26 damage 20 price 20");
    EXPECT_EQ(OutsideMoney(h), "80") << "the money in the corner follows the purchase";
    h.PressButton("ShopBuyHealthButton");
    EXPECT_EQ(Window(h), "money 54 health 120 price 33 damage 20 price 20");
    h.PressButton("ShopBuyDamageButton");
    EXPECT_EQ(Window(h), "money 34 health 120 price 33 damage 23 price 26");
    EXPECT_EQ(OutsideMoney(h), "34");

    h.PressButton("ShopCloseButton");
    EXPECT_FALSE(h.Shown("Shopkeeper/ShopWindow"));
    EXPECT_FALSE(h.Piece("Shopkeeper")->GetScript<game::ShopScript>()->storeWindowOpen);
    EXPECT_EQ(OutsideMoney(h), "34");
    EXPECT_EQ(h.profile->currentMoney, 34);
}

// The disk says no: the purchase is refused as one the money does not cover is, and the
// window says why; nothing is paid.
TEST(Shop, PurchaseThatCannotBeSavedIsRefusedAndTheWindowSaysWhy) {
    HubWorld h(kShop, {{"MoneyAmount", 100}});
    ASSERT_TRUE(h.loaded);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("draug-shop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SettingsStore store(folder / "profile.store");
    RefusingFiles disk;
    store.UseFileLayer(disk);
    h.w.SetStore(&store);
    OpenShop(h);
    h.audio.ClearHistory();

    h.PressButton("ShopBuyHealthButton");

    EXPECT_EQ(Window(h), "money 100 health 100 price 20 damage 20 price 20");
    EXPECT_EQ(h.Text("Shopkeeper/ShopWindow/ShopHint"), "Not bought: progress cannot be saved");
    EXPECT_EQ(h.Played("shopUpgrade"), 0);
    EXPECT_EQ(h.Played("menuCancel"), 1);
    h.w.SetStore(nullptr);
    std::filesystem::remove_all(folder);
}

// Both hub pieces open by a tap only while their mark shows; leaving the zone hides the mark
// but not an open panel. The pointer left resting on the board after the tap opens nothing.
TEST(HubPieces, TapsOpenOnlyFromInsideTheZone) {
    // One table for both pieces, so that shop and board are held to the same rules; they differ
    // here in where they are tapped and in the opening sound.
    struct Case {
        const char* placement;
        Vec3 inZone;
        Vec2 tapAt;
        const char* mark;
        const char* panel;
        const char* sound;  // "" for none
    } cases[] = {
        {kShop, kInShopZone, kTrader, "Shopkeeper/ShopExclamationMark", "Shopkeeper/ShopWindow", "shopkeeper"},
        {kBoard, {-5.5f, -3.2f, 0}, {-5, -1.0f}, "ScoreBoard/BoardExclamationMark", "ScoreBoard/ScorePanel", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        HubWorld h(c.placement, {});
        ASSERT_TRUE(h.loaded);
        h.audio.ClearHistory();

        // The player starts at x = 20, far from either piece, so this first tap comes from outside
        // the zone.
        h.Tap(c.tapAt);
        // A few more frames, so that an opening that came late would be seen too.
        h.Frame(3);
        EXPECT_FALSE(h.Shown(c.mark));
        EXPECT_FALSE(h.Shown(c.panel)) << "a tap from outside the zone does nothing";
        EXPECT_TRUE(h.audio.History().empty());

        h.PlayerTo(c.inZone);
        EXPECT_TRUE(h.Shown(c.mark));
        h.Tap(c.tapAt);
        EXPECT_TRUE(h.Shown(c.panel));
        if (*c.sound) EXPECT_EQ(h.Played(c.sound), 1);
        else EXPECT_TRUE(h.audio.History().empty()) << "the board opens silently";

        // Leaving is also reported by the physics, within the three frames PlayerTo runs. The mark
        // goes, the panel stays.
        h.PlayerTo(HubWorld::kFarAway);
        EXPECT_FALSE(h.Shown(c.mark));
        EXPECT_TRUE(h.Shown(c.panel)) << "only the close button closes it";
    }
}

// The keyboard's and the pad's way in: "Interact" opens a piece only while its mark shows and
// no menu is open, and a hint names its key meanwhile; Escape closes the panel again.
TEST(HubPieces, InteractOpensFromInsideTheZoneAndItsKeyIsShown) {
    struct Case {
        const char* placement;
        Vec3 inZone;
        const char* panel;
        const char* hint;
        const char* text;
    } cases[] = {
        {kShop, kInShopZone, "Shopkeeper/ShopWindow", "Shopkeeper/ShopKeyHint", "Trade"},
        {kBoard, {-5.5f, -3.2f, 0}, "ScoreBoard/ScorePanel", "ScoreBoard/BoardKeyHint", "Read the board"},
    };
    // Feeds a press in one frame and the release in the next, each after BeginFrame, so checks
    // made after it see the state with the button up again. `feed` is any callable, which lets
    // keyboard and pad share the helper.
    auto press = [](HubWorld& h, auto feed) {
        h.In().BeginFrame();
        feed(h.In(), true);
        h.w.Frame(1.0f / 60.0f);
        h.In().BeginFrame();
        feed(h.In(), false);
        h.w.Frame(1.0f / 60.0f);
    };
    auto keyE = [](Input& in, bool down) { in.KeyEvent(Key::E, down); };
    auto padY = [](Input& in, bool down) { in.PadEvent(PadButton::Y, down); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        HubWorld h(c.placement, {});
        ASSERT_TRUE(h.loaded);
        press(h, keyE);
        EXPECT_FALSE(h.Shown(c.panel)) << "from outside the zone";
        EXPECT_FALSE(h.Shown(c.hint));

        h.PlayerTo(c.inZone);
        EXPECT_TRUE(h.Shown(c.hint));
        // No pad has been used yet, so the hint names the keyboard's key.
        EXPECT_EQ(h.Text(c.hint), std::string("[E] ") + c.text);
        press(h, padY);
        EXPECT_TRUE(h.Shown(c.panel));
        EXPECT_FALSE(h.Shown(c.hint)) << "hidden while its panel is open";

        // Going back to the keyboard here means that the last check needs the pad's next press to
        // change the hint.
        press(h, [](Input& in, bool down) { in.KeyEvent(Key::Escape, down); });
        EXPECT_FALSE(h.Shown(c.panel)) << "Escape is the panel's back";
        // One more frame runs after the closing before the hint is expected back.
        h.Frame();
        EXPECT_TRUE(h.Shown(c.hint));
        // This opens the panel again. The hint's label can be read regardless, since Text does not
        // ask whether it is shown.
        press(h, padY);
        EXPECT_EQ(h.Text(c.hint), std::string("(Y) ") + c.text) << "the pad's button once the pad is used";
    }
}

}  // namespace
}  // namespace draug::test
