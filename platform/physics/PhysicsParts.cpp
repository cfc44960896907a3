// The content parts of physics: an entity's "body" and "colliders", and a scene's
// "layerCollisionsOff" (reset by every scene load) and "gravity".
#include "content/PartFields.h"
#include "core/Registry.h"
#include "core/World.h"
#include "core/WorldRooms.h"
#include "physics/Physics.h"

namespace draug {

namespace {
using nlohmann::json;
using part::CheckKeys;
using part::Get;
using part::ReadNumbers;

// The keys listed in CheckKeys and the Get calls below go together, so a new field needs its name
// in both.
void LoadBody(Entity& e, const json& j, LoadContext& ctx) {
    CheckKeys(j, {"type", "gravityScale", "fixedRotation", "density", "linearDamping"}, ctx, &e, "body");
    std::string type = Get<std::string>(j, "type", "dynamic", ctx, &e, "body");
    // The match is exact and case-sensitive: "Dynamic" falls through to BodyType(-1), a marker
    // outside the enum that the next line tests for.
    BodyType t = type == "dynamic" ? BodyType::Dynamic : type == "kinematic" ? BodyType::Kinematic : type == "static" ? BodyType::Static : BodyType(-1);
    if (static_cast<int>(t) == -1) ctx.Fail(&e, "body field 'type': expected dynamic, kinematic or static, got '" + type + "'");
    // The type goes in through the constructor because Body has no setter for it, so it must be
    // parsed before the component is added.
    auto* b = e.AddComponent<Body>(t);
    b->SetGravityScale(Get<float>(j, "gravityScale", 1, ctx, &e, "body"));
    b->SetFixedRotation(Get<bool>(j, "fixedRotation", true, ctx, &e, "body"));
    b->SetDensity(Get<float>(j, "density", 1, ctx, &e, "body"));
    b->SetLinearDamping(Get<float>(j, "linearDamping", 0, ctx, &e, "body"));
}

void LoadColliders(Entity& e, const json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail(&e, "colliders: expected a list");
    // Each element adds its own Collider, so one entity can carry several; an empty list adds
    // none.
    for (auto& c : j) {
        CheckKeys(c, {"shape", "size", "radius", "offset", "trigger", "enabled", "friction", "bounciness"}, ctx, &e, "collider");
        auto* col = e.AddComponent<Collider>();
        std::string shape = Get<std::string>(c, "shape", "box", ctx, &e, "collider");
        if (shape == "box") col->shape = ShapeKind::Box;
        else if (shape == "circle") col->shape = ShapeKind::Circle;
        else if (shape == "capsule") col->shape = ShapeKind::Capsule;
        else ctx.Fail(&e, "collider field 'shape': expected box, circle or capsule, got '" + shape + "'");
        // Without the key the member's default stays, a 1 by 1 box; [2, 0.5] gives width 2 and
        // height 0.5.
        if (c.contains("size")) {
            auto f = ReadNumbers(c["size"], 2, 2, ctx, &e, "size");
            col->size = {f[0], f[1]};
        }
        if (c.contains("offset")) {
            auto f = ReadNumbers(c["offset"], 2, 2, ctx, &e, "offset");
            col->offset = {f[0], f[1]};
        }
        col->radius = Get<float>(c, "radius", 0.5f, ctx, &e, "collider");
        col->trigger = Get<bool>(c, "trigger", false, ctx, &e, "collider");
        col->friction = Get<float>(c, "friction", 0.0f, ctx, &e, "collider");
        col->bounciness = Get<float>(c, "bounciness", 0.0f, ctx, &e, "collider");
        // Enabled comes last, through its setter, when the shape and material fields already hold
        // their loaded values.
        col->SetEnabled(Get<bool>(c, "enabled", true, ctx, &e, "collider"));
    }
}

void LoadLayerCollisionsOff(World& world, const json* j, LoadContext& ctx) {
    // The reset is private in PhysicsWorld, so it is called through the base class. It comes
    // before the null check so that a scene without the field also drops the pairs an earlier
    // scene switched off.
    FramePhysics& frame = world.Physics();  // as a new scene begins: every pair on again
    frame.ResetLayerCollisions();
    if (!j) return;
    if (!j->is_array()) ctx.Fail(nullptr, "field 'layerCollisionsOff': expected a list of pairs of layers");
    for (auto& pair : *j) {
        if (!pair.is_array() || pair.size() != 2)
            ctx.Fail(nullptr, "field 'layerCollisionsOff': expected pairs of layers (numbers 0 to 31 or names), got " + pair.dump());
        int a = -1, b = -1;
        // Each pass converts one element into a or b; a non-empty string from JsonToLayer is the
        // error text. [3, 7] ends as a = 3, b = 7, and that pair is switched off.
        for (auto [value, out] : {std::pair{&pair[0], &a}, std::pair{&pair[1], &b}})
            if (std::string e = JsonToLayer(*value, *out); !e.empty()) ctx.Fail(nullptr, "field 'layerCollisionsOff': " + e);
        world.Physics().SetLayerCollision(a, b, false);
    }
}

void LoadGravity(World& world, const json* j, LoadContext& ctx) {
    // Unlike the layer pairs, gravity is not reset here: without the field the world keeps the
    // value it has.
    if (!j) return;
    auto g = ReadNumbers(*j, 2, 2, ctx, nullptr, "gravity");
    world.Physics().SetGravity({g[0], g[1]});
}

void DumpBody(const Entity& e, json& out) {
    // Two numbers in braces become a JSON array, [x, y]; an entity without a Body gets no key.
    if (auto* b = e.GetComponent<Body>()) out["velocity"] = {b->Velocity().x, b->Velocity().y};
}

// The lambda runs during static initialisation for its registrations; the bool only gives it a
// place to run.
const bool kPhysicsParts = [] {
    RegisterPart("body", LoadBody);
    RegisterPart("colliders", LoadColliders);
    RegisterDumper(DumpBody);
    RegisterSceneSetting("layerCollisionsOff", LoadLayerCollisionsOff);
    RegisterSceneSetting("gravity", LoadGravity);
    // Every world steps a physics world of its own.
    AddWorldSetup([](World& w) {
        // The local pointer ends with this function, so the reference passed on stays valid only
        // while the shared pointer given with it is held.
        auto physics = std::make_shared<PhysicsWorld>(w);
        WorldRooms::InstallPhysics(w, *physics, physics);
    });
    return true;
}();

}  // namespace
}  // namespace draug
