// Scenes and templates from content: fields, references, clones, and errors that name
// the file, the entity and the field.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestScripts.h"
#include "content/Content.h"
#include "core/Registry.h"
#include "io/FileIndex.h"
#include "io/TextFile.h"
#include "log/Log.h"
#include "physics/Physics.h"

namespace draug::test {
namespace {
namespace fs = std::filesystem;

// A throwaway content folder.
struct ContentDir {
    fs::path dir;
    // The path joins the process id to a counter, so test runs in parallel and several folders
    // within one test, such as c and patches, do not share files. Both subfolders are made here
    // because an ofstream creates a file but not the directory it lies in.
    ContentDir() {
        dir = fs::temp_directory_path() / ("draug-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
    }
    // Declared first in a test, the folder is destroyed last, after the library and world that
    // read from it.
    ~ContentDir() { fs::remove_all(dir); }
    // Takes a path relative to the folder and replaces a file already there. The stream is a
    // temporary, so the text is flushed and the file closed when the statement ends, before a
    // library can read it.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
    static inline int counter = 0;
};

// Reference paths in a template start at its own root: "." is the coin itself and "Shine" its
// child. The recorder field names an entity, and the reference becomes the Recorder script on it.
// Position has two numbers, which leaves z at 0.
const char* kCoin = R"({"template": "Coin", "entity": {
    "position": [0, 5], "tag": "Pickup",
    "colliders": [{"shape": "circle", "radius": 0.3, "trigger": true}],
    "scripts": [{"class": "AllFields", "fields": {"target": ".", "recorder": "Shine"}}],
    "children": [{"name": "Shine", "scripts": [{"class": "Recorder", "fields": {"label": "shine"}}]}]}})";

// Content may name a layer instead of giving its number.
const bool kGuardsNamed = [] {
    // Runs during static initialization, before a test parses content. Without it "Guards" would
    // be refused in kScene just as the misspelt "Gaurds" is in the error cases.
    RegisterLayerName("Guards", 8);
    return true;
}();

// Player refers to Judge, which stands later in the list, so references can be resolved only once
// the entities have been created. Judge is also inactive and its Recorder disabled, which must not
// hide either from a reference. Layers are written both ways, as numbers and as the name
// registered for 8.
const char* kScene = R"({"scene": "Battle", "layerCollisionsOff": [[7, "Guards"]], "entities": [
    {"name": "Player", "tag": "Player", "layer": 3, "position": [1, 2, 0], "scale": [0.5, 0.5, 0.5],
     "body": {"type": "dynamic", "gravityScale": 2},
     "colliders": [{"shape": "box", "size": [1, 2]}],
     "children": [{"name": "Feet", "position": [0, -1]}],
     "scripts": [{"class": "AllFields", "fields": {
        "count": 3, "speed": 2.5, "flag": true, "text": "Bjørn", "v2": [1, 2], "v3": [1, 2, 3],
        "tint": [1, 0, 0], "mask": [6, "Guards"], "prefab": "Coin", "target": "Player/Feet", "recorder": "Judge",
        "ringing": "Judge"}}]},
    {"name": "Judge", "layer": "Guards", "active": false, "scripts": [{"class": "Recorder", "enabled": false}]},
    {"template": "Coin", "name": "PlacedCoin", "position": [4, 0]}]})";

