// What the drawing system draws, in which order and where; taps by drawing order; and the SDL
// canvas's pixels, text and text cache on the dummy video driver's software renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SheetFixture.h"
#include "core/Script.h"
#include "core/World.h"
#include "input/Input.h"
#include "physics/Physics.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "sdl/RenderSystem.h"
#include "sdl/SdlCanvas.h"
#include "ui/Widgets.h"

namespace draug {
namespace {

// Writes down every call, so a test can read back what a frame drew.
class RecordingCanvas : public Canvas {
public:
    // One record shape serves every kind of call, so the fields change meaning: for a line `at`
    // and `size` hold its two end points, for text `size` is {0, height}, and for a clear only the
    // colour is filled in.
    struct Draw {
        std::string what;  // "frame", "rect", "line", "text", "clear", or a probe's name
        const SpriteFrame* frame = nullptr;
        Vec2 at, size;
        float degrees = 0;
        Color color;
    };
    std::vector<Draw> calls;

    // Keeps the frame's address rather than a copy, so a test can compare it with what
    // SpriteSheet::Frame returns. The size keeps its sign, which is how mirroring shows up.
    void DrawFrame(SpriteSheet&, const SpriteFrame& f, Vec2 at, Vec2 size, float degrees, Color tint) override {
        calls.push_back({"frame", &f, at, size, degrees, tint});
    }
    // Recorded as "frame" like DrawFrame, but here `at` is the rectangle's corner and not a pivot
    // point.
    void DrawFrameInRect(SpriteSheet&, const SpriteFrame& f, Rect r, Color tint) override {
        calls.push_back({"frame", &f, {r.x, r.y}, {r.w, r.h}, 0, tint});
    }
    void FillRect(Rect r, Color c) override { calls.push_back({"rect", nullptr, {r.x, r.y}, {r.w, r.h}, 0, c}); }
    // Recorded exactly like a filled rectangle, so a test cannot tell the two apart by kind.
    void OutlineRect(Rect r, Color c) override { calls.push_back({"rect", nullptr, {r.x, r.y}, {r.w, r.h}, 0, c}); }
    void Line(Vec2 a, Vec2 b, Color c) override { calls.push_back({"line", nullptr, a, b, 0, c}); }
    // The string becomes part of the kind, as in "text:front", so Kinds() alone shows which text
    // came when. Alignment and the last flag are not recorded.
    void Text(const std::string& s, Vec2 at, float h, Color c, TextAlign, bool) override {
        calls.push_back({"text:" + s, nullptr, at, {0, h}, 0, c});
    }
    // A made-up but predictable measure: half the height for each byte, so "back" at height 10 is
    // 20 by 10. No font is needed.
    Vec2 MeasureText(const std::string& s, float h, bool) override { return {h * 0.5f * s.size(), h}; }
    // The expected pixel positions depend on this size: 720 pixels over the camera's 10 units of
    // height give 72 pixels per unit, with the world origin at (640, 360).
    Vec2 Size() const override { return {1280, 720}; }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }
};

// Draws its own name as text, so a widget's place in the drawing order can be read back from the
// recorded "text:" entries.
class ProbeWidget : public Widget {
public:
    explicit ProbeWidget(std::string name) : name_(std::move(name)) {}
    void Draw(Canvas& c) override { c.Text(name_, {0, 0}, 10, Color::White(), TextAlign::Left, false); }
    const char* Kind() const override { return "probe"; }

private:
    std::string name_;
};

// Leaves a single "text:overlay" entry when the overlay pass reaches it, which marks where that
// pass falls within the frame.
class OverlayProbe : public System {
public:
    void DrawOverlay(World&, Canvas& c) override { c.Text("overlay", {0, 0}, 10, Color::White(), TextAlign::Left, false); }
};

// Sets up a world with one camera and a RenderSystem that draws into the recording canvas. The
// sprite sheet is written once for the whole suite, while world, camera and canvas are new for
// each test.
class RenderFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 means an SDL_VIDEODRIVER already set in the environment is kept. It has to
        // be set before SDL_Init, which picks the driver.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        IMG_Init(IMG_INIT_PNG);
        SpriteLibrary::SetAssetsDir(testing::MakeTestSheet("probe", 32).string());
    }
    static void TearDownTestSuite() {
        // The directory's path is read back from SpriteLibrary, so the removal must come before
        // SetAssetsDir replaces it.
        std::filesystem::remove_all(SpriteLibrary::AssetsDir());
        SpriteLibrary::SetAssetsDir("");
        IMG_Quit();
        SDL_Quit();
    }
    void SetUp() override {
        Entity* cam = world.CreateEntity("Main Camera");
        cam->SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();  // halfHeight 5: 72 pixels per unit
        camera->background = {0.2f, 0.3f, 0.4f, 1};
        // Clearing is not part of the recording canvas but a callback handed to RenderSystem, so
        // it is logged here by hand to appear in sequence with the other calls.
        render = std::make_unique<RenderSystem>(canvas, [this](Color c) {
            canvas.calls.push_back({"clear", nullptr, {}, {}, 0, c});
        });
    }
    // Adds a sprite whose red tint encodes its place in byTint, counted from 1: the third sprite
    // gets 0.03. Tests that use SpriteOrder must therefore leave the tint alone.
    Sprite* AddSprite(const std::string& name, SortingLayer layer, int order, float z, const std::string& frame = "split") {
        Entity* e = world.CreateEntity(name);
        e->SetLocalPosition({0, 0, z});
        Sprite* s = e->AddComponent<Sprite>();
        s->sheet = "probe";
        s->frame = frame;
        s->sortingLayer = layer;
        s->order = order;
        byTint.push_back(name);
        s->tint = {static_cast<float>(byTint.size()) / 100.0f, 1, 1, 1};  // tells the draws apart
        return s;
    }
    // Names of the sprites in the order they were drawn.
    std::vector<std::string> SpriteOrder() const {
        std::vector<std::string> out;
        // Turns the red tint back into a name: 0.03 * 100 rounds to 3, which is index 2. Rounding
        // matters because hundredths are not exact in a float and truncation could land on the
        // neighbour.
        for (auto& c : canvas.calls)
            if (c.what == "frame") out.push_back(byTint[static_cast<size_t>(std::lround(c.color.r * 100)) - 1]);
        return out;
    }

    // Members are destroyed in reverse order, so the RenderSystem goes before the canvas it draws
    // to and before the world.
    World world;
    Camera* camera = nullptr;
    RecordingCanvas canvas;
    std::unique_ptr<RenderSystem> render;
    std::vector<std::string> byTint;
};

