#pragma once
// An enemy's hit points, on the root entity of every enemy and boss. TakeDamage is the only
// way an enemy loses health: it asks for the hit-stop, flashes the sprite red, plays "hit"
// and updates the floating bar; at zero the death runs once, in this order: the health-drop
// draw, the coin, the kill report to the spawner, "enemyDeath", the bar hidden, the kill
// score, `dead` raised, and the entity removed destroyTime seconds later. The controllers
// watch `dead` for their own death behaviour.
//
// The maximum is scaled once, when the script begins (or at a hit that comes before that), by
// the battle's health multiplier and truncated: 50 becomes 60, 72 and 86 after one, two and three boss fights.
#include "common/Battle.h"
#include "common/Damageable.h"
#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug::game {

class EnemyHealthbar;

class EnemyHealth : public Script, public Damageable {
public:
    float maxHealth = 50;
    int destroyTime = 0;
    int killScore = 0;

private:
    float currenHealth = 0;

public:
    Ref<EnemyHealthbar> enemyHealthbarScript;

private:
    Ref<Battle> levelManagerScript;  // the battle under way; none on the trail

public:
    bool dead = false;

    void TakeDamage(int damage) override;
    void Die();
    Sequence Destroy();

    float CurrentHealth() const { return currenHealth; }

    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;

private:
    // The script of class T on this entity that a death needs; null, with an error, if missing.
    template <class T>
    T* Needed(const char* className);
    // Looks up the battle and scales the maximum, once: at OnBegin or at a hit that
    // comes before it.
    void ScaleMaximum();
    Sequence ColorEffectDelay();
    Sequence ColorEffect();

    bool scaled = false;
};

}  // namespace draug::game
