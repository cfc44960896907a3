/*
 * Loads sprite sheets from JSON on demand, keeps them in one process-wide store, and gives sprites
 * cached access to their sheet and frame. Get and Check both go through Load, which remembers
 * successes and failures alike, so a file is read once until Clear empties the store.
 * Sprite::Sheet asks the library only when its cached pointer no longer fits the sheet name or the
 * store's generation, and CurrentFrame builds on that. The content loader checks sheet and frame
 * names through the same library before it adds a Sprite.
 */
#include "render/Sprite.h"

#include <filesystem>

#include "content/Content.h"
#include "content/JsonFields.h"
#include "core/Entity.h"
#include "io/DataFolder.h"
#include "io/JsonText.h"
#include "io/PictureHeader.h"
#include "io/TextFile.h"
#include "log/Log.h"

namespace draug {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct SheetStore {
    std::string assetsDir = GameFolder("assets");
    std::map<std::string, std::unique_ptr<SpriteSheet>> sheets;
    struct Failure {
        std::string error;
        bool logged = false;
    };
    // Keyed by sheet name; logged is kept apart from the error so that Check can meet a failure
    // quietly and a later Get still reports it once.
    std::map<std::string, Failure> failures;
    // Sheets dropped by Clear stay allocated (with their name emptied) so that a Sprite holding
    // a cached pointer sees the change instead of reading freed memory.
    std::vector<std::unique_ptr<SpriteSheet>> retired;
    uint64_t generation = 0;  // counts the Clears, so a cached pointer knows it is stale
};

SheetStore& Store() {
    static SheetStore s;
    return s;
}

// Refuses an empty name, either kind of slash, and ".." anywhere, even in "a..b", before the name
// becomes part of a path.
bool PlainName(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos && n.find("..") == std::string::npos;
}

SpriteFrame ReadFrame(const json& j, const std::string& path) {
    jf::Keys(j, {"x", "y", "w", "h", "pivot"}, path);
    SpriteFrame f;
    f.x = jf::Int(j, "x", path);
    f.y = jf::Int(j, "y", path);
    f.w = jf::Int(j, "w", path);
    f.h = jf::Int(j, "h", path);
    if (f.x < 0 || f.y < 0) jf::Fail(path, "x and y must not be negative");
    if (f.w <= 0 || f.h <= 0) jf::Fail(path, "w and h must be greater than 0");
    // The struct's own pivot is the fallback, so a frame without one stands on its bottom centre,
    // (0.5, 0).
    f.pivot = jf::Vec2Of(j, "pivot", path, f.pivot);
    return f;
}

// Reads and checks one sheet; throws FieldError (the field) or std::runtime_error (the file).
std::unique_ptr<SpriteSheet> ReadSheet(const std::string& name, const fs::path& file) {
    std::string text, why;
    switch (ReadTextFile(file, kContentFileLimit, text, &why)) {
        case ReadStatus::Ok: break;
        case ReadStatus::TooLarge: throw std::runtime_error("refused, " + LimitText(kContentFileLimit));
        case ReadStatus::Failed: throw std::runtime_error("cannot be read (" + why + ")");
        case ReadStatus::Missing: throw std::runtime_error("cannot be read (missing file?)");
    }
    json j;
    if (std::string error; !ParseJsonText(text, j, error, /*comments=*/false)) throw std::runtime_error(error);
    jf::Keys(j, {"image", "pixelsPerUnit", "frames", "animations"}, "");
    auto sheet = std::make_unique<SpriteSheet>();
    sheet->name = name;
    std::string image = jf::Str(j, "image", "");
    fs::path png = file.parent_path() / image;
    // With an empty image name, png would be the folder itself, so that case is reported as a
    // missing picture without looking at the disk.
    const std::string refused = image.empty() ? kNoPicture : PictureRefusal(png);
    if (refused == kNoPicture) jf::Fail("image", "no image file '" + png.string() + "'");
    if (!refused.empty()) jf::Fail("image", "'" + png.string() + "' refused: " + refused);
    sheet->imageFile = png.string();
    sheet->pixelsPerUnit = jf::Num(j, "pixelsPerUnit", "", 32.0f);
    // Negating the comparison refuses NaN as well as zero and negative numbers; fps below is
    // checked the same way.
    if (!(sheet->pixelsPerUnit > 0)) jf::Fail("pixelsPerUnit", "must be greater than 0");

    const json& frames = jf::Need(j, "frames", "");
    if (!frames.is_object()) jf::Fail("frames", "expected an object, got " + JsonKindName(frames));
    // Frames are read before animations because each animation's frame names are looked up in this
    // map.
    for (auto& [fname, fj] : frames.items()) sheet->frames[fname] = ReadFrame(fj, jf::Join("frames", fname));

    if (const json* anims = jf::Find(j, "animations")) {
        if (!anims->is_object()) jf::Fail("animations", "expected an object, got " + JsonKindName(*anims));
        for (auto& [aname, aj] : anims->items()) {
            std::string path = jf::Join("animations", aname);
            jf::Keys(aj, {"frames", "fps", "loop"}, path);
            SpriteAnimation a;
            const json& list = jf::Need(aj, "frames", path);
            // An empty list is refused here because FirstFrameOf takes the front of an animation's
            // frames without checking.
            if (!list.is_array() || list.empty()) jf::Fail(jf::Join(path, "frames"), "expected a list of one or more frame names");
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i].is_string()) jf::Fail(jf::Index(jf::Join(path, "frames"), i), "expected a frame name");
                std::string fr = list[i].get<std::string>();
                if (!sheet->frames.count(fr)) jf::Fail(jf::Index(jf::Join(path, "frames"), i), "no frame '" + fr + "' in the sheet");
                a.frames.push_back(fr);
            }
            a.fps = jf::Num(aj, "fps", path, 10.0f);
            if (!(a.fps > 0)) jf::Fail(jf::Join(path, "fps"), "must be greater than 0");
            a.loop = jf::Bool(aj, "loop", path, true);
            sheet->animations[aname] = std::move(a);
        }
    }
    return sheet;
}