TEST(Content, SceneLoadsFieldsReferencesAndParts) {
    ContentDir c;
    c.Write("templates/Coin.json", kCoin);
    c.Write("scenes/Battle.json", kScene);
    ContentLibrary lib(c.dir);
    World w;
    w.SetContent(&lib);
    ASSERT_TRUE(w.LoadSceneNow("Battle"));
    EXPECT_EQ(w.ActiveSceneName(), "Battle");
    Entity* player = w.FindEntity("Player");
    ASSERT_NE(player, nullptr);
    auto* f = player->GetScript<AllFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, 3);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->text, "Bjørn");
    EXPECT_EQ(f->v3, (Vec3{1, 2, 3}));
    // The scene gives three numbers for the tint; the missing alpha becomes 1.
    EXPECT_EQ(f->tint, (Color{1, 0, 0, 1}));
    // From [6, "Guards"] come bits 6 and 8. Asking for 7 as well shows that the mask holds the
    // listed layers and not a range between them.
    EXPECT_TRUE(f->mask.Has(6) && f->mask.Has(8) && !f->mask.Has(7));
    EXPECT_EQ(f->prefab.name, "Coin");
    EXPECT_EQ(f->target.Get(), player->FindChild("Feet"));
    ASSERT_TRUE(f->recorder);
    EXPECT_FALSE(f->recorder->IsEnabled());
    EXPECT_EQ(f->ringing.Get(), f->recorder.Get()) << "found on the entity by the interface";
    EXPECT_EQ(player->Layer(), 3);
    EXPECT_EQ(f->recorder->GetEntity().Layer(), 8);
    // The scene's layerCollisionsOff pair [7, "Guards"] reaches the physics of the world it is
    // loaded into.
    EXPECT_FALSE(w.Physics().LayersCollide(7, 8));
    EXPECT_NE(w.FindEntity("PlacedCoin"), nullptr);
    // A placed template keeps what the scene does not name and takes the rest from the scene: x is
    // 4 here, where the template has 0, and the entity is found as PlacedCoin rather than under a
    // clone's name.
    EXPECT_FLOAT_EQ(w.FindEntity("PlacedCoin")->Position().x, 4);
}

TEST(Content, TemplateCopiesAreNamedCloneAndResolveTheirOwnPaths) {
    ContentDir c;
    c.Write("templates/Coin.json", kCoin);
    ContentLibrary lib(c.dir);
    World w;
    w.SetContent(&lib);
    // Discards what scripts journaled before this point. The scene test also creates a coin, whose
    // "shine:create" would otherwise be counted below.
    TakeJournal();
    Entity* a = lib.Instantiate(w, "Coin");
    Entity* b = lib.Instantiate(w, "Coin");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Name(), "Coin(Clone)");
    EXPECT_EQ(a->Position(), (Vec3{0, 5, 0})) << "at the template's own position";
    auto* fa = a->GetScript<AllFields>();
    EXPECT_EQ(fa->target.Get(), a);
    EXPECT_EQ(&fa->recorder->GetEntity(), a->FindChild("Shine"));
    // Both copies come from one template, so a path resolved once and shared would make the second
    // coin point at the first one's child.
    EXPECT_EQ(&b->GetScript<AllFields>()->recorder->GetEntity(), b->FindChild("Shine")) << "each copy points into itself";
    auto j = TakeJournal();
    // No frame runs between the two Instantiate calls and this check, so creation did not wait for
    // one. The "shine" in the entry is the label set by the template, so the fields were filled
    // before OnCreate wrote it.
    EXPECT_EQ(std::count(j.begin(), j.end(), "shine:create"), 2) << "OnCreate ran inside Instantiate, with fields set";
}

