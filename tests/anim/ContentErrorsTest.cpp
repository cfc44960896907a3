// Sheets, graphs and the sprite, animator and particles parts: what loads, and errors that name
// the file, the entity and the field.
#include <gtest/gtest.h>

#include "Sandbox.h"
#include "audio/Audio.h"
#include "core/ScriptRegistry.h"
#include "log/Log.h"

namespace draug::test {

// Checks how sprite sheets, animation graphs and the sprite and animator parts of an entity load,
// and what their errors say. Most tests take a valid text, break one thing in it, load it in a
// fresh Sandbox and look for pieces of the error; the rest load good content and step the world by
// sprite frames to see graph events fire. Pinger is the script that graph events call: its Reflect
// offers the operation, and its counter shows how often it ran. Replace makes the broken texts and
// ExpectAll judges the messages, so rewording an error in the loaders can fail a case here.
class Pinger : public Script {
public:
    int pings = 0;
    // The graph finds this operation by the text "Ping", so the name must match the "Pinger.Ping"
    // in kGraph. The lambda captures `this`, so each entity's Pinger counts its own calls.
    void Reflect(Reflector& r) override { r.Operation("Ping", [this] { ++pings; }); }
};
DRAUG_SCRIPT(Pinger);

namespace {

// Changes the first match only, so `from` must hold enough text to be the right place: "Strike"
// alone would hit the transition's target before the state or the events.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    // EXPECT, not ASSERT, because gtest's ASSERT macros cannot be used in a function that returns
    // a value. When the fixture no longer holds `from`, the test fails here and the text goes back
    // unchanged, so its case then loads good content and fails a second time.
    EXPECT_NE(at, std::string::npos) << "fixture text '" << from << "' not found";
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Looks for each fragment anywhere in the error, in no set order. An empty error fails the first
// check and then every non-empty fragment as well.
void ExpectAll(const std::string& error, const std::vector<std::string>& fragments) {
    EXPECT_FALSE(error.empty()) << "expected a load error";
    for (auto& f : fragments) EXPECT_NE(error.find(f), std::string::npos) << "'" << f << "' missing from: " << error;
}

// The valid graph that the error cases break one piece at a time. Strike shows once3, which has
// three frames, so an event may sit on frames 0 to 2. The only transition has a condition and no
// exitTime, so taking the condition out leaves nothing to hold it back.
const char* kGraph = R"({"sheet": "hero", "parameters": {"Go": "trigger", "Run": "bool", "Speed": "float"}, "default": "Idle",
  "states": {"Idle": {"animation": "loop4"}, "Strike": {"animation": "once3"}},
  "transitions": [{"from": "Idle", "to": "Strike", "when": [["Go"]]}],
  "events": [{"state": "Strike", "frame": 1, "call": "Pinger.Ping"}]})";

// The scripts list comes last so that a case can cut it out together with its leading comma and
// still have valid JSON.
const char* kEntity = R"({"name": "Hero", "sprite": {"sheet": "hero"}, "animator": {"graph": "g"}, "scripts": [{"class": "Pinger"}]})";