fs::path SheetFile(const std::string& name) { return fs::path(Store().assetsDir) / "sprites" / (name + ".json"); }

// The sheet, or null with the reason in `error` (nothing logged).
SpriteSheet* Load(const std::string& name, std::string& error) {
    SheetStore& st = Store();
    if (auto it = st.sheets.find(name); it != st.sheets.end()) return it->second.get();
    // A known failure is answered without touching the disk, so a corrected file is noticed only
    // after Clear.
    if (auto it = st.failures.find(name); it != st.failures.end()) {
        error = it->second.error;
        return nullptr;
    }
    if (!PlainName(name)) {
        error = "sprite sheet name '" + name + "' is not a plain name";
    } else {
        fs::path file = SheetFile(name);
        try {
            auto sheet = ReadSheet(name, file);
            SpriteSheet* raw = sheet.get();
            // The map owns the sheet from here on. The raw pointer is taken beforehand because the
            // move empties the local one, and it stays valid as the map grows since only the
            // unique_ptr lives in the node.
            st.sheets[name] = std::move(sheet);
            return raw;
        } catch (const jf::FieldError& e) {
            error = file.string() + ": " + e.text;
        } catch (const std::exception& e) {
            error = file.string() + ": " + e.what();
        }
    }
    st.failures[name] = {error, false};
    return nullptr;
}

// Picks the frame for a sprite that names none: the first of "idle", else of the first animation
// by name, else the first frame by name. With only "run" and "attack" animations, "attack"
// supplies it, as std::map is sorted. The result refers into the sheet, or to a static empty
// string when the sheet has no frames.
const std::string& FirstFrameOf(const SpriteSheet& s) {
    static const std::string none;
    if (auto* idle = s.Animation("idle")) return idle->frames.front();
    if (!s.animations.empty()) return s.animations.begin()->second.frames.front();
    if (!s.frames.empty()) return s.frames.begin()->first;
    return none;
}

// ---- content: "sprite"

void LoadSprite(Entity& e, const json& j, LoadContext& ctx) {
    try {
        jf::Keys(j, {"sheet", "frame", "sortingLayer", "order", "tint", "flipX", "visible", "offset"}, "");
        std::string sheet = jf::Str(j, "sheet", "");
        std::string problem = SpriteLibrary::Check(sheet);
        if (!problem.empty()) jf::Fail("sheet", problem);
        std::string frame;
        if (jf::Find(j, "frame")) {
            frame = jf::Str(j, "frame", "");
            problem = SpriteLibrary::Check(sheet, frame);
            if (!problem.empty()) jf::Fail("frame", problem);
        } else {
            // The check above has already loaded the sheet, so Get finds it in the store and the
            // pointer is not null.
            frame = FirstFrameOf(*SpriteLibrary::Get(sheet));
        }
        SortingLayer layer = SortingLayer::Default;
        std::string layerName = jf::Str(j, "sortingLayer", "", std::string("Default"));
        if (!SortingLayerFromName(layerName, layer))
            jf::Fail("sortingLayer", "expected Background, Far, Default, Characters, Foreground or Effects, got '" + layerName + "'");
        // A bad sheet, frame or layer name throws before this point, so no Sprite is added for it.
        auto* s = e.AddComponent<Sprite>();
        s->sheet = sheet;
        s->frame = frame;
        s->sortingLayer = layer;
        s->order = jf::Int(j, "order", "", 0);
        s->tint = jf::ColorOf(j, "tint", "", Color::White());
        s->flipX = jf::Bool(j, "flipX", "", false);
        s->visible = jf::Bool(j, "visible", "", true);
        s->offset = jf::Vec2Of(j, "offset", "", Vec2{});
    } catch (const jf::FieldError& err) {
        ctx.Fail(&e, "sprite " + err.text);
    }
}