TEST(Content, ErrorsNameTheFileTheEntityAndTheField) {
    struct Case {
        const char* what;
        // Null only for the path escape, which loads by a different name instead of from a faulty
        // S.json.
        const char* scene;
        const char* expect;  // fragments the one error line must contain
        const char* expect2;
    } cases[] = {
        {"bad JSON", R"({"entities": [ {"name": "A",, }]})", "content/scenes/S.json", "bad JSON"},
        {"unknown class", R"({"entities": [{"name": "A", "scripts": [{"class": "Nope"}]}]})", "entity 'A'", "unknown script class 'Nope'"},
        {"unknown field", R"({"entities": [{"name": "A", "scripts": [{"class": "AllFields", "fields": {"cuont": 1}}]}]})", "entity 'A'", "unknown field 'cuont'"},
        {"wrong type", R"({"entities": [{"name": "A", "scripts": [{"class": "AllFields", "fields": {"count": "three"}}]}]})", "field 'count'", "expected a whole number"},
        {"bad reference", R"({"entities": [{"name": "A", "children": [{"name": "B", "scripts": [{"class": "AllFields", "fields": {"target": "Nowhere/X"}}]}]}]})", "entity 'A/B'", "field 'target': no entity at path 'Nowhere/X'"},
        {"reference of wrong kind", R"({"entities": [{"name": "A", "scripts": [{"class": "AllFields", "fields": {"recorder": "A"}}]}]})", "field 'recorder'", "no part or script"},
        {"reference by interface of wrong kind", R"({"entities": [{"name": "A", "scripts": [{"class": "AllFields", "fields": {"ringing": "A"}}]}]})", "field 'ringing'", "no part or script"},
        {"missing template", R"({"entities": [{"name": "A", "scripts": [{"class": "AllFields", "fields": {"prefab": "Ghost"}}]}]})", "field 'prefab'", "Ghost"},
        {"unknown part", R"({"entities": [{"name": "A", "rigidbody": {}}]})", "entity 'A'", "unknown field 'rigidbody'"},
        {"bad layer", R"({"entities": [{"name": "A", "layer": 40}]})", "entity 'A'", "field 'layer'"},
        {"layer just past the last", R"({"entities": [{"name": "A", "layer": 32}]})", "entity 'A'", "field 'layer'"},
        {"unknown layer name", R"({"entities": [{"name": "A", "layer": "Gaurds"}]})", "field 'layer'", "no layer named 'Gaurds'"},
        {"unknown layer pair", R"({"layerCollisionsOff": [["Guards", "Nope"]], "entities": [{"name": "A"}]})", "field 'layerCollisionsOff'", "no layer named 'Nope'"},
        {"mask layer just past the last", R"({"entities": [{"name": "A", "scripts": [{"class": "AllFields", "fields": {"mask": [6, 32]}}]}]})", "field 'mask'", "0 to 31"},
        {"fraction for a whole number", R"({"entities": [{"name": "A", "scripts": [{"class": "AllFields", "fields": {"count": 1.5}}]}]})", "field 'count'", "expected a whole number"},
        {"broken template", R"({"entities": [{"name": "A", "scripts": [{"class": "AllFields", "fields": {"prefab": "Broken"}}]}]})", "content/templates/Broken.json", "unknown field 'oops'"},
        {"path escape", nullptr, "not a plain name", ""},
    };
    // The same whether the files are read at the load, were parsed ahead on the prefetching
    // thread, or the templates and scenes were checked ahead in spare frames: a fault found
    // ahead is still told by the load it spoils, and by it alone.
    enum class Ahead { Nothing, Prefetched, WarmedUp };
    // Each of the 17 faults is tried in all three ways, with a new folder, library and world every
    // round, so nothing checked in one round can help or hide a fault in the next.
    for (Ahead ahead : {Ahead::Nothing, Ahead::Prefetched, Ahead::WarmedUp})
        for (auto& k : cases) {
            SCOPED_TRACE(static_cast<int>(ahead));
            ContentDir c;
            // Written for every case, though only one refers to it. In the others the broken
            // template must stay silent, even when it was read or checked ahead.
            c.Write("templates/Broken.json", R"({"template": "Broken", "entity": {"scripts": [{"class": "Recorder", "fields": {"oops": 1}}]}})");
            // The scene that runs while the faulty one is attempted. Its Keeper shows afterwards
            // whether the failed load disturbed it.
            c.Write("scenes/Old.json", R"({"entities": [{"name": "Keeper"}]})");
            if (k.scene) c.Write("scenes/S.json", k.scene);
            // The index lists S even in the path escape case, where no S.json was written, so
            // looking ahead also meets a listed file that is absent and must not log it.
            c.Write("index.json", R"({"scenes": ["Old", "S"], "templates": ["Broken"]})");
            FileIndex index;
            std::string indexError;
            ASSERT_TRUE(index.Load(c.dir, indexError)) << indexError;
            ContentLibrary lib(c.dir);
            lib.SetIndex(&index);
            World w;
            w.SetContent(&lib);
            ASSERT_TRUE(w.LoadSceneNow("Old"));
            // Capture starts after Old has loaded and before any work ahead, so the line counts
            // below belong to the looking ahead and the faulty loads alone.
            LogCapture log;
            if (ahead == Ahead::Prefetched) {
                lib.PrefetchFiles();
                lib.FinishPrefetch();
            }
            // Ends when WarmUpOne returns false. The bound of ten is ample for the three names in
            // the index and keeps a warm-up that never reports its end from hanging the test.
            if (ahead == Ahead::WarmedUp)
                for (int i = 0; i < 10 && lib.WarmUpOne(); ++i) {
                }
            // Lines()[0] is reached only when the expectation fails, which means that there is a
            // line; with an empty log the message is not evaluated.
            EXPECT_TRUE(log.Lines().empty()) << k.what << ": " << log.Lines()[0].text;
            // "../scenes/Old" leads back to a file that exists and loads under its plain name, so
            // the refusal must come from the form of the name and not from a missing file.
            EXPECT_FALSE(w.LoadSceneNow(k.scene ? "S" : "../scenes/Old")) << k.what;
            // An assertion rather than an expectation, because the next lines read element 0. One
            // fault must give exactly one line, with no follow-up errors from the steps after it.
            ASSERT_EQ(log.Lines().size(), 1u) << k.what;
            const std::string& line = log.Lines()[0].text;
            EXPECT_NE(line.find(k.expect), std::string::npos) << k.what << ": " << line;
            // The path escape has an empty second fragment, which find locates at position 0 in
            // any line, so only its first fragment counts.
            EXPECT_NE(line.find(k.expect2), std::string::npos) << k.what << ": " << line;
            EXPECT_NE(w.FindEntity("Keeper"), nullptr) << k.what << ": the running scene stays";
            EXPECT_EQ(w.FindEntity("A"), nullptr) << k.what << ": nothing half-loaded";
            EXPECT_EQ(w.ActiveSceneName(), "Old");
            // Asked again, the load says it again: a fault is not remembered as checked.
            EXPECT_FALSE(w.LoadSceneNow(k.scene ? "S" : "../scenes/Old")) << k.what;
            // The capture still holds the first load's line, so two in all means that the repeat
            // added one.
            EXPECT_EQ(log.Lines().size(), 2u) << k.what;
        }
}