TEST(GraphContent, ErrorsNameTheSceneTheEntityTheGraphFileAndTheField) {
    struct Case {
        const char* what;
        std::string graph;
        std::string entity;
        std::vector<std::string> fragments;
    };
    const std::string g = kGraph, e = kEntity;
    // Each row breaks either the graph or the entity and leaves the other whole, so the error can
    // have one cause. Indexes in the expected fields count from 0: adding "Nowhere" as a second
    // source is still reported under transitions[0]. Frame 3 is the first one past the end of a
    // three-frame animation.
    const Case cases[] = {
        {"unknown target state", Replace(g, R"("to": "Strike")", R"("to": "Strik")"), e, {"field 'transitions[0].to'", "unknown state 'Strik'"}},
        {"unknown source state", Replace(g, R"("from": "Idle")", R"("from": ["Idle", "Nowhere"])"), e, {"transitions[0].from", "unknown state 'Nowhere'"}},
        {"unknown default", Replace(g, R"("default": "Idle")", R"("default": "Sleep")"), e, {"field 'default'", "unknown state 'Sleep'"}},
        {"unknown event state", Replace(g, R"("state": "Strike")", R"("state": "Swing")"), e, {"events[0].state", "unknown state 'Swing'"}},
        {"event frame past the end", Replace(g, R"("frame": 1)", R"("frame": 3)"), e, {"events[0].frame", "frames 0 to 2"}},
        {"unknown sheet animation", Replace(g, R"("animation": "loop4")", R"("animation": "loop5")"), e, {"states.Idle.animation", "no animation 'loop5'"}},
        {"bad parameter kind", Replace(g, R"("Run": "bool")", R"("Run": "int")"), e, {"parameters.Run", "got 'int'"}},
        {"unknown condition parameter", Replace(g, R"([["Go"]])", R"([["Gone"]])"), e, {"transitions[0].when[0]", "unknown parameter 'Gone'"}},
        {"float without a test", Replace(g, R"([["Go"]])", R"([["Speed"]])"), e, {"transitions[0].when[0]", "needs a comparison"}},
        {"bool with a float test", Replace(g, R"([["Go"]])", R"([["Run", ">", 1]])"), e, {"transitions[0].when[0]", "== or !="}},
        {"transition that would always fire", Replace(g, R"(, "when": [["Go"]])", ""), e, {"transitions[0]", "'exitTime'"}},
        {"unknown sheet", Replace(g, R"("sheet": "hero")", R"("sheet": "villain")"), e, {"field 'sheet'", "no sprite sheet 'villain'"}},
        {"unknown key", Replace(g, R"("default")", R"("stats": 1, "default")"), e, {"field 'stats': unknown field"}},
        {"bad call", Replace(g, "Pinger.Ping", "PingerPing"), e, {"events[0].call", "\"Class.Operation\""}},
        {"event class not on the entity", g, Replace(e, R"(, "scripts": [{"class": "Pinger"}])", ""),
         {"field 'events[0].call'", "'Pinger.Ping'", "no script Pinger on this entity"}},
        {"event operation missing", Replace(g, "Pinger.Ping", "Pinger.Pong"), e, {"field 'events[0].call'", "script Pinger has no operation 'Pong'"}},
        {"switch of a missing child", Replace(g, R"("call": "Pinger.Ping")", R"("activate": "Blade")"), e, {"field 'events[0].activate'", "no child entity 'Blade'"}},
        {"event of two kinds", Replace(g, R"("call": "Pinger.Ping")", R"("call": "Pinger.Ping", "deactivate": "Blade")"), e, {"events[0]", "exactly one of"}},
        {"sound without a clip", Replace(g, R"("call": "Pinger.Ping")", R"("sound": "")"), e, {"field 'events[0].sound'", "name of a sound clip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Sandbox for each case starts its scene counter at 0, which is why the error can be
        // expected to name S0.json each time. It also gives each graph a folder of its own.
        Sandbox box;
        box.WriteGraph("g", c.graph);
        std::string err = box.Check(c.entity);
        ExpectAll(err, c.fragments);
        ExpectAll(err, {"content/scenes/S0.json", "entity 'Hero'", "content/anim/g.json"});
    }
}

TEST(GraphContent, MissingGraphFileAndBadAnimatorFields) {
    // No graph file is written in this test. The second entity both misspells 'graph' and so lacks
    // it, and the error has to mention the misspelt key, which is the more useful of the two.
    Sandbox box;
    ExpectAll(box.Check(R"({"name": "Hero", "animator": {"graph": "nothing"}})"),
              {"entity 'Hero'", "animator field 'graph'", "content/anim/nothing.json: cannot be read"});
    ExpectAll(box.Check(R"({"name": "Hero", "animator": {"graf": "g"}})"), {"entity 'Hero'", "animator field 'graf': unknown field"});
    ExpectAll(box.Check(R"({"name": "Hero", "animator": {}})"), {"animator field 'graph': missing"});
}

TEST(GraphContent, EventsAreCheckedAndCalledInTemplateCopiesToo) {
    Sandbox box;
    box.WriteGraph("g", kGraph);
    // The whole entity text is set inside a template, so the same checks and event calls are
    // reached through Instantiate and not through a scene.
    box.WriteContent("templates/Good.json", std::string(R"({"template": "Good", "entity": )") + kEntity + "}");
    box.WriteContent("templates/Bad.json", R"({"template": "Bad", "entity": {"sprite": {"sheet": "hero"}, "animator": {"graph": "g"}}})");
    Entity* good = box.lib.Instantiate(box.world, "Good");
    ASSERT_NE(good, nullptr);
    good->GetComponent<Animator>()->Play("Strike");
    // Two steps of 0.1 s take the strike as far as frame 1, where the event sits. once3 does not
    // loop, so the count stays at one.
    box.Frames(2);
    EXPECT_EQ(good->GetScript<Pinger>()->pings, 1);

    LogCapture log;
    // This template has the same graph but no Pinger, so the event has nothing to call and no copy
    // is made. Its entity has no name of its own, and the error calls it 'Bad' after the template.
    // The error arrives through the log, as Instantiate returns only a pointer.
    EXPECT_EQ(box.lib.Instantiate(box.world, "Bad"), nullptr);
    EXPECT_TRUE(log.Contains("content/templates/Bad.json: entity 'Bad': animator graph 'g'"));
    EXPECT_TRUE(log.Contains("no script Pinger on this entity"));
}

TEST(SpriteContent, LoadsItsFieldsAndDefaultsTheFrame) {
    Sandbox box;
    Entity* e = box.Load(R"({"name": "A", "sprite": {"sheet": "hero", "frame": "c_0", "sortingLayer": "Characters",
                             "order": 3, "tint": [1, 0.5, 0], "flipX": true, "visible": false}},
                            {"name": "B", "sprite": {"sheet": "hero"}})",
                         "A");
    ASSERT_NE(e, nullptr);
    auto* s = e->GetComponent<Sprite>();
    EXPECT_EQ(s->frame, "c_0");
    EXPECT_EQ(s->sortingLayer, SortingLayer::Characters);
    EXPECT_EQ(s->order, 3);
    // Three numbers were given, so the fourth, alpha, is filled in as 1.
    EXPECT_EQ(s->tint, (Color{1, 0.5f, 0, 1}));
    EXPECT_TRUE(s->flipX);
    EXPECT_FALSE(s->visible);
    ASSERT_NE(s->CurrentFrame(), nullptr);
    // c_0 is the one frame of the hero sheet that states a pivot.
    EXPECT_EQ(s->CurrentFrame()->pivot, (Vec2{0.5f, 0.5f}));
    // The sheet says only "hero.png"; the path is worked out from the folder the sheet itself is
    // in.
    EXPECT_EQ(s->Sheet()->imageFile, (box.assets / "sprites" / "hero.png").string());
    EXPECT_EQ(box.world.FindEntity("B")->GetComponent<Sprite>()->frame, "a_0") << "first frame of the first animation";

    for (const char* n : {"Background", "Far", "Default", "Characters", "Foreground", "Effects"}) {
        SortingLayer l;
        // ASSERT, since `l` has no value until the lookup succeeds and the next line reads it.
        ASSERT_TRUE(SortingLayerFromName(n, l));
        EXPECT_STREQ(SortingLayerName(l), n);
    }
}

