// The engine's frame cost against a bare Box2D world stepping the same bodies, and the
// cost of sequences and lookups. The bare world is set up as the engine sets up its own (no
// continuous collision, the same solver iterations). Prints each figure as min / median / max
// over the repetitions (nine by default, interleaved at random), the engine-to-bare ratio
// repetition by repetition, and the goal; `--check` exits 1 when a goal is missed:
//   build/release/bench/engine/engine_bench [--check]
// `--profile engine|bare BODIES FRAMES` steps one side alone for callgrind (see Profile).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "Collector.h"
#include "core/World.h"
#include "physics/Physics.h"

namespace {
using namespace draug;

// Both sides advance by this step. Walker's 0.5 s wait is 25 of them, which is the flip period in
// BM_BareBox2D, so a change here has to be carried over there.
constexpr float kStep = 0.02f;

// What a walking enemy does every step: keep its speed, turn now and then in a sequence.
struct Walker : Script {
    float dir = 1;
    void OnBegin() override { Start(Patrol()); }
    void OnPhysicsStep() override {
        auto* b = body.Get();
        // Only the horizontal speed is imposed; the vertical one is passed back so that falling
        // and landing stay with the physics.
        b->SetVelocity({dir * 2.0f, b->Velocity().y});
    }
    // Gives each walker a per-frame callback as well as a per-step one, a cost the bare side has
    // no counterpart for.
    void OnFrame() override { ticks++; }
    Sequence Patrol() {
        for (;;) {
            // Suspends the endless loop for half a second of world time. At 2 units a second a
            // walker moves about 1 unit before it turns back, so it stays near its spot.
            co_await Wait(0.5);
            dir = -dir;
        }
    }
    // Read without a check on each physics step, so it must be set before the first Frame.
    Ref<Body> body;
    int ticks = 0;
};

// Bodies in rows over a long ground, a little apart so they walk without piling up.
Vec2 Spot(int i, int n) {
    // At most 200 to a row. With n = 1000, body 450 is in column 50 of row 2, at x = 75, y = 5.
    int perRow = n < 200 ? n : 200;
    return {static_cast<float>(i % perRow) * 1.5f, 1.0f + static_cast<float>(i / perRow) * 2.0f};
}

void Ground(World& w, int n) {
    auto* g = w.CreateEntity("Ground");
    auto* c = g->AddComponent<Collider>();
    c->size = {400, 1};
    g->SetLocalPosition({150, -0.5f, 0});
    // Shelves for the higher rows so every body stands on something.
    for (int row = 1; row * 200 < n; ++row) {
        // A shelf's top meets the feet of its row: for row 2 the centre is 4.4 and the half height
        // 0.1, so the top is 4.5, where a body 1 high centred at y = 5 ends.
        auto* s = w.CreateEntity("Shelf");
        auto* sc = s->AddComponent<Collider>();
        sc->size = {400, 0.2f};
        s->SetLocalPosition({150, row * 2.0f + 0.4f, 0});
    }
}

// The engine's world of n walkers over the ground, settled.
struct EngineScene {
    World w;
    explicit EngineScene(int n) {
        Ground(w, n);
        for (int i = 0; i < n; ++i) {
            auto* e = w.CreateEntity("Walker");
            Vec2 p = Spot(i, n);
            e->SetLocalPosition({p.x, p.y, 0});
            auto* b = e->AddComponent<Body>(BodyType::Dynamic);
            auto* c = e->AddComponent<Collider>();
            c->size = {0.8f, 1.0f};
            e->AddScript<Walker>()->body = b;
        }
        for (int i = 0; i < 50; ++i) Frame();  // settle
    }
    void Frame() { w.Frame(kStep); }
};

// The same bodies in a bare Box2D world, each step setting the walkers' speeds as the
// engine's scripts do, settled.
struct BareScene {
    b2World world{{0, -9.81f}};
    std::vector<b2Body*> bodies;
    std::vector<float> dirs;
    int step = 0;
    explicit BareScene(int n) : dirs(n, 1.0f) {
        world.SetContinuousPhysics(false);  // as the engine's own world
        auto staticBox = [&](float x, float y, float hw, float hh) {
            b2BodyDef d;
            d.position.Set(x, y);
            b2Body* b = world.CreateBody(&d);
            b2PolygonShape s;
            s.SetAsBox(hw, hh);
            b->CreateFixture(&s, 0);
        };
        staticBox(150, -0.5f, 200, 0.5f);
        for (int row = 1; row * 200 < n; ++row) staticBox(150, row * 2.0f + 0.4f, 200, 0.1f);
        for (int i = 0; i < n; ++i) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.fixedRotation = true;
            Vec2 p = Spot(i, n);
            d.position.Set(p.x, p.y);
            b2Body* b = world.CreateBody(&d);
            b2PolygonShape s;
            s.SetAsBox(0.4f, 0.5f);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.density = 1;
            fd.friction = 0;
            b->CreateFixture(&fd);
            bodies.push_back(b);
        }
        for (int i = 0; i < 50; ++i) Frame();  // settle
    }
    void Frame() {
        ++step;
        bool flip = step % 25 == 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (flip) dirs[i] = -dirs[i];
            b2Vec2 v = bodies[i]->GetLinearVelocity();
            bodies[i]->SetLinearVelocity({dirs[i] * 2.0f, v.y});
        }
        world.Step(kStep, 8, 3);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    EngineScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Frame();
}

