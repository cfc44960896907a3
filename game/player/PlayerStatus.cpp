#include "player/PlayerStatus.h"

#include "common/Profile.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "physics/Physics.h"
#include "player/PlayerController.h"
#include "presentation/ScreenShakeScript.h"
#include "presentation/SoundManager.h"
#include "render/Sprite.h"
#include "ui/PlayerOptions.h"

namespace draug::game {

void PlayerStatus::OnBegin() {
    levelManagerScript = GetWorld().FindScript<Battle>();
    // A player placed from its template cannot point into the scene's canvas: it then takes
    // the scene's health bar.
    if (!healthBarScript) healthBarScript = GetWorld().FindScript<HealthBarScript>();
    if (auto* profile = GetWorld().FindScript<Profile>()) {
        currentHealth = profile->MaxHealth();
        // The bar's range is the bought maximum, so a full bar is full health after upgrades too.
        if (healthBarScript) healthBarScript->SetMaxHealth(profile->MaxHealth());
    }
}

void PlayerStatus::TakeDamage(int damage) {
    if (isDead) return;
    if (auto* shake = GetWorld().FindScript<ScreenShakeScript>()) shake->StartShake(0.04f, 0.4f);
    currentHealth -= damage;
    if (healthBarScript) healthBarScript->UpdateHealth(currentHealth);
    if (Battle* battle = levelManagerScript.Get(); battle && !battle->HitStopping())
        Start(battle->HitStopAfter(0.05f));
    Start(ColorEffect());
    // Death's first stretch raises isDead at once, so a second hit in this frame is ignored.
    if (currentHealth <= 0) Start(Death());
}

void PlayerStatus::AddHealth(int healthDrop) {
    auto* profile = GetWorld().FindScript<Profile>();
    if (profile && currentHealth >= profile->MaxHealth()) return;
    currentHealth += healthDrop;
    if (profile && currentHealth > profile->MaxHealth()) currentHealth = profile->MaxHealth();
    if (healthBarScript) healthBarScript->UpdateHealth(currentHealth);
}

Sequence PlayerStatus::ColorEffect() {
    Ref<Sprite> sprite = GetEntity().GetComponent<Sprite>();
    if (sprite && PlayerOptions::On(GetWorld(), "HitFlash")) sprite->SetColor(Color::Red());
    co_await Wait(0.1);
    if (sprite) sprite->SetColor(Color::White());
}

Sequence PlayerStatus::Death() {
    SoundManager::PlaySound(GetWorld(), "playerDeath");
    if (PlayerController* controller = GetEntity().GetScript<PlayerController>()) {
        if (controller->animator) controller->animator->Play("Player_death_anim");
        controller->SetEnabled(false);
    }
    // With the controller off nothing steers the body any more, and on frictionless ground
    // it would slide on: the body falls where it was hit, but no further sideways.
    if (Body* body = GetEntity().GetComponent<Body>()) body->SetVelocity({0, body->Velocity().y});
    isDead = true;
    if (Entity* spawner = GetWorld().FindEntity("EnemySpawner")) spawner->Destroy();

    co_await Wait(2);

    if (Battle* battle = levelManagerScript.Get()) battle->PlayerDied();
}

void PlayerStatus::Reflect(Reflector& r) {
    r.Field("currentHealth", currentHealth);
    r.Field("isDead", isDead);
    r.Field("healthBarScript", healthBarScript);
    r.Field("levelManagerScript", levelManagerScript);
}

DRAUG_SCRIPT(PlayerStatus);

}  // namespace draug::game