TEST_F(RenderFixture, SpritesDrawBackToFront) {
    AddSprite("actor", SortingLayer::Characters, 0, 0);
    AddSprite("sky", SortingLayer::Background, 50, 0);
    AddSprite("actorInFront", SortingLayer::Characters, 1, 0);
    AddSprite("actorFurtherBack", SortingLayer::Characters, 0, 5);  // larger z: further back
    AddSprite("actorNearer", SortingLayer::Characters, 0, -2);
    AddSprite("actorTwin", SortingLayer::Characters, 0, 0);         // same key: creation order
    AddSprite("spark", SortingLayer::Effects, -10, 0);
    AddSprite("hidden", SortingLayer::Effects, 0, 0)->visible = false;
    AddSprite("inactive", SortingLayer::Effects, 0, 0)->GetEntity().SetActive(false);
    Entity* parent = world.CreateEntity("off");
    AddSprite("childOfInactive", SortingLayer::Effects, 0, 0)->GetEntity().SetParent(parent);
    parent->SetActive(false);
    AddSprite("dying", SortingLayer::Effects, 0, 0)->GetEntity().Destroy();

    render->Draw(world);
    EXPECT_EQ(SpriteOrder(), (std::vector<std::string>{"sky", "actorFurtherBack", "actor", "actorTwin", "actorNearer",
                                                        "actorInFront", "spark"}));
    EXPECT_EQ(render->SpritesDrawn(), 7u);

    // The next frame, as many sprites but new keys and a new frame: drawn by what they are
    // now, not by what the last frame found.
    Sprite* sky = nullptr;
    Sprite* spark = nullptr;
    world.ForEachComponent<Sprite>([&](Sprite* s) {
        if (s->GetEntity().Name() == "sky") sky = s;
        if (s->GetEntity().Name() == "spark") spark = s;
    });
    ASSERT_TRUE(sky && spark);
    sky->sortingLayer = SortingLayer::Effects;
    spark->sortingLayer = SortingLayer::Background;
    sky->frame = "block";
    canvas.calls.clear();
    render->Draw(world);
    EXPECT_EQ(SpriteOrder(), (std::vector<std::string>{"spark", "actorFurtherBack", "actor", "actorTwin", "actorNearer",
                                                        "actorInFront", "sky"}));
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls.back().frame, SpriteLibrary::Get("probe")->Frame("block"));
    EXPECT_EQ(canvas.calls.back().size, (Vec2{72, 72}));  // 32 pixels at 32 a unit, 72 pixels a unit

    // Sprites come and go between frames: the one freed is not drawn (nor read), the newcomer is.
    AddSprite("late", SortingLayer::Effects, 0, 0);
    sky->GetEntity().Destroy();
    world.Frame(0.02f);  // frees it and "dying"
    canvas.calls.clear();
    render->Draw(world);
    EXPECT_EQ(SpriteOrder(), (std::vector<std::string>{"spark", "actorFurtherBack", "actor", "actorTwin", "actorNearer",
                                                        "actorInFront", "late"}));
}