TEST(SpriteContent, ErrorsNameTheEntityAndTheField) {
    struct Case {
        const char* sprite;
        std::vector<std::string> fragments;
    };
    // Each text becomes the sprite part of an entity without an animator, so the errors come from
    // the sprite's own fields. A tint of two numbers is one short of the least allowed.
    const Case cases[] = {
        {R"({"sheet": "nope"})", {"sprite field 'sheet'", "no sprite sheet 'nope'", "sprites/nope.json: cannot be read"}},
        {R"({"sheet": "hero", "frame": "z_9"})", {"sprite field 'frame'", "sprite sheet 'hero' has no frame 'z_9'"}},
        {R"({"sheet": "hero", "sortingLayer": "Top"})", {"sprite field 'sortingLayer'", "got 'Top'"}},
        {R"({"sheet": "hero", "colour": [1, 1, 1]})", {"sprite field 'colour': unknown field"}},
        {R"({"sheet": "hero", "tint": [1, 1]})", {"sprite field 'tint'", "3 to 4 numbers"}},
        {R"({"frame": "a_0"})", {"sprite field 'sheet': missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        Sandbox box;
        std::string err = box.Check(std::string(R"({"name": "Hero", "sprite": )") + c.sprite + "}");
        ExpectAll(err, c.fragments);
        ExpectAll(err, {"content/scenes/S0.json", "entity 'Hero'"});
    }
}

TEST(SpriteSheets, BadSheetFilesNameTheFileAndTheKey) {
    struct Case {
        const char* what;
        std::string json;
        std::string fragment;
    };
    // The animation case lists "x" and then "q", so the fault is at index 1. A million pixels a
    // side fits the 32-bit fields of a PNG header, but the product, 10^12, does not fit in 32
    // bits.
    const Case cases[] = {
        {"bad JSON", R"({"image": )", "bad JSON"},
        {"unknown key", R"({"image": "bad.png", "frame": {}})", "field 'frame': unknown field"},
        {"missing image", R"({"image": "gone.png", "frames": {}})", "field 'image': no image file"},
        {"frame size missing", R"({"image": "bad.png", "frames": {"x": {"x": 0, "y": 0, "h": 4}}})", "field 'frames.x.w': missing"},
        {"empty frame", R"({"image": "bad.png", "frames": {"x": {"x": 0, "y": 0, "w": 0, "h": 4}}})", "field 'frames.x': w and h must be greater than 0"},
        {"unknown animation frame",
         R"({"image": "bad.png", "frames": {"x": {"x": 0, "y": 0, "w": 4, "h": 4}}, "animations": {"run": {"frames": ["x", "q"]}}})",
         "field 'animations.run.frames[1]': no frame 'q'"},
        {"picture past the size limit", R"({"image": "huge.png", "frames": {}})",
         "huge.png' refused: 16384x16384 pixels, more than 4096 on a side"},
        {"header claiming terapixels", R"({"image": "tera.png", "frames": {}})", "tera.png' refused: 1000000x1000000 pixels"},
        {"not a picture", R"({"image": "text.png", "frames": {}})", "text.png' refused: not a PNG picture"},
        {"zero fps",
         R"({"image": "bad.png", "frames": {"x": {"x": 0, "y": 0, "w": 4, "h": 4}}, "animations": {"run": {"frames": ["x"], "fps": 0}}})",
         "field 'animations.run.fps'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        // Each PngHeader file is 33 bytes whatever size it claims, so the huge pictures cost
        // nothing to make. gone.png is deliberately never written.
        box.WriteAsset("sprites/bad.png", PngHeader(8, 8));
        box.WriteAsset("sprites/huge.png", PngHeader(16384, 16384));
        box.WriteAsset("sprites/tera.png", PngHeader(1000000, 1000000));
        box.WriteAsset("sprites/text.png", "a picture, it says");
        box.WriteAsset("sprites/bad.json", c.json);
        std::string err = SpriteLibrary::Check("bad");
        ExpectAll(err, {(box.assets / "sprites" / "bad.json").string(), c.fragment});
        LogCapture log;
        // Every case reuses the name 'bad', so a failure remembered from the case before must not
        // carry over, or nothing would be logged here. Within a case it must be remembered: the
        // second Get returns null again and adds no line.
        EXPECT_EQ(SpriteLibrary::Get("bad"), nullptr);
        EXPECT_EQ(SpriteLibrary::Get("bad"), nullptr);
        EXPECT_EQ(log.Count("sprite sheet 'bad' not loaded"), 1) << "logged once";
    }
}

TEST(SpriteSheets, ASpriteSeesTheSheetReloadedAfterClear) {
    Sandbox box;
    Entity* e = box.Load(R"({"name": "A", "sprite": {"sheet": "hero"}})", "A");
    ASSERT_NE(e, nullptr);
    auto* s = e->GetComponent<Sprite>();
    ASSERT_NE(s->Sheet(), nullptr);
    EXPECT_FLOAT_EQ(s->Sheet()->pixelsPerUnit, 10);
    // The file is changed before the library is cleared, so whichever call reads the sheet next
    // finds 64.
    box.WriteAsset("sprites/hero.json", Replace(kHeroSheet, R"("pixelsPerUnit": 10)", R"("pixelsPerUnit": 64)"));
    SpriteLibrary::Clear();
    // The sheet is asked for again through the sprite, not through a pointer kept from before
    // Clear.
    ASSERT_NE(s->Sheet(), nullptr);
    EXPECT_FLOAT_EQ(s->Sheet()->pixelsPerUnit, 64);
}

}  // namespace
}  // namespace draug::test

namespace draug::test {
namespace {

// A character's part switched by its own animation: on for frames 1 to 2 of the strike, off
// again at its end and whenever the character idles.
TEST(GraphEvents, SwitchAChildOnAndOffOnTheirFrames) {
    Sandbox box;
    box.WriteGraph("g", R"({"sheet": "hero", "parameters": {"Go": "trigger"}, "default": "Idle",
      "states": {"Idle": {"animation": "loop4"}, "Strike": {"animation": "once3"}},
      "transitions": [{"from": "Idle", "to": "Strike", "when": [["Go"]]}, {"from": "Strike", "to": "Idle", "exitTime": 1.0}],
      "events": [{"state": "Strike", "frame": 1, "activate": "Blade"}, {"state": "Strike", "frame": 2, "deactivate": "Blade"},
                 {"state": "Idle", "frame": 0, "deactivate": "Blade"}]})");
    Entity* hero = box.Load(R"({"name": "Hero", "sprite": {"sheet": "hero"}, "animator": {"graph": "g"},
                               "children": [{"name": "Blade", "active": false}]})", "Hero");
    ASSERT_NE(hero, nullptr);
    // Blade starts inactive, and has to be found by name all the same.
    Entity* blade = hero->FindChild("Blade");
    auto* anim = hero->GetComponent<Animator>();
    anim->SetTrigger("Go");
    box.Frames(1);
    EXPECT_FALSE(blade->ActiveSelf()) << "frame 0 of the strike";
    box.Frames(1);
    EXPECT_TRUE(blade->ActiveSelf()) << "frame 1";
    box.Frames(1);
    EXPECT_FALSE(blade->ActiveSelf()) << "frame 2";
    blade->SetActive(true);  // as if a swing were cut short
    // Frame 2's event has already passed, so only the one on Idle's frame 0 can switch the blade
    // off now. The strike's three frames last 0.3 s and exitTime 1.0 leaves at their end, which
    // these steps go past.
    box.Frames(3);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FALSE(blade->ActiveSelf()) << "entering idle puts it away";
}

}  // namespace
}  // namespace draug::test

