// Particle effects: the burst, the flight in game time, self-removal, drawing and content errors.
#include <gtest/gtest.h>

#include "Sandbox.h"
#include "render/Camera.h"
#include "render/Canvas.h"

namespace draug::test {
namespace {

// Keeps the frames and filled rectangles drawn, in drawing order, so a test can check positions,
// sizes and colours without a window. The other drawing calls are ignored and leave no trace in
// the list.
struct RecordingCanvas : Canvas {
    struct Call {
        std::string what;
        Vec2 at, size;
        Color color;
    };
    std::vector<Call> calls;
    void DrawFrame(SpriteSheet&, const SpriteFrame& f, Vec2 at, Vec2 size, float, Color tint) override {
        calls.push_back({"frame", at, size, tint});
    }
    void DrawFrameInRect(SpriteSheet&, const SpriteFrame&, Rect, Color) override {}
    // Stores the rectangle's centre instead of its corner, so it can be compared with a projected
    // particle position: a 36 px square with its corner at (694, 198) is recorded at (712, 216).
    void FillRect(Rect r, Color c) override { calls.push_back({"rect", {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h}, c}); }
    void OutlineRect(Rect, Color) override {}
    void Line(Vec2, Vec2, Color) override {}
    void Text(const std::string&, Vec2, float, Color, TextAlign, bool) override {}
    Vec2 MeasureText(const std::string&, float, bool) override { return {}; }
    // Puts the middle of the screen at (640, 360), which the expected pixels in the drawing test
    // start from.
    Vec2 Size() const override { return {1280, 720}; }
};

// Straight up at 10 units/s, no spread, so positions can be computed by hand.
const char* kSpark = R"({"template": "Spark", "entity": {"position": [50, 50], "particles": {
    "count": 4, "speed": 10, "angle": 90, "gravity": 0, "lifetime": 0.5, "size": 1, "color": [1, 0, 0, 1], "fade": true}}})";

TEST(Particles, BurstWhereTheEffectWasPutFlyInGameTimeAndRemoveTheEffect) {
    Sandbox box;
    box.WriteContent("templates/Spark.json", kSpark);
    Entity* fx = box.lib.Instantiate(box.world, "Spark");
    ASSERT_NE(fx, nullptr);
    // The template itself says (50, 50), so a burst made during Instantiate would appear there and
    // fail the position check below.
    fx->SetPosition({2, 3, 0});  // moved by its creator after instantiating
    // Turns false once the entity is destroyed, which the last check relies on. The plain pointers
    // fx and em must not be used after that.
    Ref<Entity> ref = fx;
    auto* em = fx->GetComponent<ParticleEmitter>();
    // The first frame emits the burst but does not yet move it, so the particles are still exactly
    // at the entity.
    box.Frames(1);
    ASSERT_EQ(em->Particles().size(), 4u);
    EXPECT_EQ(em->Particles()[0].position, (Vec2{2, 3}));

    box.world.SetTimeScale(0);
    // One second of real time, twice the particles' lifetime, so this shows that their age stands
    // still as well as their position.
    box.Frames(10);
    EXPECT_EQ(em->Particles()[0].position, (Vec2{2, 3})) << "frozen while paused";
    box.world.SetTimeScale(1);
    box.Frames(2);
    // Two frames of 0.1 s at 10 units/s lift the particle by 2, from y = 3 to y = 5.
    EXPECT_NEAR(em->Particles()[0].position.y, 3 + 10 * 0.2f, 1e-4);
    EXPECT_NEAR(em->Particles()[0].position.x, 2, 1e-4);
    box.Frames(2);
    EXPECT_EQ(em->Particles().size(), 4u) << "0.4 s of a 0.5 s life";
    // The fifth moving frame brings the age to the full 0.5 s.
    box.Frames(1);
    EXPECT_FALSE(ref) << "destroyed in the frame its last particle died";
}

TEST(Particles, GravityDragMirroringAndStreamingAndKeepingTheEntity) {
    Sandbox box;
    Entity* fx = box.Load(R"({"name": "Dust", "scale": [-1, 1, 1], "particles": {"count": 1, "speed": 4, "angle": 0,
                              "gravity": 10, "lifetime": 0.3, "rate": 10, "duration": 0.5, "destroyWhenDone": false}})",
                          "Dust");
    ASSERT_NE(fx, nullptr);
    auto* em = fx->GetComponent<ParticleEmitter>();
    box.Frames(1);
    ASSERT_EQ(em->Particles().size(), 1u);
    // The burst came in the frame before; this is the first one in which gravity acts on it.
    box.Frames(1);
    // Refers into the emitter's own list, so it is read before the next frame can add or remove
    // particles.
    const auto& p = em->Particles()[0];
    EXPECT_LT(p.velocity.x, 0) << "angle 0 points along the entity's mirrored right";
    EXPECT_NEAR(p.velocity.y, -1.0f, 1e-4) << "10 units/s² for 0.1 s";
    size_t most = 0;
    // These ten frames outlast the 0.5 s of streaming, so the highest count is kept instead of the
    // last one.
    for (int i = 0; i < 10; ++i) {
        box.Frames(1);
        most = std::max(most, em->Particles().size());
    }
    EXPECT_GE(most, 3u) << "a stream of 10 per second living 0.3 s keeps about three alive";
    // Leaves ample time for the last streamed particles to live out their 0.3 s.
    box.Frames(5);
    EXPECT_TRUE(em->IsDone());
    EXPECT_FALSE(fx->IsDestroyPending()) << "destroyWhenDone false keeps the entity";

    // The emitter is done by now, so the particle seen below can only come from a fresh start,
    // with its burst of one.
    fx->SetActive(false);
    fx->SetActive(true);  // activation plays it again
    box.Frames(1);
    EXPECT_EQ(em->Particles().size(), 1u);
}