// Writes a subset of the fields: sortingLayer, order and offset are left out of the dump.
void DumpSprite(const Entity& e, json& out) {
    auto* s = e.GetComponent<Sprite>();
    if (!s) return;
    out["sprite"] = {{"sheet", s->sheet},
                     {"frame", s->frame},
                     {"tint", {s->tint.r, s->tint.g, s->tint.b, s->tint.a}},
                     {"flipX", s->flipX},
                     {"visible", s->visible}};
}

const bool kSpritePart = [] {
    RegisterPart("sprite", LoadSprite);
    RegisterDumper(DumpSprite);
    return true;
}();

// Indexed by SortingLayer's values, so the order must match the enum. The two conversion functions
// also hard-code the count of six, which has to change with this list.
constexpr const char* kLayerNames[] = {"Background", "Far", "Default", "Characters", "Foreground", "Effects"};

}  // namespace

// ------------------------------------------------------------------ SpriteLibrary

void SpriteLibrary::SetAssetsDir(const std::string& dir) {
    // Setting the same folder again keeps the loaded sheets. For a new one the store is cleared,
    // since sheets and failures are keyed by name alone and would otherwise answer for the old
    // folder.
    if (dir == Store().assetsDir) return;
    Clear();
    Store().assetsDir = dir;
}

const std::string& SpriteLibrary::AssetsDir() { return Store().assetsDir; }

SpriteSheet* SpriteLibrary::Get(const std::string& name) {
    std::string error;
    if (SpriteSheet* s = Load(name, error)) return s;
    // Load has just left an entry under this name, so this finds it rather than creating one.
    auto& failure = Store().failures[name];
    if (!failure.logged) {
        failure.logged = true;
        Log::Error("sprite sheet '" + name + "' not loaded: " + error);
    }
    return nullptr;
}

std::string SpriteLibrary::Check(const std::string& sheet, const std::string& frame) {
    std::string error;
    SpriteSheet* s = Load(sheet, error);
    if (!s) return "no sprite sheet '" + sheet + "' (" + error + ")";
    if (!frame.empty() && !s->Frame(frame)) return "sprite sheet '" + sheet + "' has no frame '" + frame + "'";
    return "";
}

// Moving the unique_ptrs leaves every sheet at its address, so pointers held elsewhere still point
// at a sheet. Forgetting the failures lets their files be tried again, and the new generation
// makes each Sprite look its sheet up afresh.
void SpriteLibrary::Clear() {
    SheetStore& st = Store();
    for (auto& [name, sheet] : st.sheets) {
        sheet->name.clear();
        st.retired.push_back(std::move(sheet));
    }
    st.sheets.clear();
    st.failures.clear();
    ++st.generation;
}

// ------------------------------------------------------------------ sorting layers

bool SortingLayerFromName(const std::string& n, SortingLayer& out) {
    // On an unknown name, out keeps the value the caller gave it.
    for (int i = 0; i < 6; ++i)
        if (n == kLayerNames[i]) {
            out = static_cast<SortingLayer>(i);
            return true;
        }
    return false;
}

const char* SortingLayerName(SortingLayer l) {
    int i = static_cast<int>(l);
    return i >= 0 && i < 6 ? kLayerNames[i] : "Default";
}

// ------------------------------------------------------------------ Sprite

SpriteSheet* Sprite::Sheet() const {
    if (sheet.empty()) return nullptr;
    uint64_t generation = Store().generation;
    // All three must hold: after one Clear the store's generation goes from 0 to 1, so a pointer
    // cached at 0 is dropped even though the name still matches. A null result is not treated as
    // cached; the library is asked again and answers from its failure record.
    if (cached_ && cachedGeneration_ == generation && cachedName_ == sheet) return cached_;
    cached_ = SpriteLibrary::Get(sheet);
    cachedName_ = sheet;
    cachedGeneration_ = generation;
    return cached_;
}

const SpriteFrame* Sprite::CurrentFrame() const {
    SpriteSheet* s = nullptr;
    return CurrentFrame(s);
}

const SpriteFrame* Sprite::CurrentFrame(SpriteSheet*& sheetOut) const {
    SpriteSheet* s = Sheet();
    sheetOut = nullptr;
    if (!s) return nullptr;
    // Comparing sheet addresses is enough to notice a reload: cleared sheets stay allocated, so a
    // new sheet cannot reuse an old one's address. A frame that was not found is searched for
    // again on each call.
    if (!(cachedFrame_ && cachedFrameSheet_ == s && cachedFrameName_ == frame)) {
        cachedFrame_ = s->Frame(frame);
        cachedFrameSheet_ = s;
        cachedFrameName_ = frame;
    }
    if (cachedFrame_) sheetOut = s;
    return cachedFrame_;
}

}  // namespace draug
