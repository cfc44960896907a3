#include "enemies/common/EnemyHealth.h"

#include <cmath>

#include "common/KillCount.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "log/Log.h"
#include "enemies/common/CoinDropPrefabScript.h"
#include "enemies/common/EnemyHealthbar.h"
#include "enemies/common/HealthDropRNGScript.h"
#include "player/PlayerStatus.h"
#include "presentation/SoundManager.h"
#include "render/Sprite.h"
#include "ui/PlayerOptions.h"

namespace draug::game {

// Every enemy's template carries its drops; one built without them is a content fault, told
// once per death, and the enemy still dies and scores.
template <class T>
T* EnemyHealth::Needed(const char* className) {
    T* s = GetEntity().GetScript<T>();
    if (!s) Log::Error("EnemyHealth on '" + GetEntity().Path() + "': the entity has no " + className + "; it drops nothing of it");
    return s;
}

void EnemyHealth::OnCreate() { enemyHealthbarScript = GetEntity().GetScriptInChildren<EnemyHealthbar>(); }

void EnemyHealth::OnBegin() { ScaleMaximum(); }

void EnemyHealth::ScaleMaximum() {
    if (scaled) return;
    scaled = true;
    levelManagerScript = GetWorld().FindScript<Battle>();
    // A scene without a battle (the wild trail) has no waves: its enemies keep their
    // design-time health, have no hit-stop and score nothing.
    const Battle* battle = levelManagerScript.Get();
    const float scaled = maxHealth * (battle ? battle->EnemyHealthMultiplier() : 1.0f);
    const float h = std::trunc(scaled);
    currenHealth = h;
    maxHealth = h;
    enemyHealthbarScript->SetHealth(h, h);
}

void EnemyHealth::TakeDamage(int damage) {
    if (dead) return;
    // A strike may land before this script's first frame (the attack button is read before
    // the new scripts of the frame begin): the enemy is then made ready here.
    ScaleMaximum();
    if (Battle* battle = levelManagerScript.Get(); battle && !battle->HitStopping())
        Start(battle->HitStopAfter(0.2f));
    Start(ColorEffectDelay());
    SoundManager::PlaySound(GetWorld(), "hit");
    currenHealth -= static_cast<float>(damage);
    enemyHealthbarScript->SetHealth(currenHealth, maxHealth);
    if (currenHealth <= 0) Die();
}

void EnemyHealth::Die() {
    if (auto* drop = Needed<HealthDropRNGScript>("HealthDropRNGScript")) drop->DropRNG();
    if (auto* drop = Needed<CoinDropPrefabScript>("CoinDropPrefabScript")) drop->CoinDrop();
    // After the player's death the spawner is gone: the kill is then reported to no one.
    if (auto* spawner = GetWorld().FindScript<KillCount>()) spawner->EnemyDestroyed(GetEntity().Name());
    SoundManager::PlaySound(GetWorld(), "enemyDeath");
    enemyHealthbarScript->slider->GetEntity().SetActive(false);
    if (Battle* battle = levelManagerScript.Get()) battle->EnemyKilled(killScore);
    dead = true;
    Start(Destroy());
}

Sequence EnemyHealth::Destroy() {
    co_await Wait(destroyTime);
    GetEntity().Destroy();
}

Sequence EnemyHealth::ColorEffectDelay() {
    co_await Wait(0.1);
    Start(ColorEffect());
}

Sequence EnemyHealth::ColorEffect() {
    Ref<Sprite> sprite = GetEntity().GetComponent<Sprite>();
    if (sprite && PlayerOptions::On(GetWorld(), "HitFlash")) sprite->SetColor(Color::Red());
    co_await Wait(0.1);
    if (sprite) sprite->SetColor(Color::White());
}

void EnemyHealth::OnFrame() {
    PlayerStatus* player = GetWorld().FindScript<PlayerStatus>();
    if (!player || !player->isDead) return;
    Entity& bar = enemyHealthbarScript->slider->GetEntity();
    if (bar.ActiveSelf()) bar.SetActive(false);
}

void EnemyHealth::Reflect(Reflector& r) {
    r.Field("maxHealth", maxHealth);
    r.Field("destroyTime", destroyTime);
    r.Field("killScore", killScore);
    r.Field("currenHealth", currenHealth);
    r.Field("enemyHealthbarScript", enemyHealthbarScript);
    r.Field("levelManagerScript", levelManagerScript);
    r.Field("dead", dead);
}

DRAUG_SCRIPT(EnemyHealth);

}  // namespace draug::game
