/*
 * Shows the profile's figures in the shop window and turns button presses into purchases. OnBegin
 * has to find the GameManagerScript first; without it CheckValues and Buy return without effect,
 * though the window still opens and closes. A press goes through Buy, which refuses or hands the
 * upgrade to the profile, and Bought turns the outcome into a sound and, on failure, a message.
 * The shop keeps no copy of money or prices, so CheckValues rereads them each time.
 */
#include "hub/ShopScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "hub/HubUi.h"
#include "log/Log.h"
#include "presentation/SoundManager.h"

namespace draug::game {

namespace {
constexpr Color kMessageColor{1.0f, 0.55f, 0.4f, 1};

// A Buy button the money does not cover looks out of reach: its art and caption dimmed. It
// still takes a press, which says why nothing happened.
void ShowAffordable(const Ref<Button>& button, bool affordable) {
    Button* b = button.Get();
    if (!b) return;
    b->tint = affordable ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1};
    b->textColor = affordable ? Color::White() : Color{0.62f, 0.58f, 0.52f, 1};
}
}  // namespace

void ShopScript::OnBegin() {
    // Saved before the profile lookup can return early, because ClearMessage restores these on
    // every opening, with or without a profile.
    if (Label* line = messageText.Get()) {
        messageIdle_ = line->Text();
        messageIdleColor_ = line->color;
    }
    gameManagerScript = GetWorld().FindScript<GameManagerScript>();
    GameManagerScript* profile = gameManagerScript.Get();
    if (!profile) {
        Log::Warning("ShopScript on '" + GetEntity().Path() + "': no GameManagerScript in the scene");
        return;
    }
    profile->ShowIn(*this);
    Log::Info("healt " + std::to_string(profile->maxHealth));
    Log::Info("damage " + std::to_string(profile->maxDamage));
    CheckValues();
}

void ShopScript::CheckValues() {
    GameManagerScript* profile = gameManagerScript.Get();
    if (!profile) return;
    hub::SetNumber(healthPriceText, profile->healthPrice);
    hub::SetNumber(attackPriceText, profile->attackPrice);
    hub::SetNumber(currentHealthText, profile->maxHealth);
    hub::SetNumber(currentAttackText, profile->maxDamage);
    hub::SetNumber(moneyText, profile->currentMoney);
    hub::SetNumber(uiMoneyText, profile->currentMoney);
    ShowAffordable(healthBuyButton, profile->currentMoney >= profile->healthPrice);
    ShowAffordable(damageBuyButton, profile->currentMoney >= profile->attackPrice);
}

void ShopScript::Say(const std::string& text) {
    Label* line = messageText.Get();
    if (!line) return;
    line->SetText(text);
    line->color = kMessageColor;
}

void ShopScript::ClearMessage() {
    Label* line = messageText.Get();
    if (!line) return;
    line->SetText(messageIdle_);
    line->color = messageIdleColor_;
}

void ShopScript::Refuse() {
    SoundManager::PlaySound(GetWorld(), "menuCancel");
    Say("Not enough coins");
}

// The price only guards the purchase; the upgrade method does the paying, so the two must belong
// to the same upgrade.
void ShopScript::UpgradeHealth() { Buy(&GameManagerScript::healthPrice, &GameManagerScript::UpdateMaxHealth, healtUpgradeAmount); }

void ShopScript::UpgradeDamage() { Buy(&GameManagerScript::attackPrice, &GameManagerScript::UpdateMaxDamage, damageUpgradeAmount); }

// The caller picks a price field and an upgrade method by member pointer, so both upgrades share
// one path. The price is read at each press, so a raise counts from the very next one.
void ShopScript::Buy(int GameManagerScript::*price, GameManagerScript::Purchase (GameManagerScript::*upgrade)(int), int amount) {
    GameManagerScript* profile = gameManagerScript.Get();
    if (!profile) return;
    // Only money below the price is refused, the same bound that dims the buttons in CheckValues:
    // at a price of 50, 50 coins pass and 49 do not.
    if (profile->currentMoney < profile->*price) {
        Refuse();
        return;
    }
    // Has to precede the purchase: clearing afterwards would wipe the failure message Bought may
    // write.
    ClearMessage();
    // Pays, raises the price, calls CheckValues; or, when it cannot be saved, changes nothing.
    Bought((profile->*upgrade)(amount));
}

void ShopScript::Bought(GameManagerScript::Purchase outcome) {
    if (outcome == GameManagerScript::Purchase::Made) {
        SoundManager::PlaySound(GetWorld(), "shopUpgrade");
        return;
    }
    // Any outcome other than Made ends here and is reported as a failed save.
    SoundManager::PlaySound(GetWorld(), "menuCancel");
    Say("Not bought: progress cannot be saved");
}

void ShopScript::OpenShopUI() {
    storeWindowOpen = true;
    // Message and numbers are brought up to date before the window shows, so an earlier refusal
    // does not reappear with it.
    ClearMessage();
    CheckValues();
    SetShown(shopUI, true);
    SoundManager::PlaySound(GetWorld(), "shopkeeper");
}

void ShopScript::CloseShopUI() {
    SetShown(shopUI, false);
    storeWindowOpen = false;
    if (GameManagerScript* profile = gameManagerScript.Get()) hub::SetNumber(uiMoneyText, profile->currentMoney);
}

void ShopScript::OnZoneEnter(const ZoneEvent& other) {
    // A PanelTouchScript sharing this mark opens its panel only while the mark shows, so there the
    // mark also decides whether a tap works.
    if (other.tag == "Player") SetShown(shopExclamationMark, true);
}

void ShopScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag == "Player") SetShown(shopExclamationMark, false);
}

void ShopScript::Reflect(Reflector& r) {
    r.Field("shopExclamationMark", shopExclamationMark);
    r.Field("shopUI", shopUI);
    r.Field("storeWindowOpen", storeWindowOpen);
    r.Field("moneyText", moneyText);
    r.Field("currentHealthText", currentHealthText);
    r.Field("currentAttackText", currentAttackText);
    r.Field("healthPriceText", healthPriceText);
    r.Field("attackPriceText", attackPriceText);
    r.Field("uiMoneyText", uiMoneyText);
    r.Field("healthBuyButton", healthBuyButton);
    r.Field("damageBuyButton", damageBuyButton);
    r.Field("messageText", messageText);
    // OnBegin replaces this with its own lookup.
    r.Field("gameManagerScript", gameManagerScript);
    r.Field("healtUpgradeAmount", healtUpgradeAmount);
    r.Field("damageUpgradeAmount", damageUpgradeAmount);
    r.Operation("UpgradeHealth", [this] { UpgradeHealth(); });
    r.Operation("UpgradeDamage", [this] { UpgradeDamage(); });
    r.Operation("CloseShopUI", [this] { CloseShopUI(); });
    r.Operation("CheckValues", [this] { CheckValues(); });
}

DRAUG_SCRIPT(ShopScript);

}  // namespace draug::game