// An override folder patches what is read: the scene's and the template's script fields by
// path, and entities added; the content folder itself is left as it was.
TEST(Content, OverrideSetsFieldsByPathAndAddsEntities) {
    ContentDir c;
    ContentDir patches;
    c.Write("templates/Coin.json", kCoin);
    c.Write("scenes/Battle.json", kScene);
    // Script fields are addressed by entity path, then script class, then field. "Player/Feet" has
    // an empty object, which is accepted as long as the entity exists. SecondCoin shows that an
    // added entity may itself be a placed template.
    patches.Write("scenes/Battle.json", R"({"scene": "Battle", "comment": "a test battle",
        "fields": {"Player": {"AllFields": {"count": 7, "text": "Sigrid"}},
                   "Player/Feet": {}},
        "add": [{"name": "Extra", "scripts": [{"class": "AllFields", "fields": {"count": 9}}]},
                {"template": "Coin", "name": "SecondCoin"}]})");
    // Paths here are relative to the template's root, so "." patches the coin itself. Entities
    // under "add" become children of that root, whereas in a scene's patch they join the scene's
    // own list.
    patches.Write("templates/Coin.json", R"({"fields": {".": {"AllFields": {"count": 4}},
                                              "Shine": {"Recorder": {"label": "glint"}}},
                                              "add": [{"name": "Sparkle"}]})");
    ContentLibrary lib(c.dir);
    lib.SetOverrideDir(patches.dir);
    World w;
    w.SetContent(&lib);
    ASSERT_TRUE(w.LoadSceneNow("Battle"));
    auto* f = w.FindEntity("Player")->GetScript<AllFields>();
    EXPECT_EQ(f->count, 7);
    EXPECT_EQ(f->text, "Sigrid");
    EXPECT_FLOAT_EQ(f->speed, 2.5f) << "a field the patch does not name keeps the scene's value";
    EXPECT_EQ(f->target.Get(), w.FindEntity("Player")->FindChild("Feet"));
    ASSERT_NE(w.FindEntity("Extra"), nullptr);
    EXPECT_EQ(w.FindEntity("Extra")->GetScript<AllFields>()->count, 9);
    // One coin stands in the scene and the other comes from the scene's patch, yet both must be
    // built from the patched template. Its count of 4 is a field that the template file does not
    // set at all, and "glint" replaces a label that it does.
    for (const char* name : {"PlacedCoin", "SecondCoin"}) {
        Entity* coin = w.FindEntity(name);
        ASSERT_NE(coin, nullptr) << name;
        EXPECT_EQ(coin->GetScript<AllFields>()->count, 4) << name << ": the template's patch";
        EXPECT_EQ(coin->FindChild("Shine")->GetScript<Recorder>()->label, "glint") << name;
        EXPECT_NE(coin->FindChild("Sparkle"), nullptr) << name;
    }

    // A second library over the same folder, with no override folder set, reads the files anew, so
    // a patch written back into them would show as 7 instead of 3.
    ContentLibrary plain(c.dir);
    World w2;
    w2.SetContent(&plain);
    ASSERT_TRUE(w2.LoadSceneNow("Battle"));
    EXPECT_EQ(w2.FindEntity("Player")->GetScript<AllFields>()->count, 3) << "the content folder is untouched";
}

