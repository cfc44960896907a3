#include "bot/BotView.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <utility>
#include <vector>

#include "anim/Animator.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/common/CoinDropScript.h"
#include "enemies/common/EnemyAttackDamage.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/common/HealthDropScript.h"
#include "physics/Physics.h"
#include "player/PlayerController.h"
#include "player/PlayerStatus.h"
#include "progression/GameManagerScript.h"

namespace draug::game {

namespace {
// What the bot looks for on the screen: the game-over screen and its buttons, the hub's
// shop, score board and portal dialog, the start menu's play button.
// Looked up at every look, so each keeps the world's index entry for its name.
const EntityName kWatched[] = {EntityName("GameOverScreen"), EntityName("DoubleMoneyButton"),   EntityName("GameOverHomeButton"),
                               EntityName("AttackButton"),   EntityName("ShopExclamationMark"), EntityName("ShopWindow"),
                               EntityName("PortalDialog"),   EntityName("PlayButton"),          EntityName("ScorePanel")};
const EntityName kPlayer("Player");
const std::string kEnemyTag = "Enemy", kBlade = "DamageArea", kBossScript = "BossFightScript";

bool Visible(const Entity& e) { return e.ActiveInHierarchy() && !e.IsDestroyPending(); }

// Which way it looks: a mirrored x scale or a half turn about y both turn it round.
int FacingOf(const Entity& e) {
    float x = e.WorldScale().x * e.Right().x;
    return x < 0 ? -1 : 1;
}

bool ShowsAttack(const Entity& e) {
    auto* animator = e.GetComponent<Animator>();
    if (!animator) return false;
    const std::string& state = animator->CurrentState();
    static const std::string attack = "attack";
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(state.begin(), state.end(), attack.begin(), attack.end(),
                       [&](char a, char b) { return lower(a) == b; }) != state.end();
}

// The class of a script by its name, as the registry knows it; the few names the skills give
// are kept, so that a look costs no lookup in the whole registry.
std::type_index ClassType(const std::string& name) {
    thread_local std::vector<std::pair<std::string, std::type_index>> known;
    for (const auto& [n, type] : known)
        if (n == name) return type;
    known.emplace_back(name, ScriptRegistry::TypeOf(name));
    return known.back().second;
}

// Where it shows: the middle of its collider (a bolt's spark flies above its own place).
Vec2 SeenAt(const Entity& e) {
    Vec2 p = e.Position().xy();
    if (auto* c = e.GetComponent<Collider>()) {
        const Vec3 s = e.WorldScale();
        const Vec2 right = e.Right(), up = e.Up();
        const float ox = c->offset.x * s.x, oy = c->offset.y * s.y;
        p = {p.x + right.x * ox + up.x * oy, p.y + right.y * ox + up.y * oy};
    }
    return p;
}

// The size of a foe's body and the reach of its blow (its "DamageArea", shown or not): what a
// player learns of each enemy by looking at it and by being hit.
void Measure(const Entity& e, BotView::Foe& f) {
    const float sx = std::fabs(e.WorldScale().x), sy = std::fabs(e.WorldScale().y);
    f.bodyLow = f.position.y;
    f.bodyHigh = f.position.y + 1.8f;
    for (const auto& component : e.Components())
        if (auto* c = As<Collider>(component.get()); c && !c->trigger) {
            f.halfWidth = c->size.x * sx / 2;
            const float centre = f.position.y + c->offset.y * sy, half = c->size.y * sy / 2;
            f.bodyLow = centre - half;
            f.bodyHigh = centre + half;
        }
    const Entity* blade = e.FindChild(kBlade);
    Collider* c = blade ? blade->GetComponent<Collider>() : nullptr;
    if (!c) return;
    const float centre = (blade->LocalPosition().x + c->offset.x) * sx, half = c->size.x * sx / 2;
    f.bladeFront = std::max(0.0f, centre + half);
    f.bladeBack = std::max(0.0f, half - centre);
}

// How fast it goes, as an eye judges it over a few frames: what its body says when the
// physics moves it, else its steps from look to look, smoothed (the physics steps do not
// fall on every frame, so a single step would read as a stop or a jump).
Vec2 SpeedOf(const Entity& e, Vec2 now, const BotView* before, float dt) {
    if (auto* body = e.GetComponent<Body>()) {
        const Vec2 v = body->Velocity();
        if (std::fabs(v.x) + std::fabs(v.y) > 0.01f) return v;
    }
    if (!before || dt <= 0) return {};
    for (const auto& h : before->hazards)
        if (h.entity.Get() == &e) {
            const float k = 1 - std::exp(-dt / 0.08f);
            const Vec2 step{(now.x - h.position.x) / dt, (now.y - h.position.y) / dt};
            return {h.velocity.x + (step.x - h.velocity.x) * k,
                    h.velocity.y + (step.y - h.velocity.y) * k};
        }
    return {};
}
}  // namespace

std::string BotView::BaseName(const std::string& name) {
    static const std::string clone = "(Clone)";
    if (name.size() >= clone.size() &&
        name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        return name.substr(0, name.size() - clone.size());
    return name;
}

bool BotView::Shows(const std::string& name) const {
    return std::find(shown.begin(), shown.end(), name) != shown.end();
}

BotView BotView::Look(World& world, const BotSkill& skill, const BotView* before, float dt) {
    BotView v;
    // About as many as the last look saw: the lists are filled without growing step by step.
    if (before) {
        v.foes.reserve(before->foes.size());
        v.hazards.reserve(before->hazards.size());
        v.pickups.reserve(before->pickups.size());
    }
    v.scene = world.ActiveSceneName();
    for (const EntityName& name : kWatched)
        if (world.FindEntity(name)) v.shown.push_back(name.Name());
    if (Entity* p = world.FindEntity(kPlayer)) {
        v.hasPlayer = true;
        v.player = p->Position().xy();
        v.facing = FacingOf(*p);
        if (auto* body = p->GetComponent<Body>()) v.playerVelocity = body->Velocity();
        if (auto* c = p->GetScript<PlayerController>()) v.grounded = c->isGrounded;
        if (auto* status = p->GetScript<PlayerStatus>()) {
            v.health = status->currentHealth;
            v.dead = status->isDead;
        }
        if (auto* profile = world.FindScript<GameManagerScript>()) v.maxHealth = profile->maxHealth;
    }
    world.ForEachScript<EnemyHealth>([&](EnemyHealth* h) {
        Entity& e = h->GetEntity();
        if (h->dead || !e.CompareTag(kEnemyTag)) return;
        Foe f;
        f.entity = &e;
        f.name = BaseName(e.Name());
        f.position = e.Position().xy();
        f.facing = FacingOf(e);
        f.swinging = ShowsAttack(e);
        f.boss = e.GetScriptByName(kBossScript) != nullptr;
        Measure(e, f);
        v.foes.push_back(std::move(f));
    });
    // Only a script makes a hazard, one of the hazards' classes or an enemy's blow: those
    // scripts' entities are all that can be one, looked at in the order they were made.
    thread_local std::vector<Entity*> carriers;  // kept from look to look, for its room
    carriers.clear();
    for (const auto& h : skill.hazards)
        world.ForEachScriptOfType(ClassType(h.script), [&](Script* s) { carriers.push_back(&s->GetEntity()); });
    world.ForEachScript<EnemyAttackDamage>([&](EnemyAttackDamage* d) { carriers.push_back(&d->GetEntity()); });
    std::sort(carriers.begin(), carriers.end(), [](const Entity* a, const Entity* b) { return a->Serial() < b->Serial(); });
    carriers.erase(std::unique(carriers.begin(), carriers.end()), carriers.end());
    for (Entity* carrier : carriers) {
        Entity& e = *carrier;
        if (e.Scripts().empty() || !Visible(e) || e.CompareTag(kEnemyTag)) continue;
        bool thrown = false, strike = false;
        for (const auto& h : skill.hazards)
            if (e.GetScriptByName(h.script)) {
                thrown = true;
                strike = h.strike;
            }
        if (!thrown && e.GetScript<EnemyAttackDamage>() && !e.GetScriptInParent<EnemyHealth>())
            thrown = true;
        if (!thrown) continue;
        Hazard hz;
        hz.entity = &e;
        hz.name = BaseName(e.Name());
        hz.position = SeenAt(e);
        hz.velocity = SpeedOf(e, hz.position, before, dt);
        hz.strike = strike;
        if (auto* body = e.GetComponent<Body>(); body && body->Type() == BodyType::Dynamic)
            hz.fall = -world.Physics().Gravity().y * body->GravityScale();
        v.hazards.push_back(std::move(hz));
    }
    world.ForEachScript<CoinDropScript>(
        [&](CoinDropScript* c) { v.pickups.push_back({c->GetEntity().Position().xy(), false, &c->GetEntity()}); });
    world.ForEachScript<HealthDropScript>(
        [&](HealthDropScript* h) { v.pickups.push_back({h->GetEntity().Position().xy(), true, &h->GetEntity()}); });
    return v;
}

}  // namespace draug::game