// Calls PlaceSprite directly, without drawing, and checks the pivot's screen position, the signed
// size and the angle. Screen y points down while world y points up, so a turn of 90 degrees in the
// world is expected as -90 on the canvas.
TEST_F(RenderFixture, SpritePlacementFollowsTheTransform) {
    // The "split" frame: 32x16 pixels at 32 per unit = 1 x 0.5 units = 72 x 36 screen pixels at
    // scale 1; its pivot is the bottom centre.
    struct Case {
        const char* name;
        Vec3 position, rotation, scale;
        bool flipX;
        Vec3 parentScale;
        // `at` is where the pivot lands on screen, and a negative width in `size` means mirrored.
        // With the mirrored parent, x = 1 times -2 units is 144 pixels left of the centre, and the
        // width becomes -144.
        Vec2 at, size;
        float degrees;
        // The offset is in units and goes through the entity's scale and rotation. An offset of
        // (0.5, -1) under an x scale of -2 moves the sprite 72 pixels left and 72 down; (1, 0)
        // turned by 90 degrees moves it 72 up.
        Vec2 offset;
    } cases[] = {
        {"plain", {1, 2, 0}, {}, {1, 1, 1}, false, {1, 1, 1}, {640 + 72, 360 - 144}, {72, 36}, 0, {}},
        {"scaled", {0, 0, 0}, {}, {2, 3, 1}, false, {1, 1, 1}, {640, 360}, {144, 108}, 0, {}},
        {"negative x scale mirrors", {0, 0, 0}, {}, {-1, 1, 1}, false, {1, 1, 1}, {640, 360}, {-72, 36}, 0, {}},
        {"flipX mirrors", {0, 0, 0}, {}, {1, 1, 1}, true, {1, 1, 1}, {640, 360}, {-72, 36}, 0, {}},
        {"both cancel", {0, 0, 0}, {}, {-1, 1, 1}, true, {1, 1, 1}, {640, 360}, {72, 36}, 0, {}},
        {"half turn about y mirrors", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}, false, {1, 1, 1}, {640, 360}, {-72, 36}, 0, {}},
        {"turned in the plane", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, false, {1, 1, 1}, {640, 360}, {72, 36}, -90, {}},
        {"turned and mirrored", {0, 0, 0}, {0, 0, 30}, {-1, 1, 1}, false, {1, 1, 1}, {640, 360}, {-72, 36}, -30, {}},
        {"mirrored parent", {1, 0, 0}, {}, {1, 1, 1}, false, {-2, 2, 1}, {640 - 144, 360}, {-144, 72}, 0, {}},
        {"offset with the entity", {1, 0, 0}, {}, {-2, 1, 1}, false, {1, 1, 1}, {640 + 72 - 72, 360 + 72}, {-144, 36}, 0, {0.5f, -1}},
        {"offset turned with it", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, false, {1, 1, 1}, {640, 360 - 72}, {72, 36}, -90, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* parent = world.CreateEntity("parent");
        parent->SetLocalScale(c.parentScale);
        Sprite* s = AddSprite(c.name, SortingLayer::Default, 0, 0);
        Entity& e = s->GetEntity();
        e.SetParent(parent, false);
        // The transform is set after parenting, so these are the values relative to the parent.
        // The parent is only scaled, never turned or moved.
        e.SetLocalPosition(c.position);
        e.SetRotation(c.rotation);
        e.SetLocalScale(c.scale);
        s->flipX = c.flipX;
        s->offset = c.offset;
        SpritePlacement p = PlaceSprite(*s, *s->Sheet(), *s->CurrentFrame(), *camera);
        EXPECT_NEAR(p.at.x, c.at.x, 1e-3f);
        EXPECT_NEAR(p.at.y, c.at.y, 1e-3f);
        EXPECT_NEAR(p.size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(p.size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(p.degrees, c.degrees, 1e-3f);
        parent->Destroy();
    }
}

// Runs whole world frames and compares the complete list of canvas calls, first without the debug
// view, then with it switched on and off again.
TEST_F(RenderFixture, AFrameDrawsWorldThenWidgetsThenOverlaysThenTheDebugView) {
    AddSprite("far", SortingLayer::Background, 0, 0);
    // The view reaches about 8.9 units to either side of the centre (5 * 1280 / 720), so x = 40 is
    // far outside it.
    AddSprite("offscreen", SortingLayer::Default, 0, 0)->GetEntity().SetLocalPosition({40, 0, 0});
    Entity* ui = world.CreateEntity("ui");
    // Created before "back" but given the higher order, so the expected sequence can only come
    // from the order field and not from creation.
    auto* front = ui->AddComponent<ProbeWidget>("front");
    front->order = 5;
    ui->AddComponent<ProbeWidget>("back");
    Entity* box = world.CreateEntity("box");
    // A collider without a sprite adds nothing to a normal frame; it is here to give the debug
    // view exactly one box to outline.
    box->AddComponent<Collider>();
    OverlayProbe overlay;
    // The world gets plain pointers, and `overlay` is a local that dies before the fixture's world
    // does. That is why both systems are removed again at the end.
    world.AddSystem(&overlay);
    world.AddSystem(render.get());

    world.GetInput().BeginFrame();
    world.Frame(0.02f);
    std::vector<std::string> expected{"clear", "frame", "text:back", "text:front", "text:overlay"};
    EXPECT_EQ(canvas.Kinds(), expected);
    EXPECT_EQ(canvas.calls[0].color, camera->background);
    EXPECT_EQ(render->SpritesDrawn(), 1u) << "a sprite far off the screen is not drawn";

    // F3: the colliders' outlines and the frame time on top of everything.
    canvas.calls.clear();
    world.GetInput().BeginFrame();
    world.GetInput().KeyEvent(Key::F3, true);
    world.Frame(0.02f);
    auto kinds = canvas.Kinds();
    // The size is asserted first because std::equal below reads as many entries from `kinds` as
    // `expected` has.
    ASSERT_GE(kinds.size(), expected.size() + 4);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), kinds.begin()));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "line"), 4) << "the box collider's four sides";
    // rfind with position 0 tests whether the string starts with "text:". The frame time must be
    // the very last call, so nothing covers it.
    EXPECT_EQ(kinds.back().rfind("text:", 0), 0u);
    EXPECT_NE(kinds.back().find(" ms"), std::string::npos);

    // F3 again: off.
    canvas.calls.clear();
    // The key is released in one input frame and pressed in the next, so the second press counts
    // as a new one and not as a key still held down.
    world.GetInput().BeginFrame();
    world.GetInput().KeyEvent(Key::F3, false);
    world.GetInput().BeginFrame();
    world.GetInput().KeyEvent(Key::F3, true);
    world.Frame(0.02f);
    EXPECT_EQ(canvas.Kinds(), expected);
    world.RemoveSystem(&overlay);
    world.RemoveSystem(render.get());
}