// Each patch is laid over a scene that loads without it, so the one error comes from the patch.
// PlacedCoin/Shine is refused although a loaded scene would have that child: it belongs to the
// template, and a scene's patch reaches only entities written in the scene.
TEST(Content, OverrideThatDoesNotApplyIsAnErrorNamingThePatchAndTheField) {
    struct Case {
        const char* what;
        const char* patch;
        const char* expect;
    } cases[] = {
        {"bad JSON", R"({"fields": {,}})", "bad JSON"},
        {"unknown key", R"({"feilds": {}})", "unknown field 'feilds'"},
        {"other scene", R"({"scene": "Hub"})", "field 'scene' says \"Hub\""},
        {"no such entity", R"({"fields": {"Nobody": {"AllFields": {"count": 1}}}})", "field 'fields.Nobody': no entity at path 'Nobody'"},
        {"inside a placed template", R"({"fields": {"PlacedCoin/Shine": {"Recorder": {}}}})", "field 'fields.PlacedCoin/Shine'"},
        {"no such script", R"({"fields": {"Judge": {"AllFields": {"count": 1}}}})", "field 'fields.Judge.AllFields': entity 'Judge' has no script AllFields"},
        {"fields not an object", R"({"fields": {"Player": {"AllFields": 3}}})", "expected an object of fields, got a number"},
        {"add not a list", R"({"add": {"name": "X"}})", "field 'add': expected a list"},
        {"bad value", R"({"fields": {"Player": {"AllFields": {"count": "many"}}}})", "field 'count'"},
    };
    for (auto& k : cases) {
        ContentDir c;
        ContentDir patches;
        c.Write("templates/Coin.json", kCoin);
        c.Write("scenes/Battle.json", kScene);
        patches.Write("scenes/Battle.json", k.patch);
        ContentLibrary lib(c.dir);
        lib.SetOverrideDir(patches.dir);
        World w;
        w.SetContent(&lib);
        LogCapture log;
        EXPECT_FALSE(w.LoadSceneNow("Battle")) << k.what;
        ASSERT_EQ(log.Lines().size(), 1u) << k.what;
        const std::string& line = log.Lines()[0].text;
        // A patch with a bad value still applies, since its entity, script and shape are right.
        // The fault appears only when the merged scene's fields are read, so that error names the
        // scene file while the others name the patch.
        const std::string file = std::string(k.what) == "bad value" ? "content/scenes/Battle.json" : (patches.dir / "scenes/Battle.json").string();
        EXPECT_NE(line.find(file), std::string::npos) << k.what << ": " << line;
        EXPECT_NE(line.find(k.expect), std::string::npos) << k.what << ": " << line;
        EXPECT_EQ(w.FindEntity("Player"), nullptr) << k.what << ": nothing half-loaded";
    }
}