void BM_BareBox2D(benchmark::State& state) {
    BareScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Frame();
}

template <class Scene>
__attribute__((noinline)) void ProfiledFrames(Scene& scene, int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame();
}

// --profile engine|bare BODIES FRAMES: steps one side that many frames after settling, inside
// ProfiledFrames, without the benchmark library, for
//   valgrind --tool=callgrind --toggle-collect='*ProfiledFrames*' engine_bench --profile ...
int Profile(const std::string& side, int n, int frames) {
    if (n <= 0 || frames <= 0 || (side != "engine" && side != "bare")) {
        std::fprintf(stderr, "engine_bench: --profile engine|bare BODIES FRAMES\n");
        return 2;
    }
    if (side == "engine") {
        EngineScene scene(n);
        ProfiledFrames(scene, frames);
    } else {
        BareScene scene(n);
        ProfiledFrames(scene, frames);
    }
    std::printf("engine_bench: stepped %d %s frames of %d bodies\n", frames, side.c_str(), n);
    return 0;
}

void BM_SequenceStartAndResume(benchmark::State& state) {
    struct Owner : Script {
        Sequence Short() { co_await NextFrame(); }
    };
    World w;
    auto* o = w.CreateEntity("Owner")->AddScript<Owner>();
    for (auto _ : state) {
        // Each sequence suspends at NextFrame, so a hundred are pending when the frame runs.
        for (int i = 0; i < 100; ++i) o->Start(o->Short());
        w.Frame(0.001f);  // resumes and ends all hundred
    }
    // Gives a rate per sequence; the time per iteration still covers all hundred and the frame
    // that ends them.
    state.SetItemsProcessed(state.iterations() * 100);
}

// Needle sits on one entity, created after all those with Hay, so a search in creation order would
// have to pass every other entity first.
struct Needle : Script {};
struct Hay : Script {};

void BM_FindByName(benchmark::State& state) {
    World w;
    for (int i = 0; i < state.range(0); ++i) w.CreateEntity("Enemy" + std::to_string(i))->AddScript<Hay>();
    w.CreateEntity("Player")->AddScript<Needle>();
    // DoNotOptimize keeps the otherwise unused result, and with it the lookup, from being removed.
    for (auto _ : state) benchmark::DoNotOptimize(w.FindEntity("Player"));
}

void BM_FindByClass(benchmark::State& state) {
    World w;
    for (int i = 0; i < state.range(0); ++i) w.CreateEntity("Enemy")->AddScript<Hay>();
    w.CreateEntity("Player")->AddScript<Needle>();
    for (auto _ : state) benchmark::DoNotOptimize(w.FindScript<Needle>());
}

// The argument becomes part of the name, as in BM_EngineFrame/100, which main looks up. A setting
// such as MinTime would extend the name and the lookup would miss. Collector scales microseconds
// to ns and takes any other unit as ns already, so use only those two.
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2D)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SequenceStartAndResume);
BENCHMARK(BM_FindByName)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FindByClass)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--profile") return Profile(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    bench::Goals goals(argc, argv);
    std::vector<char*> args = bench::WithRepetitions(argc, argv, 9);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    bench::Collector c;
    benchmark::RunSpecifiedBenchmarks(&c);
    std::printf("\nEngine frame against bare Box2D (same bodies, one 0.02 s step a frame), us a frame:\n");
    for (int n : {100, 1000, 10000}) {
        std::string e = "BM_EngineFrame/" + std::to_string(n), b = "BM_BareBox2D/" + std::to_string(n);
        if (!c.Has(e) || !c.Has(b)) continue;
        std::printf("  %6d bodies: engine %s\n                 bare   %s\n", n, bench::Describe(c.Real(e, 1e-3), "%.1f").c_str(),
                    bench::Describe(c.Real(b, 1e-3), "%.1f").c_str());
        bench::Spread ratio = c.Ratio(e, b);
        if (n == 10000) goals.AtMost("engine / bare Box2D at 10000 bodies", ratio, 1.05);
        else std::printf("  %-58s %s\n", ("engine / bare Box2D at " + std::to_string(n) + " bodies").c_str(), bench::Describe(ratio).c_str());
    }
    std::printf("Lookups, ns (flat means they do not grow with the scene):\n");
    for (const char* k : {"BM_FindByName", "BM_FindByClass"}) {
        std::printf("  %-15s", k + 3);
        for (int n : {100, 1000, 10000}) {
            std::string name = std::string(k) + "/" + std::to_string(n);
            if (c.Has(name)) std::printf("  %5d: %s", n, bench::Describe(c.Real(name), "%.1f").c_str());
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return goals.Finish("engine_bench");
}