TEST(Particles, AnOffsetMovesTheBurstAlongTheEntitysOwnAxesUnscaled) {
    Sandbox box;
    // No speed and no radius, so each particle sits exactly at the offset point. The mirrored x
    // gives 10 - 1 = 9, where the full scale would give 8; y stays 0.5, where the scale would give
    // 1.5.
    Entity* fx = box.Load(R"({"name": "Burst", "position": [10, 0], "scale": [-2, 3, 1],
                              "particles": {"count": 2, "speed": 0, "offset": [1, 0.5], "radius": 0, "lifetime": 1}})",
                          "Burst");
    ASSERT_NE(fx, nullptr);
    box.Frames(1);
    for (const auto& p : fx->GetComponent<ParticleEmitter>()->Particles()) {
        EXPECT_NEAR(p.position.x, 9, 1e-4) << "mirrored with the entity";
        EXPECT_NEAR(p.position.y, 0.5f, 1e-4) << "not scaled";
    }
}

TEST(Particles, DrawnThroughTheMainCameraFadingOverTheirLife) {
    Sandbox box;
    // Load returns null if the scene fails, so finding the camera entity stands for all three
    // having loaded.
    ASSERT_NE(box.Load(R"({"name": "Cam", "position": [0, 0], "camera": {"halfHeight": 5}},
                          {"name": "Fx", "position": [1, 2], "particles": {"count": 2, "speed": 0, "lifetime": 1, "size": 0.5,
                                                                        "color": [0, 1, 0, 1], "sortingLayer": "Foreground"}},
                          {"name": "Bolt", "position": [0, 0], "particles": {"count": 1, "speed": 0, "lifetime": 1, "size": 2,
                                                                          "sheet": "hero", "frame": "c_0", "order": -1}})",
                       "Cam"),
              nullptr);
    // Emits the particles at age zero; the next five frames age them by 0.5 s of their 1 s.
    box.Frames(1);
    box.Frames(5);  // half of the life
    RecordingCanvas canvas;
    DrawParticles(box.world, canvas);
    // Two squares from Fx and one sprite frame from Bolt.
    ASSERT_EQ(canvas.calls.size(), 3u);
    // 720 px over 10 units: 72 px per unit; the effects layer draws over the foreground.
    EXPECT_EQ(canvas.calls[0].what, "rect");
    EXPECT_NEAR(canvas.calls[0].at.x, 640 + 72, 1e-3);
    // Screen y grows downwards, so 2 units up in the world is 144 px less than the middle.
    EXPECT_NEAR(canvas.calls[0].at.y, 360 - 144, 1e-3);
    EXPECT_NEAR(canvas.calls[0].size.x, 36, 1e-3);
    // The colour starts with alpha 1, and half of the life leaves half of it.
    EXPECT_NEAR(canvas.calls[0].color.a, 0.5f, 1e-3);
    // Bolt is drawn last although its order is -1, because the sorting layer counts before the
    // order within it.
    EXPECT_EQ(canvas.calls[2].what, "frame");
    EXPECT_NEAR(canvas.calls[2].size.y, 144, 1e-3) << "size is the frame's height in world units";
    // Frame c_0 is 10 by 20 pixels, so its width is half of the 144 px height.
    EXPECT_NEAR(canvas.calls[2].size.x, 72, 1e-3) << "the frame keeps its shape";
}

TEST(Particles, ContentErrorsNameTheField) {
    // The fragment is looked for anywhere in the error. Where it ends at the field's name, the
    // rest of the wording is free to change.
    struct Case {
        const char* particles;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"frame": "c_0"})", "particles field 'sheet': a frame or an animation needs the sheet"},
        {R"({"sheet": "hero"})", "particles field 'sheet': give either a 'frame' or an 'animation'"},
        {R"({"sheet": "hero", "frame": "z_0"})", "particles field 'frame': sprite sheet 'hero' has no frame 'z_0'"},
        {R"({"sheet": "hero", "animation": "fly"})", "particles field 'animation'"},
        {R"({"sheet": "nope", "frame": "a_0"})", "particles field 'sheet': no sprite sheet 'nope'"},
        {R"({"lifetime": 0})", "particles field 'lifetime'"},
        {R"({"speed": [5, 2]})", "particles field 'speed'"},
        {R"({"count": -1})", "particles field 'count'"},
        {R"({"offset": [1]})", "particles field 'offset'"},
        {R"({"sparkle": true})", "particles field 'sparkle': unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.particles);
        // A new sandbox for each case, so nothing loaded for one can affect the next.
        Sandbox box;
        std::string err = box.Check(std::string(R"({"name": "Fx", "particles": )") + c.particles + "}");
        // An empty error, meaning that the bad content was accepted, fails here too.
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
        EXPECT_NE(err.find("entity 'Fx'"), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace draug::test
