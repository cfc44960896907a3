#pragma once
// The longhouse shop: owns the shop window and its labels, shows the exclamation mark while
// the player stands in its zone, and sells the two upgrades. The profile does the paying,
// the price rise and the storing; the shop only checks that the money covers the price and
// plays the sounds. The profile refreshes the window (ProfileChanged, CheckValues) after each
// purchase, as the shop asks it when it begins, and with it the hub's money display outside
// the window, so the money in the corner follows every purchase at once. A Buy button whose
// price the money does not cover is drawn dimmed, and pressed it says why on the window's
// message line ("Not enough coins").
//
// Content: on the shop entity, which carries a trigger zone in front of the shopkeeper.
// Operations for the window's buttons: UpgradeHealth, UpgradeDamage, CloseShopUI.
#include "common/ProfileShown.h"
#include "content/Reflect.h"
#include "progression/GameManagerScript.h"
#include "ui/Widgets.h"

namespace draug::game {

class ShopScript : public Script, public ProfileShown {
public:
    Ref<Entity> shopExclamationMark;  // active while the player is inside the zone
    Ref<Entity> shopUI;               // the shop window; hidden when the scene starts
    bool storeWindowOpen = false;
    Ref<Label> moneyText;             // money, inside the window
    Ref<Label> currentHealthText;
    Ref<Label> currentAttackText;
    Ref<Label> healthPriceText;
    Ref<Label> attackPriceText;
    Ref<Label> uiMoneyText;           // the hub's money display outside the window
    Ref<Button> healthBuyButton;      // drawn dimmed while the money does not cover the price
    Ref<Button> damageBuyButton;
    Ref<Label> messageText;           // the window's message line: its own text until Say()

    // Buy one upgrade if the money covers its price ("shopUpgrade"), else refuse ("menuCancel");
    // a purchase that cannot be saved is refused too, and the window says why.
    void UpgradeHealth();
    void UpgradeDamage();
    // Shows the window, with the shopkeeper's greeting ("shopkeeper"); a tap on the shopkeeper
    // calls it (ShopTouchScript).
    void OpenShopUI();
    // Hides the window and shows the money left in the display outside it.
    void CloseShopUI();
    // Writes the profile's prices, statistics and money into the window's five labels and the
    // display outside it, and dims the Buy buttons the money does not cover.
    void CheckValues();
    void ProfileChanged() override { CheckValues(); }
    // Tells the player on the message line why something did not happen ("Not enough coins");
    // the line shows its own text again at the next purchase or when the window next opens.
    void Say(const std::string& text);
    void ClearMessage();

    void OnBegin() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    // One upgrade: bought if the money covers the profile's price for it.
    void Buy(int GameManagerScript::*price, GameManagerScript::Purchase (GameManagerScript::*upgrade)(int), int amount);
    void Refuse();

    void Bought(GameManagerScript::Purchase outcome);
    Ref<GameManagerScript> gameManagerScript;  // the profile, found when the shop begins
    std::string messageIdle_;                  // the message line's own text and colour
    Color messageIdleColor_ = Color::White();
    int healtUpgradeAmount = 10;               // maximum health per purchase
    int damageUpgradeAmount = 3;               // damage per purchase
};

}  // namespace draug::game