class TapCounter : public Script {
public:
    int taps = 0;
    void OnTapped() override { ++taps; }
};

// All the colliders overlap at the world origin, which is the screen point (640, 360), so only the
// choice among them decides who gets the tap. The creation order runs against the drawing order,
// so picking the newest collider would fail.
TEST_F(RenderFixture, ATapGoesToTheColliderWhoseSpriteIsOnTop) {
    // Gives the entity a collider of 2 by 2 units, 144 pixels a side on screen, and returns the
    // script that counts its taps.
    auto withCollider = [&](Entity* e) {
        e->AddComponent<Collider>()->size = {2, 2};
        return e->AddScript<TapCounter>();
    };
    TapCounter* front = withCollider(&AddSprite("front", SortingLayer::Characters, 0, 0)->GetEntity());
    TapCounter* back = withCollider(&AddSprite("back", SortingLayer::Background, 0, 0)->GetEntity());  // newer
    TapCounter* bare = withCollider(world.CreateEntity("no sprite"));                              // newest
    // A child collider of the front sprite's entity counts as that sprite.
    Entity* child = world.CreateEntity("front hand", &front->GetEntity());
    // A child entity with a collider but no sprite of its own; it should rank with its parent's
    // sprite, ahead of "back".
    TapCounter* hand = withCollider(child);
    UseDrawOrderForTaps(world);

    world.GetInput().BeginFrame();
    world.Frame(0.02f);  // colliders built
    world.GetInput().BeginFrame();
    world.GetInput().FingerDown(7, {640, 360});
    world.Frame(0.02f);
    // The front sprite and its child share one rank, so either may take the tap, but not both.
    EXPECT_EQ(front->taps + hand->taps, 1);
    EXPECT_EQ(back->taps, 0);
    // A collider without a sprite loses to those with one, even though this one was created after
    // both sprites.
    EXPECT_EQ(bare->taps, 0);

    // Brought to the front, the other sprite takes the tap.
    back->GetEntity().GetComponent<Sprite>()->sortingLayer = SortingLayer::Effects;
    world.GetInput().BeginFrame();
    // Finger 7 is lifted and put down again within one input frame, and the new press must still
    // count as a tap. The first tap was counted on the press alone, before any lift.
    world.GetInput().FingerUp(7, {640, 360});
    world.GetInput().FingerDown(7, {640, 360});
    world.Frame(0.02f);
    EXPECT_EQ(back->taps, 1);
    EXPECT_EQ(bare->taps, 0);
}

// ------------------------------------------------------------------ the SDL canvas