TEST(Content, EntitiesKeptAcrossScenesSurviveALoad) {
    ContentDir c;
    c.Write("scenes/One.json", R"({"entities": [{"name": "Profile", "keepAcrossScenes": true}, {"name": "Local"}]})");
    c.Write("scenes/Two.json", R"({"entities": [{"name": "Other"}]})");
    ContentLibrary lib(c.dir);
    World w;
    w.SetContent(&lib);
    ASSERT_TRUE(w.LoadSceneNow("One"));
    // Unlike LoadSceneNow, this only requests the load. Local is therefore still found on the next
    // line, and the frame after it performs the switch.
    w.LoadScene("Two");
    EXPECT_NE(w.FindEntity("Local"), nullptr) << "a load waits for the end of the frame";
    w.Frame(0.02f);
    EXPECT_EQ(w.ActiveSceneName(), "Two");
    EXPECT_NE(w.FindEntity("Profile"), nullptr);
    EXPECT_EQ(w.FindEntity("Local"), nullptr);
    EXPECT_NE(w.FindEntity("Other"), nullptr);
}

TEST(Content, DumpListsEntitiesWithScriptFields) {
    ContentDir c;
    c.Write("templates/Coin.json", kCoin);
    c.Write("scenes/Battle.json", kScene);
    ContentLibrary lib(c.dir);
    World w;
    w.SetContent(&lib);
    ASSERT_TRUE(w.LoadSceneNow("Battle"));
    auto dump = DumpWorld(w);
    // Entries are searched by path, so the test does not depend on the order in which the dump
    // lists entities.
    auto it = std::find_if(dump.begin(), dump.end(), [](auto& e) { return e["path"] == "Player"; });
    ASSERT_NE(it, dump.end());
    EXPECT_EQ((*it)["scripts"][0]["class"], "AllFields");
    // References are dumped as entity paths, in the form content uses to write them. The ringing
    // reference is held by interface and still comes out as the path of its entity.
    EXPECT_EQ((*it)["scripts"][0]["fields"]["target"], "Player/Feet");
    EXPECT_EQ((*it)["scripts"][0]["fields"]["ringing"], "Judge");
    EXPECT_EQ((*it)["scripts"][0]["fields"]["count"], 3);
}

// The largest scene the size limit lets through, of the shape that costs most: the most
// entities a load may create, one of them carrying as many scripts as fit, each referring to
// the last of the others by path. Every reference is resolved through the roots' index; a copy
// or a scan of the roots per reference would make the load the product of the two.
TEST(Content, TheLargestSceneOfReferencesResolvesEachInOnePass) {
    ContentDir c;
    std::string text = R"({"scene": "Big", "entities": [)";
    // Makes E0 to E1997; with Hub that is 1,999 roots. E1997 is the last one before Hub, so a scan
    // from the front would pass all the others for each reference.
    for (int i = 0; i < 1998; ++i) text += R"({"name": "E)" + std::to_string(i) + R"("}, )";
    text += R"({"name": "Hub", "scripts": [)";
    const std::string script = R"({"class": "AllFields", "fields": {"target": "E1997"}})";
    // The loop's 8 spare characters cover what may follow its check: 2 for the separator and 4 for
    // the closing brackets. The finished file thus stays below the limit and is not refused for
    // its size.
    size_t scripts = 0;
    while (text.size() + script.size() + 8 < kContentFileLimit) text += (scripts++ ? ", " : "") + std::string(script);
    text += "]}]}";
    // The last names no entity: it is the one error, met once every other has resolved.
    text.replace(text.rfind("E1997"), 5, "E1998");
    // The replacement changed the last reference alone, since rfind starts from the end, and
    // swapped five characters for five, so the size is unchanged. E1998 is one past the last name
    // made.
    c.Write("scenes/Big.json", text);
    // Guards the test's premise: at this count, a scan of the 1,999 roots for each reference would
    // cost about 500 million name comparisons.
    EXPECT_GT(scripts, 250000u);
    const std::string error = ContentLibrary(c.dir).CheckScene("Big");
    EXPECT_NE(error.find("content/scenes/Big.json: entity 'Hub': script AllFields field 'target': no entity at path 'E1998'"),
              std::string::npos)
        << error;
}