namespace draug::test {
namespace {

// A cry on the frame that shows it, once per pass of the state, with or without an audio
// source on the entity.
TEST(GraphEvents, PlayASoundOnItsFrameOncePerPass) {
    for (bool withSource : {true, false}) {
        SCOPED_TRACE(withSource ? "with an audio source" : "without one");
        Sandbox box;
        HeadlessAudioDevice audio;
        box.world.SetAudio(&audio);
        box.WriteGraph("g", R"({"sheet": "hero", "parameters": {"Go": "trigger"}, "default": "Idle",
          "states": {"Idle": {"animation": "loop4"}, "Strike": {"animation": "once3"}},
          "transitions": [{"from": "Idle", "to": "Strike", "when": [["Go"]]}, {"from": "Strike", "to": "Idle", "exitTime": 1.0}],
          "events": [{"state": "Strike", "frame": 1, "sound": "caw"}, {"state": "Idle", "frame": 2, "sound": "flap"}]})");
        // The two entities differ only in the audio source, which has a volume but no clip, so any
        // sound heard comes from the graph.
        Entity* hero = box.Load(withSource ? R"({"name": "Hero", "sprite": {"sheet": "hero"}, "animator": {"graph": "g"},
                                                "audioSource": {"volume": 0.5}})"
                                           : R"({"name": "Hero", "sprite": {"sheet": "hero"}, "animator": {"graph": "g"}})",
                               "Hero");
        ASSERT_NE(hero, nullptr);
        box.Frames(8);  // two passes of the idle loop
        // The idle loop is four frames of 0.1 s, so eight steps show frame 2 twice.
        EXPECT_EQ(audio.CountOf("flap"), 2);
        EXPECT_EQ(audio.CountOf("caw"), 0);
        hero->GetComponent<Animator>()->SetTrigger("Go");
        box.Frames(1);
        EXPECT_EQ(audio.CountOf("caw"), 0) << "frame 0 of the strike";
        // These steps show frames 1 and 2 of the strike and reach its end. The cry belongs to
        // frame 1 and must not sound again on the frames after it.
        box.Frames(3);
        EXPECT_EQ(audio.CountOf("caw"), 1);
        for (const auto& p : audio.History()) EXPECT_TRUE(p.oneShot) << p.clip;
    }
}

}  // namespace
}  // namespace draug::test