class SdlCanvasFixture : public RenderFixture {
protected:
    // Adds a real SdlCanvas on a software renderer that draws into a surface in memory, so tests
    // can read pixels without a window. The base SetUp still provides the world and the recording
    // canvas.
    void SetUp() override {
        RenderFixture::SetUp();
        target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer, 1280, 720);
        // Uses the game's own fonts where they are present and the system's DejaVu directory
        // otherwise.
        std::string fonts = DRAUG_GAME_ASSETS_DIR "/fonts";
        if (!std::filesystem::exists(fonts + "/DejaVuSans.ttf")) fonts = "/usr/share/fonts/truetype/dejavu";
        // The 8 is the number of rendered strings the text cache may hold; the cache test counts
        // on it.
        sdl = std::make_unique<SdlCanvas>(renderer, Vec2{1280, 720}, fonts, 8);
        sdl->Clear({0, 0, 0, 1});
    }
    // Order matters: the canvas goes while its renderer still exists, and the surface goes last
    // because the renderer draws into it.
    void TearDown() override {
        sdl.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    // Reads straight from the surface. The pitch is in bytes, so it is divided by the four bytes
    // of a pixel to step by rows. Coordinates are not checked, and drawing must have been
    // presented first.
    SDL_Color Pixel(int x, int y) const {
        Uint32 p = static_cast<Uint32*>(target->pixels)[y * (target->pitch / 4) + x];
        SDL_Color c;
        SDL_GetRGBA(p, target->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlCanvas> sdl;
};

// Each frame is drawn well apart from the others, then single pixels are sampled on either side of
// its pivot and edges.
TEST_F(SdlCanvasFixture, FramesLandOnTheirPivotMirroredAndTinted) {
    SpriteSheet* sheet = SpriteLibrary::Get("probe");
    ASSERT_NE(sheet, nullptr);
    const SpriteFrame& split = *sheet->Frame("split");
    // Pivot bottom centre at (200, 100), 64x32: covers x 168..232, y 68..100; red on the left.
    sdl->DrawFrame(*sheet, split, {200, 100}, {64, 32}, 0, Color::White());
    // Mirrored: blue on the left.
    sdl->DrawFrame(*sheet, split, {400, 100}, {-64, 32}, 0, Color::White());
    // Tinted half: red at half strength.
    sdl->DrawFrame(*sheet, split, {600, 100}, {64, 32}, 0, {0.5f, 1, 1, 1});
    // Turned a quarter clockwise about the pivot: its top now points right, red above blue.
    sdl->DrawFrame(*sheet, split, {800, 300}, {64, 32}, 90, Color::White());
    // A pivot off the centre moves with the mirror: "block" hangs right of its top-left pivot,
    // mirrored it hangs left of it.
    const SpriteFrame& block = *sheet->Frame("block");
    // "block" has its pivot at the top left, so this one covers x 1000..1040, and the mirrored one
    // below covers 960..1000.
    sdl->DrawFrame(*sheet, block, {1000, 100}, {40, 40}, 0, Color::White());
    sdl->DrawFrame(*sheet, block, {1000, 300}, {-40, 40}, 0, Color::White());
    // SDL may queue draw calls, so the pixels are only read after this has carried them out on the
    // surface.
    SDL_RenderPresent(renderer);

    // Allows each channel to be off by up to 7, which absorbs rounding such as a half tint of 255
    // ending as 127 or 128.
    auto is = [](SDL_Color c, int r, int g, int b) { return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8; };
    EXPECT_TRUE(is(Pixel(175, 80), 255, 0, 0));
    EXPECT_TRUE(is(Pixel(225, 80), 0, 0, 255));
    EXPECT_TRUE(is(Pixel(200, 110), 0, 0, 0)) << "nothing below the pivot";
    EXPECT_TRUE(is(Pixel(165, 80), 0, 0, 0));
    EXPECT_TRUE(is(Pixel(375, 80), 0, 0, 255));
    EXPECT_TRUE(is(Pixel(425, 80), 255, 0, 0));
    EXPECT_TRUE(is(Pixel(575, 80), 128, 0, 0));
    // Undoing the quarter turn takes this point, 10 right of and 15 above the pivot, to 15 left
    // and 10 above it, which is in the red half.
    EXPECT_TRUE(is(Pixel(810, 285), 255, 0, 0));
    EXPECT_TRUE(is(Pixel(810, 315), 0, 0, 255));
    EXPECT_TRUE(is(Pixel(790, 290), 0, 0, 0));
    EXPECT_TRUE(is(Pixel(1020, 120), 0, 255, 0));
    EXPECT_TRUE(is(Pixel(980, 120), 0, 0, 0));
    EXPECT_TRUE(is(Pixel(980, 320), 0, 255, 0));
    EXPECT_TRUE(is(Pixel(1020, 320), 0, 0, 0));
}

// A sheet whose picture was decoded ahead draws what a sheet decoded on first use draws,
// whether it was uploaded in a frame before or is taken while still waiting; a picture that
// could not be decoded ahead is read the usual way when drawn.
TEST_F(SdlCanvasFixture, PicturesDecodedAheadDrawAsThoseDecodedOnUse) {
    SpriteSheet* sheet = SpriteLibrary::Get("probe");
    ASSERT_NE(sheet, nullptr);
    const SpriteFrame& split = *sheet->Frame("split");
    enum class Ahead { UploadedFirst, TakenAsDrawn, DecoderHandedOver };
    for (Ahead ahead : {Ahead::UploadedFirst, Ahead::TakenAsDrawn, Ahead::DecoderHandedOver}) {
        SCOPED_TRACE(ahead == Ahead::UploadedFirst  ? "uploaded in an earlier frame"
                     : ahead == Ahead::TakenAsDrawn ? "taken as it is drawn"
                                                    : "decoder started before the canvas had it");
        const bool uploadedFirst = ahead == Ahead::UploadedFirst;
        sdl->DropTextures();
        sdl->Clear({0, 0, 0, 1});
        std::vector<std::string> files{SpriteLibrary::AssetsDir() + "/sprites/missing.png", sheet->imageFile};
        if (ahead == Ahead::DecoderHandedOver) {
            auto decoder = std::make_unique<PictureDecoder>(files);
            decoder->WaitForAll();
            sdl->Prefetch(std::move(decoder));
        } else {
            sdl->Prefetch(files);
        }
        if (uploadedFirst) {
            sdl->FinishPrefetch();
            for (int i = 0; i < 3; ++i) sdl->UploadPrefetched();
        }
        sdl->DrawFrame(*sheet, split, {200, 100}, {64, 32}, 0, Color::White());
        SDL_RenderPresent(renderer);
        SDL_Color left = Pixel(175, 80), right = Pixel(225, 80);
        EXPECT_EQ((std::vector<int>{left.r, left.g, left.b, right.r, right.g, right.b}), (std::vector<int>{255, 0, 0, 0, 0, 255}));
    }
    // A sheet whose picture is not among those decoded ahead is read from its file.
    sdl->DropTextures();
    sdl->Prefetch({SpriteLibrary::AssetsDir() + "/sprites/missing.png"});
    sdl->FinishPrefetch();
    sdl->UploadPrefetched();
    sdl->Clear({0, 0, 0, 1});
    sdl->DrawFrame(*sheet, split, {200, 100}, {64, 32}, 0, Color::White());
    SDL_RenderPresent(renderer);
    EXPECT_EQ(Pixel(175, 80).r, 255);
}

// Draws the same list through DrawFrame on one canvas and through DrawFrames on another, then
// compares the two surfaces pixel by pixel.
TEST_F(SdlCanvasFixture, ABatchOfFramesDrawsWhatTheyDrawOneByOne) {
    // Written into the same assets directory as "probe", and before Get asks for it. Its 16 pixels
    // per unit play no part here, since the draws below give their sizes in pixels.
    testing::MakeTestSheet("probe2", 16);
    SpriteSheet* a = SpriteLibrary::Get("probe");
    SpriteSheet* b = SpriteLibrary::Get("probe2");
    ASSERT_TRUE(a && b);
    const SpriteFrame* split = a->Frame("split");
    const SpriteFrame* block = a->Frame("block");
    const SpriteFrame* otherBlock = b->Frame("block");
    // Only a quarter of this frame lies on the image: columns 48..63 and rows 16..31.
    const SpriteFrame pastTheImage{48, 16, 32, 32};  // the image is 64x32
    // Overlaps where the order shows, a change of sheet inside a run and back, mirrors, tints,
    // half alpha, a turned and an upside-down frame between upright ones, a frame reaching past
    // its image, and frames that draw nothing.
    std::vector<FrameDraw> draws = {
        {a, split, {200, 100}, {64, 32}, 0, Color::White()},
        {a, block, {210, 60}, {40, 40}, 0, {1, 1, 1, 0.5f}},
        {b, otherBlock, {230, 70}, {-40, 40}, 0, Color::White()},
        {a, split, {220, 90}, {-64, 32}, 0, {0.5f, 1, 0.25f, 1}},
        {a, split, {240, 100}, {64, 32}, 90, Color::White()},
        {a, block, {250, 80}, {40, 40}, 0, Color::White()},
        {a, split, {260, 120}, {64, -32}, 0, Color::White()},
        {a, block, {270, 110}, {-40, 40}, 0, {1, 0.5f, 1, 0.75f}},
        {a, &pastTheImage, {500, 300}, {64, 64}, 0, Color::White()},
        {a, split, {520, 310}, {64, 32}, 0, Color::White()},
        {a, block, {300, 110}, {0, 40}, 0, Color::White()},
        {a, block, {300, 110}, {40, 40}, 0, {1, 1, 1, 0}},
        {a, split, {333.5f, 200.25f}, {95.5f, 47.75f}, 0, Color::White()},
    };
    // A tint left on the sheet's texture by a panel must not carry into the batch.
    auto panel = [&](SdlCanvas& c) { c.DrawFrameInRect(*a, *block, {600, 400, 80, 80}, {0.3f, 0.6f, 1, 0.5f}); };

    // Same size and pixel format as the fixture's target, so the raw 32-bit values can be compared
    // directly.
    SDL_Surface* oneByOneTarget = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* oneByOneRenderer = SDL_CreateSoftwareRenderer(oneByOneTarget);
    ASSERT_NE(oneByOneRenderer, nullptr) << SDL_GetError();
    SDL_RenderSetLogicalSize(oneByOneRenderer, 1280, 720);
    {
        // Lives in a block of its own, so that it is gone before its renderer is destroyed at the
        // end of the test.
        SdlCanvas oneByOne(oneByOneRenderer, {1280, 720}, "", 8);
        oneByOne.Clear({0, 0, 0, 1});
        panel(oneByOne);
        for (const FrameDraw& d : draws) oneByOne.DrawFrame(*d.sheet, *d.frame, d.at, d.size, d.degrees, d.tint);
        SDL_RenderPresent(oneByOneRenderer);
    }
    panel(*sdl);
    sdl->DrawFrames(draws.data(), draws.size());
    SDL_RenderPresent(renderer);

    // `differing` allows no tolerance at all. `inked` guards against a hollow pass, since two
    // blank surfaces would match as well; it masks out alpha, because the black background is
    // opaque.
    int differing = 0, inked = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            Uint32 p = static_cast<Uint32*>(target->pixels)[y * (target->pitch / 4) + x];
            Uint32 q = static_cast<Uint32*>(oneByOneTarget->pixels)[y * (oneByOneTarget->pitch / 4) + x];
            differing += p != q;
            inked += (q & 0xffffff) != 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 5000);
    SDL_DestroyRenderer(oneByOneRenderer);
    SDL_FreeSurface(oneByOneTarget);
}

// The strings are UTF-8, where "ø" takes two bytes. Widths are compared first, then the drawn
// letters are counted on the surface.
TEST_F(SdlCanvasFixture, NorseNamesRenderAsOneGlyphPerLetter) {
    // Read as Latin-1, "ø" would be two glyphs ("Ã¸") and twice as wide as an "o".
    float o = sdl->MeasureText("o", 40, false).x;
    float oe = sdl->MeasureText("ø", 40, false).x;
    ASSERT_GT(o, 0) << "no font found";
    EXPECT_NEAR(oe, o, o * 0.25f);
    EXPECT_NEAR(sdl->MeasureText("Bjørn", 40, true).x, sdl->MeasureText("Bjorn", 40, true).x, o * 0.25f);

    sdl->Text("Bjørn", {100, 100}, 40, Color::White(), TextAlign::Left, true);
    SDL_RenderPresent(renderer);
    // Every letter leaves ink: walk the text's line and count the columns with ink, in runs.
    int runs = 0;
    bool inInk = false;
    // Scans from 5 pixels before the text to 5 past its measured width, so the first and last
    // letters have blank columns around them.
    for (int x = 95; x < 100 + static_cast<int>(sdl->MeasureText("Bjørn", 40, true).x) + 5; ++x) {
        bool ink = false;
        // White text on black makes one channel enough. The loop stops at the first bright pixel,
        // as one is enough to mark the column.
        for (int y = 100; y < 150 && !ink; ++y) ink = Pixel(x, y).r > 128;
        // A new run starts only where an inked column follows a blank one, so touching letters
        // count once.
        if (ink && !inInk) ++runs;
        inInk = ink;
    }
    EXPECT_GE(runs, 4) << "B, j, ø, r, n (j may touch B)";
    // More runs than letters would mean an extra glyph, which is what a wrongly decoded "ø" would
    // leave.
    EXPECT_LE(runs, 5);
}

TEST_F(SdlCanvasFixture, TextCacheStaysBoundedAndReusesWhatItHas) {
    // A hundred different strings go through a cache of eight, so each needs a render of its own
    // and "score 92" to "score 99" are left.
    for (int i = 0; i < 100; ++i) sdl->Text("score " + std::to_string(i), {10, 10}, 24, Color::White(), TextAlign::Left, false);
    EXPECT_EQ(sdl->CachedTextCount(), 8u);
    EXPECT_EQ(sdl->TextRenders(), 100u);
    // A label drawn every frame, in any colour, is rendered once.
    size_t before = sdl->TextRenders();
    // Only the colour changes between the draws, with green going from 0 to 0.98. One render for
    // all fifty shows that the colour is not part of the cache key.
    for (int i = 0; i < 50; ++i) sdl->Text("Coins", {10, 40}, 24, {1, i / 50.0f, 0, 1}, TextAlign::Right, false);
    EXPECT_EQ(sdl->TextRenders(), before + 1);
    // Recently drawn strings survive newer ones; the oldest go.
    sdl->Text("score 99", {10, 10}, 24, Color::White(), TextAlign::Left, false);
    // "Coins" took the place of just one entry, the oldest, so "score 99" is still there and costs
    // no render.
    EXPECT_EQ(sdl->TextRenders(), before + 1);
    sdl->Text("score 0", {10, 10}, 24, Color::White(), TextAlign::Left, false);
    // "score 0" was pushed out long ago, so asking for it again must render it again.
    EXPECT_EQ(sdl->TextRenders(), before + 2);
}

// Fills are drawn as sprites of a white picture; they must cover what the renderer's own fill
// did, in their colour and opacity. The frames that ready each kind of drawing after the first
// present leave nothing to see where they draw, even with a sheet whose corner is opaque red.
TEST_F(SdlCanvasFixture, FillsCoverTheirRectangleAndTheDrawingWarmUpLeavesNothingToSee) {
    sdl->FillRect({100, 100, 50, 40}, {0, 1, 0, 1});
    sdl->FillRect({300, 100, 50, 40}, {1, 0, 0, 0.5f});
    SDL_RenderPresent(renderer);
    auto near = [](SDL_Color c, int r, int g, int b) { return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2; };
    const struct {
        int x, y, r, g, b;
    } probes[] = {{100, 100, 0, 255, 0}, {149, 139, 0, 255, 0}, {99, 120, 0, 0, 0}, {150, 120, 0, 0, 0},
                  {120, 99, 0, 0, 0},    {120, 140, 0, 0, 0},   {325, 120, 128, 0, 0}, {350, 120, 0, 0, 0}};
    for (const auto& p : probes) {
        SDL_Color c = Pixel(p.x, p.y);
        EXPECT_TRUE(near(c, p.r, p.g, p.b)) << "(" << p.x << ", " << p.y << ") is " << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }

    SpriteSheet* sheet = SpriteLibrary::Get("probe");
    ASSERT_NE(sheet, nullptr);
    sdl->DrawFrame(*sheet, *sheet->Frame("split"), {600, 300}, {64, 32}, 0, Color::White());  // the sheet is loaded
    sdl->StartDrawingWarmUp();
    for (int frame = 0; frame < 12; ++frame) {
        sdl->Clear({0.2f, 0.4f, 0.6f, 1});
        SDL_RenderPresent(renderer);
        for (int x : {0, 1})
            for (int y : {0, 1}) {
                SDL_Color c = Pixel(x, y);
                EXPECT_TRUE(near(c, 51, 102, 153)) << "frame " << frame << " (" << x << ", " << y << ") is " << int(c.r) << " "
                                                   << int(c.g) << " " << int(c.b);
            }
    }
    EXPECT_TRUE(sdl->DrawingWarmedUp());
    // A sprite drawn after the warm-up is as opaque as ever: the warm-up's faint tint is gone.
    sdl->DrawFrame(*sheet, *sheet->Frame("split"), {200, 100}, {64, 32}, 0, Color::White());
    SDL_RenderPresent(renderer);
    EXPECT_TRUE(near(Pixel(175, 80), 255, 0, 0));
}

// Outlines and lines are drawn with the fills' picture; they land on the pixels the
// renderer's own outline and line drawing covers.
TEST_F(SdlCanvasFixture, OutlinesAndLinesCoverThePixelsOfTheRenderersOwn) {
    const struct {
        bool outline;
        float x0, y0, x1, y1;  // an outline's x, y, w, h; a line's two ends
    } cases[] = {
        {true, 100, 100, 50, 40}, {true, 300, 100, 3, 3},   {true, 400, 100, 2, 5},     {true, 500, 100, 7, 2},
        {false, 100, 300, 160, 300}, {false, 200, 300, 200, 360}, {false, 300, 300, 340, 340}, {false, 400, 300, 497, 331},
        {false, 600, 300, 611, 383}, {false, 800, 400, 700, 371}, {false, 1000, 380, 1030, 300},
    };
    auto picture = [&] {
        SDL_RenderPresent(renderer);
        std::vector<Uint8> lit;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) lit.push_back(Pixel(x, y).g);
        return lit;
    };
    for (const auto& c : cases) {
        sdl->Clear({0, 0, 0, 1});
        if (c.outline) sdl->OutlineRect({c.x0, c.y0, c.x1, c.y1}, {0, 1, 0, 1});
        else sdl->Line({c.x0, c.y0}, {c.x1, c.y1}, {0, 1, 0, 1});
        const std::vector<Uint8> ours = picture();
        sdl->Clear({0, 0, 0, 1});
        SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
        const SDL_FRect r{c.x0, c.y0, c.x1, c.y1};
        if (c.outline) SDL_RenderDrawRectF(renderer, &r);
        else SDL_RenderDrawLineF(renderer, c.x0, c.y0, c.x1, c.y1);
        const std::vector<Uint8> theirs = picture();
        int differ = 0, first = -1;
        for (size_t i = 0; i < ours.size(); ++i)
            if ((ours[i] > 128) != (theirs[i] > 128) && ++differ == 1) first = static_cast<int>(i);
        EXPECT_EQ(differ, 0) << (c.outline ? "outline " : "line ") << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1
                             << ": first at (" << first % 1280 << ", " << first / 1280 << "), ours " << int(ours[first < 0 ? 0 : first]);
        EXPECT_GT(std::count_if(ours.begin(), ours.end(), [](Uint8 g) { return g > 128; }), 0);
    }
}