// A patch as large as the limit lets through, setting a field on each of as many entities as a
// scene of that size holds: each path is found through an index of its list, not by a scan of
// it, which for 300,000 paths over 300,000 entities takes hours. Its last path (by name) names
// no entity and is the one error, naming the patch.
TEST(Content, TheLargestPatchIsAppliedInOnePass) {
    ContentDir c;
    ContentDir patches;
    std::string scene = R"({"scene": "Big", "entities": [)";
    std::string patch = R"({"fields": {)";
    // An entry takes about 58 characters at six digits, so the reserve of 100 holds one more entry
    // and the closing brackets. The patch grows by about 40 characters in the same step, so it
    // stays the smaller of the two.
    for (int i = 0; scene.size() + 100 < kContentFileLimit; ++i) {
        const std::string name = "E" + std::to_string(i);
        const std::string comma = i ? ", " : "";
        scene += comma + R"({"name": ")" + name + R"(", "scripts": [{"class": "AllFields"}]})";
        patch += comma + R"(")" + name + R"(": {"AllFields": {"count": 1}})";
    }
    scene += "]}";
    // "~" sorts after "E", so with paths taken in name order this one is met after all the valid
    // ones.
    patch += R"(, "~Nobody": {"AllFields": {"count": 1}}}})";
    ASSERT_LT(patch.size(), kContentFileLimit);
    c.Write("scenes/Big.json", scene);
    patches.Write("scenes/Big.json", patch);
    ContentLibrary lib(c.dir);
    lib.SetOverrideDir(patches.dir);
    World w;
    w.SetContent(&lib);
    LogCapture log;
    EXPECT_FALSE(w.LoadSceneNow("Big"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find((patches.dir / "scenes/Big.json").string() + ": field 'fields.~Nobody': no entity at path '~Nobody'"),
              std::string::npos)
        << log.Lines()[0].text;
}

// Templates placed inside one another, or naming one another in their fields, are built and
// checked by recursion: a chain longer than 64 is refused, naming a template of it, instead
// of overflowing the stack (40,000 templates, each naming the next, did).
TEST(Content, TemplatesInsideOneAnotherPastTheLimitAreRefused) {
    const struct {
        const char* name;
        // Used as a printf format, so a link must hold exactly one %d.
        const char* link;  // what template i holds of template i + 1 (%d)
        int chain;
        const char* error;  // "" when the chain loads
    } cases[] = {
        {"placed inside one another, 40 deep", R"("children": [{"template": "T%d"}])", 40, ""},
        {"placed inside one another, 70 deep", R"("children": [{"template": "T%d"}])", 70,
         "entities inside one another more than 64 deep: refused"},
        {"each naming the next, 40", R"("scripts": [{"class": "AllFields", "fields": {"prefab": "T%d"}}])", 40, ""},
        {"each naming the next, 70", R"("scripts": [{"class": "AllFields", "fields": {"prefab": "T%d"}}])", 70,
         "templates naming templates more than 64 deep: refused"},
    };
    // The lengths of 40 and 70 lie on either side of the limit of 64 for both kinds of nesting, so
    // each kind is shown both to load and to be refused.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ContentDir c;
        for (int i = 0; i < k.chain; ++i) {
            char link[200] = "";
            // The last template gets no link and stays an empty entity: a chain of 40 runs from T0
            // to T39, and T39 names nothing. A link there would point to a missing file and give a
            // different error.
            if (i + 1 < k.chain) std::snprintf(link, sizeof link, k.link, i + 1);
            c.Write("templates/T" + std::to_string(i) + ".json",
                    R"({"template": "T)" + std::to_string(i) + R"(", "entity": {)" + link + "}}");
        }
        // The scene places T0 alone; the rest of the chain is reached only through the links.
        c.Write("scenes/Chain.json", R"({"scene": "Chain", "entities": [{"template": "T0"}]})");
        ContentLibrary lib(c.dir);
        const std::string error = lib.CheckScene("Chain");
        if (*k.error == 0) {
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_NE(error.find(k.error), std::string::npos) << error.substr(0, 400);
        // Only the start of the name is checked, so the test does not fix which template of the
        // chain the error names.
        EXPECT_NE(error.find("content/templates/T"), std::string::npos) << error.substr(0, 400);
    }
}

}  // namespace
}  // namespace draug::test
