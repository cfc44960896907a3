// The engine's frame cost against a bare Box2D world stepping the same bodies, and the
// cost of sequences and lookups. Prints the ratios at the end; without options of its own it
// runs three repetitions of each, interleaved at random, and compares the medians:
//   build/release/bench/engine/engine_bench
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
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

// Times a whole World::Frame with n scripted walkers. Scene building and settling stay outside the
// timed loop. Sizes, positions, speeds and turning must match BM_BareBox2D, or the printed ratio
// compares different work.
void BM_EngineFrame(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    World w;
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
    for (int i = 0; i < 50; ++i) w.Frame(kStep);  // settle
    for (auto _ : state) w.Frame(kStep);
}

void BM_BareBox2D(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    b2World world({0, -9.81f});
    // Takes half extents, as SetAsBox does, so the 400 by 1 ground of the engine scene becomes 200
    // and 0.5 here. A b2BodyDef is static unless told otherwise.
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
    std::vector<b2Body*> bodies;
    std::vector<float> dirs(n, 1.0f);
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
        // Box2D mixes the friction of two touching fixtures by a geometric mean, so zero here
        // makes the contact with the ground frictionless too.
        fd.friction = 0;
        // Box2D clones the shape into the fixture, so the local shape may go out of scope. The
        // bodies belong to the world, and the vector only refers to them.
        b->CreateFixture(&fd);
        bodies.push_back(b);
    }
    int step = 0;
    auto stepOnce = [&] {
        ++step;
        // The count is raised first, so the first turn comes on step 25, after half a second.
        bool flip = step % 25 == 0;
        for (int i = 0; i < n; ++i) {
            if (flip) dirs[i] = -dirs[i];
            b2Vec2 v = bodies[i]->GetLinearVelocity();
            bodies[i]->SetLinearVelocity({dirs[i] * 2.0f, v.y});
        }
        // 8 velocity and 3 position iterations. They set much of the solver's cost, so the ratio
        // depends on them.
        world.Step(kStep, 8, 3);
    };
    // One second of settling, as on the engine side. The lowest row starts 0.5 above the ground
    // and lands after about 0.32 s.
    for (int i = 0; i < 50; ++i) stepOnce();
    for (auto _ : state) stepOnce();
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
    std::vector<char*> args(argv, argv + argc);
    // Writable arrays, because Initialize takes char** rather than const strings.
    static char reps[] = "--benchmark_repetitions=3", mix[] = "--benchmark_enable_random_interleaving=true",
                onlyAggregates[] = "--benchmark_report_aggregates_only=true";
    if (argc == 1) args.insert(args.end(), {reps, mix, onlyAggregates});
    int n = static_cast<int>(args.size());
    // Removes the options it recognises from args and lowers n to match.
    benchmark::Initialize(&n, args.data());
    bench::Collector c;  // keeps every result so the ratios can be printed side by side
    benchmark::RunSpecifiedBenchmarks(&c);
    std::printf("\nEngine frame against bare Box2D (same bodies, one 0.02 s step a frame):\n");
    for (int n : {100, 1000, 10000}) {
        auto e = c.perIteration.find("BM_EngineFrame/" + std::to_string(n));
        auto b = c.perIteration.find("BM_BareBox2D/" + std::to_string(n));
        // A filter on the command line can leave one side out; that size then gets no row.
        if (e == c.perIteration.end() || b == c.perIteration.end()) continue;
        // Stored in ns, so 1,200,000 against 1,000,000 prints as 1200.0 us, 1000.0 us and ratio
        // 1.200.
        std::printf("  %6d bodies: engine %9.1f us  bare %9.1f us  ratio %.3f\n", n, e->second / 1000, b->second / 1000, e->second / b->second);
    }
    std::printf("Lookups (ns; flat means they do not grow with the scene):\n");
    for (const char* k : {"BM_FindByName", "BM_FindByClass"}) {
        // Skips the "BM_" prefix.
        std::printf("  %-15s", k + 3);
        for (int n : {100, 1000, 10000}) {
            auto it = c.perIteration.find(std::string(k) + "/" + std::to_string(n));
            if (it != c.perIteration.end()) std::printf("  %5d: %6.1f", n, it->second);
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