// A picture with a side a power of two long gets a transparent column or row more; its own
// pixels stay as they were, alpha included.
TEST(PictureSides, APowerOfTwoSideGrowsByATransparentPixel) {
    const struct {
        int w, h, grownW, grownH;
    } cases[] = {{3, 3, 3, 3}, {4, 3, 5, 3}, {3, 8, 3, 9}, {1, 2, 3, 3}, {16, 64, 17, 65}, {456, 293, 456, 293}};
    for (const auto& c : cases) {
        SDL_Surface* in = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(in, nullptr);
        SDL_FillRect(in, nullptr, SDL_MapRGBA(in->format, 200, 100, 50, 128));
        SDL_Surface* out = WithoutPowerOfTwoSides(in);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->w, c.grownW) << c.w << "x" << c.h;
        EXPECT_EQ(out->h, c.grownH) << c.w << "x" << c.h;
        auto at = [out](int x, int y) {
            Uint32 p = 0;
            std::memcpy(&p, static_cast<Uint8*>(out->pixels) + y * out->pitch + x * 4, 4);
            SDL_Color col;
            SDL_GetRGBA(p, out->format, &col.r, &col.g, &col.b, &col.a);
            return col;
        };
        const SDL_Color corner = at(c.w - 1, c.h - 1);
        EXPECT_EQ(corner.r, 200);
        EXPECT_EQ(corner.g, 100);
        EXPECT_EQ(corner.a, 128);
        if (c.grownW > c.w) {
            EXPECT_EQ(at(c.grownW - 1, 0).a, 0);
        }
        if (c.grownH > c.h) {
            EXPECT_EQ(at(0, c.grownH - 1).a, 0);
        }
        SDL_FreeSurface(out);
    }
    EXPECT_EQ(WithoutPowerOfTwoSides(nullptr), nullptr);
}

}  // namespace
}  // namespace draug
