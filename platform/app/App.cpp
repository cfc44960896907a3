/*
 * Turns command-line options into a run of the game and reports how that run ended. ParseOptions
 * fills an AppOptions, and RunApp uses it to choose a backend, find the folders, wire content,
 * stores, input and audio to one World, load the first scene and hand over to RunFrames. Two
 * process-wide factories, for the window backend and for the in-process player, have to be set
 * before RunApp needs them. RunApp returns 2 when set-up fails before the first frame, 1 when an
 * output of the run was lost, and 0 otherwise.
 */
#include "app/App.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <tuple>
#include <nlohmann/json.hpp>

#include "app/FrameTimeRecorder.h"
#include "app/InputScript.h"
#include "ads/AdsSystem.h"
#include "audio/Audio.h"
#include "content/Content.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "core/World.h"
#include "input/Input.h"
#include "io/DataFolder.h"
#include "io/FileIndex.h"
#include "io/TextFile.h"
#include "log/Log.h"
#include "store/SettingsStore.h"
#include "render/Sprite.h"
#include "ui/PlayerOptions.h"


namespace draug {
namespace fs = std::filesystem;

// A backend that does not override this gets the headless service; HeadlessBackend relies on it.
std::unique_ptr<AdsService> Backend::MakeAdsService(const std::string& gameId) { return MakeHeadlessAdsService(gameId); }

namespace {

// The function object is built on the first call, so a setter called while another file's globals
// are being initialised still finds it constructed. It stays empty until set, and MakeBackend
// tests for that.
std::function<std::unique_ptr<Backend>()>& WindowFactory() {
    static std::function<std::unique_ptr<Backend>()> f;
    return f;
}
InputDriverFactory& DriverFactory() {
    static InputDriverFactory f;
    return f;
}
// The fixed step makes a headless run independent of the machine's speed: 60 frames make about one
// second, however long they take. PumpEvents never reports a close, so such a run ends by
// --seconds, by the end of recorded frames or by the world asking to quit.
class HeadlessBackend : public Backend {
public:
    bool Init(World&, const AppOptions&, std::string&) override { return true; }
    float NextFrameDelta() override { return 1.0f / 60.0f; }
    bool PumpEvents(World&, InputRecorder*) override { return true; }
    void EndFrame(World&) override {}
    AudioDevice* Audio() override { return &audio_; }

private:
    HeadlessAudioDevice audio_;
};

// The option, the environment variable, then the game's own folder (io/DataFolder.h).
std::string FindDir(const std::string& option, const char* env, const char* argv0, const char* name) {
    if (!option.empty()) return option;
    // A variable set to the empty string counts as unset.
    if (const char* e = std::getenv(env); e && *e) return e;
    return GameFolder(name, argv0);
}

// A folder the player named (by the option, else the environment variable) must be one the
// game can read: otherwise every file of it would fail on its own, each under its content
// name, and none would say which folder was wrong.
bool NamedFolderReadable(const std::string& option, const char* flag, const char* env, std::string& error) {
    // `from` follows the folder's source, so the message names the flag or the variable, whichever
    // the player has to correct.
    std::string folder = option;
    std::string from = flag;
    if (folder.empty()) {
        const char* e = std::getenv(env);
        // Nothing was named, so there is nothing to check; the game's own folder is not tested
        // here.
        if (!e || !*e) return true;
        folder = e;
        from = env;
    }
    std::error_code ec;
    // On a directory, read permission allows listing it and execute permission allows opening what
    // is inside, so both are asked for. The error_code overload keeps a failing lookup from
    // throwing.
    if (fs::is_directory(folder, ec) && ::access(folder.c_str(), R_OK | X_OK) == 0) return true;
    error = from + ": '" + folder + "' is not a folder the game can read";
    return false;
}

// An output file's folder, found missing now rather than after a whole run whose output then
// goes nowhere.
bool FolderOfOutputExists(const std::string& option, const std::string& file, std::string& error) {
    // A bare name such as "out.json" has an empty parent and goes to the current folder, which is
    // accepted; "runs/out.json" has the parent "runs", which must exist.
    fs::path folder = fs::path(file).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return true;
    error = option + ": the folder '" + folder.string() + "' does not exist";
    return false;
}

}  // namespace

bool ReadGameSettings(const std::string& contentDir, GameSettings& settings, std::string& error) {
    // Starts from the defaults, so a field the file leaves out does not keep the caller's earlier
    // value. After a false return the settings may be partly filled: startScene is stored before
    // safeAreaInset is checked.
    settings = GameSettings{};
    fs::path file = fs::path(contentDir) / "game.json";
    // No settings: the defaults. One that is there but cannot be read is an error below.
    if (std::string probe; ReadTextFile(file, kContentFileLimit, probe) == ReadStatus::Missing) return true;
    const std::string shown = "content/game.json";
    nlohmann::json game;
    try {
        game = ReadContentJson(file, shown);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    // Well-formed JSON may still be an array or a number. On those, find() returns end(), so
    // without this test such a file would pass as one with no settings.
    if (!game.is_object()) {
        error = shown + ": expected an object, got " + JsonKindName(game);
        return false;
    }
    if (auto it = game.find("startScene"); it != game.end()) {
        if (!it->is_string()) {
            error = shown + ": field 'startScene': expected a scene name, got " + JsonKindName(*it);
            return false;
        }
        settings.startScene = it->get<std::string>();
    }
    if (auto it = game.find("safeAreaInset"); it != game.end()) {
        float x = 0, y = 0;
        // The order matters: the elements are indexed only once the value is known to be an array
        // of two. The ranges are written as negated tests so that a NaN, which fails both
        // comparisons, is refused too. [48, 20] is accepted and [201, 0] is not.
        if (!it->is_array() || it->size() != 2 || !JsonToFloat((*it)[0], x).empty() || !JsonToFloat((*it)[1], y).empty() ||
            !(x >= 0 && x <= 200) || !(y >= 0 && y <= 100)) {
            error = shown + ": field 'safeAreaInset': expected [x, y] in logical pixels, x from 0 to 200 and y from 0 to 100";
            return false;
        }
        settings.safeAreaInset = {x, y};
    }
    return true;
}

std::string HelpText() {
    // The defaults and limits quoted here are plain text: keep them in step with AppOptions,
    // kMaxWindowWidth and kMaxWindowHeight. The list of options must likewise follow ParseOptions.
    return R"(draugheim - a Viking side-scrolling action game

Usage: draugheim [options]

  --help              show this text and exit
  --version           print the version and exit
  --headless          run with no window and no audio device
  --scene NAME        start in scene NAME instead of the start menu
  --seconds N         stop after N seconds of game time (paused time counts as real time)
  --seed S            seed of the random generator (runs with equal seed and input match)
  --input FILE        play a timed input script (format: docs/INPUT_SCRIPTS.md)
  --record FILE       write this session's input, frame by frame, as an input script
  --dump              print every entity, its position, active flag and scripts as JSON at the end
  --dump-file FILE    write that JSON to FILE instead of standard output
  --dump-every T      also dump every T seconds (counted as --seconds counts); every dump is
                      then written on one line, the end-of-run dump last
  --data-dir DIR      keep the profile and the options in DIR (also DRAUGHEIM_DATA_DIR)
  --content DIR       read scenes and templates from DIR (also DRAUGHEIM_CONTENT_DIR)
  --override DIR      patch scenes and templates with DIR/scenes/NAME.json and
                      DIR/templates/NAME.json: script fields by entity path, added entities
                      (format: docs/ARCHITECTURE.md, "Content overrides")
  --assets DIR        read pictures, sounds and fonts from DIR (also DRAUGHEIM_ASSETS_DIR)
  --window WxH        window size in pixels (default 1280x720, at most 7680x4320)
  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)
  --screenshot FILE   write a PNG of the game's logical picture (720 pixels high, as wide as
                      the window's shape: 1280x720 at 16:9, 960x720 at 4:3, whatever the
                      window's own size) after --screenshot-at seconds, then quit
  --screenshot-at T   real seconds before the screenshot (default 1)
  --bot SKILL         an in-process player plays: beginner, average or good (with --seed)
  --bot-battles N     the player leaves the game after N battles

Environment:
  DRAUGHEIM_FRAME_TIMES=FILE  write every frame's CPU and wall time to FILE (profiling)
)";
}

std::string VersionText() { return std::string("draugheim ") + DRAUG_VERSION + "\n"; }

// Reads the words left to right, so a repeated option keeps its last value. It stops at the first
// bad one, leaving `o` filled up to there. --help and --version only set a flag and parsing goes
// on, so an unknown option after them is still an error.
bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word whatever it looks like and advances i, so the loop does not read it
        // again as an option: "--scene --dump" asks for a scene called "--dump".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        double d;
        if (a == "--help" || a == "-h") help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--dump") o.dump = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--input") { if (!value(o.inputFile)) return false; }
        else if (a == "--record") { if (!value(o.recordFile) || !FolderOfOutputExists(a, o.recordFile, error)) return false; }
        else if (a == "--dump-file") {
            if (!value(o.dumpFile) || !FolderOfOutputExists(a, o.dumpFile, error)) return false;
            // Naming a file is enough to ask for the dump; --dump-every implies it in the same
            // way.
            o.dump = true;
        }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--content") { if (!value(o.contentDir)) return false; }
        else if (a == "--override") { if (!value(o.overrideDir)) return false; }
        else if (a == "--assets") { if (!value(o.assetsDir)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot) || !FolderOfOutputExists(a, o.screenshot, error)) return false; }
        else if (a == "--bot") { if (!value(o.bot)) return false; }
        else if (a == "--bot-battles") {
            if (!value(v)) return false;
            int64_t n = 0;
            // The upper bound also keeps the cast to int below from losing digits.
            if (!ParseInt64(v, n) || n < 1 || n > 1000000) {
                error = "--bot-battles needs a whole number of battles from 1, got '" + v + "'";
                return false;
            }
            o.botBattles = static_cast<int>(n);
        }
        else if (a == "--seconds" || a == "--screenshot-at" || a == "--dump-every") {
            if (!value(v)) return false;
            // Zero is refused for --dump-every alone, because RunFrames and Dumps take dumpEvery >
            // 0 to mean that periodic dumps are on. "--seconds 0" is valid and stops after the
            // first frame, since RunFrames tests the limit once a frame is done.
            if (!ParseDouble(v, d) || d < 0 || (a == "--dump-every" && d == 0)) {
                error = a + " needs a number of seconds, got '" + v + "'";
                return false;
            }
            if (a == "--dump-every") {
                o.dumpEvery = d;
                o.dump = true;
            } else {
                (a == "--seconds" ? o.seconds : o.screenshotAt) = d;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseUint64(v, o.seed)) {
                error = "--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX) + ", got '" + v + "'";
                return false;
            }
            // Zero is a valid seed, so no value of `seed` itself could mean that none was given.
            o.seedGiven = true;
        } else if (a == "--window") {
            if (!value(v)) return false;
            size_t x = v.find('x');
            int64_t w = 0, h = 0;
            // Splits at the first 'x': "1280x720" gives 1280 and 720. The npos test has to come
            // first, as x + 1 would otherwise wrap to 0. The bounds are checked on 64-bit values,
            // before the casts to int.
            if (x == std::string::npos || !ParseInt64(std::string_view(v).substr(0, x), w) ||
                !ParseInt64(std::string_view(v).substr(x + 1), h) || w < 160 || h < 90 || w > kMaxWindowWidth ||
                h > kMaxWindowHeight) {
                error = "--window needs WIDTHxHEIGHT (160x90 to " + std::to_string(kMaxWindowWidth) + "x" +
                        std::to_string(kMaxWindowHeight) + "), got '" + v + "'";
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    // Checked after the loop, so the order of the two options makes no difference.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs the window: it cannot be taken with --headless";
        return false;
    }
    return true;
}

// Replaces a factory set earlier. MakeBackend looks it up when RunApp starts, so a later call has
// no effect on that run.
void SetWindowBackendFactory(std::function<std::unique_ptr<Backend>()> f) { WindowFactory() = std::move(f); }
void SetInputDriverFactory(InputDriverFactory f) { DriverFactory() = std::move(f); }

std::string FindContentDir(const AppOptions& o, const char* argv0) {
    return FindDir(o.contentDir, "DRAUGHEIM_CONTENT_DIR", argv0, "content");
}
std::string FindAssetsDir(const AppOptions& o, const char* argv0) {
    return FindDir(o.assetsDir, "DRAUGHEIM_ASSETS_DIR", argv0, "assets");
}
std::string FindDataDir(const AppOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* e = std::getenv("DRAUGHEIM_DATA_DIR"); e && *e) return e;
    // An empty path means no folder was found; the current directory is then the last resort.
    if (fs::path folder = GameDataFolder(); !folder.empty()) return folder.string();
    return ".";
}

// The content's bindings (input/actions.json); the built-in ones if it has none or they are
// broken, so the game stays playable.
static ActionMap LoadActionMap(const std::string& contentDir) {
    fs::path file = fs::path(contentDir) / "input" / "actions.json";
    ActionMap map;
    std::string error;
    // A map that Load failed on is dropped, whatever it holds by then; the fallback below returns
    // a fresh set of defaults.
    if (ActionMap::Load(file, map, error)) return map;
    // The second read only tells the two failures apart: a file that is there but cannot be used
    // is logged as an error, an absent one as a warning.
    if (std::string probe; ReadTextFile(file, kContentFileLimit, probe) != ReadStatus::Missing)
        Log::Error(error + "; playing with the built-in bindings");
    else Log::Warning(file.string() + " is missing; playing with the built-in bindings");
    return ActionMap::Defaults();
}

// The game's log goes through SDL's: stderr on the desktop, logcat on Android.
static void LogThroughSdl() {
    Log::SetSink([](LogLevel level, std::string_view text) {
        SDL_LogPriority p = level == LogLevel::Error ? SDL_LOG_PRIORITY_ERROR
                            : level == LogLevel::Warning ? SDL_LOG_PRIORITY_WARN
                                                         : SDL_LOG_PRIORITY_INFO;
        // A string_view need not end in a null, so its length is passed along. Going through
        // "%.*s" also keeps a percent sign in the message from being read as a format.
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, p, "%.*s", static_cast<int>(text.size()), text.data());
    });
}

// The backend the options ask for; null (and said on stderr) when this build has none.
static std::unique_ptr<Backend> MakeBackend(const AppOptions& options) {
    // Tested before the factory, so --headless works with or without a registered window backend.
    if (options.headless) return std::make_unique<HeadlessBackend>();
    if (WindowFactory()) return WindowFactory()();
    std::cerr << "draugheim: this build has no window backend; use --headless\n";
    return nullptr;
}

// The folders named by --content and --assets (or their variables) can be read; else false,
// said on stderr.
static bool NamedFoldersReadable(const AppOptions& options) {
    // Tuples of pointers let one loop check both folders without copying the options. The first
    // bad folder ends the check, so one message is printed even if both are wrong.
    for (auto [option, flag, env] : {std::tuple{&options.contentDir, "--content", "DRAUGHEIM_CONTENT_DIR"},
                                     std::tuple{&options.assetsDir, "--assets", "DRAUGHEIM_ASSETS_DIR"}}) {
        if (std::string error; !NamedFolderReadable(*option, flag, env, error)) {
            std::cerr << "draugheim: " << error << "\n";
            return false;
        }
    }
    return true;
}

// What feeds the run besides the backend, and what records it: the input script, the bot,
// the recording. False (said on stderr) when one cannot be had.
static bool OpenRunInputs(const AppOptions& options, InputScript& script, std::unique_ptr<InputDriver>& driver,
                          InputRecorder& recorder) {
    if (!options.inputFile.empty()) {
        std::string err;
        if (!script.Load(options.inputFile, err)) {
            std::cerr << "draugheim: " << err << "\n";
            return false;
        }
    }
    if (!options.bot.empty()) {
        // Preset for the case with no factory. A factory that returns null is expected to replace
        // it with its own reason, such as a bad SKILL.
        std::string err = "this build has no in-process player";
        if (DriverFactory()) driver = DriverFactory()(options, err);
        if (!driver) {
            std::cerr << "draugheim: --bot: " << err << "\n";
            return false;
        }
    }
    // Opened last because opening for writing empties the file: a bad script or --bot value then
    // leaves an existing recording untouched.
    if (!options.recordFile.empty() && !recorder.Open(options.recordFile)) {
        std::cerr << "draugheim: cannot write " << options.recordFile << "\n";
        return false;
    }
    return true;
}

namespace {

// Dumps go to the file or to standard output; with --dump-every each is one line.
class Dumps {
public:
    explicit Dumps(const AppOptions& options) : options_(options) {
        // A failed open is not reported here. The stream keeps its failed state, later writes do
        // nothing, and Finish reports it at the end.
        if (options.dump && !options.dumpFile.empty()) file_.open(options.dumpFile);
    }
    void Write(World& world) {
        std::ostream& to = options_.dumpFile.empty() ? std::cout : static_cast<std::ostream&>(file_);
        nlohmann::json out = {{"scene", world.ActiveSceneName()},
                              {"time", world.Time()},
                              {"realTime", world.RealTime()},
                              {"timeScale", world.TimeScale()},
                              {"frames", world.FrameCount()},
                              {"entities", DumpWorld(world)}};
        // dump() without an argument puts the whole document on one line, with line breaks inside
        // strings escaped, so periodic output can be read one line at a time. dump(1) spreads it
        // over indented lines.
        to << (options_.dumpEvery > 0 ? out.dump() : out.dump(1)) << "\n";
    }
    // The last dump, with --dump; false (said on stderr) when its file could not be written.
    bool Finish(World& world) {
        if (!options_.dump) return true;
        Write(world);
        if (options_.dumpFile.empty()) return true;
        // Closed before the test because buffered text may reach the disk only now, so a full disk
        // can first show here. An earlier write error is still held in the stream's state.
        file_.close();
        if (file_) return true;
        std::cerr << "draugheim: cannot write the dump to " << options_.dumpFile << "\n";
        return false;
    }

private:
    // A reference, so the options must outlive this object; RunApp's caller holds them for the
    // whole run.
    const AppOptions& options_;
    std::ofstream file_;
};

}  // namespace

// The frames, until the game quits, the run's seconds are over or its input script ends.
static void RunFrames(World& world, Backend& backend, const AppOptions& options, InputScript& script,
                      InputDriver* driver, InputRecorder& recorder, FrameTimeRecorder& frameTimes, Dumps& dumps) {
    double clock = 0;
    double nextDump = options.dumpEvery;
    int frameIndex = 0;
    const auto& recorded = script.FrameDeltas();
    while (!world.QuitRequested()) {
        frameTimes.BeginFrame();
        // Comes before the backend, the script and the driver, which then feed this frame's input
        // in that order ahead of world.Frame.
        world.GetInput().BeginFrame();
        // Recorded steps replace the backend's clock, so a replay advances by the same steps as
        // the recording. With three recorded frames, frames 0 to 2 use them and frame 3 onwards
        // uses 1/60; those extra frames happen only when --seconds keeps the run going.
        float dt = script.HasFrames() ? (frameIndex < static_cast<int>(recorded.size()) ? recorded[frameIndex] : 1.0f / 60.0f)
                                      : backend.NextFrameDelta();
        // The loop keeps turning while suspended, so events are still pumped and the game can
        // learn that it is back. This stands before the recorder's BeginFrame so that the
        // recording holds the zero step the world really gets.
        if (backend.Suspended()) dt = 0;
        // The frame line has to be written before the frame's events: on replay,
        // InputScript::Parse gives a command to the latest "frame" line above it.
        recorder.BeginFrame(dt);
        if (!backend.PumpEvents(world, recorder.IsOpen() ? &recorder : nullptr)) break;
        script.Apply(world, world.RealTime(), frameIndex);
        if (driver) driver->Feed(world);
        // Read before the frame, because the frame itself may pause or resume the game.
        float before = world.TimeScale();
        world.Frame(dt);
        backend.EndFrame(world);
        frameTimes.EndFrame(world.Time());
        // Running frames count game time and paused ones count real time, so a game left paused
        // still reaches --seconds and the next periodic dump.
        clock += before > 0 ? world.DeltaTime() : world.UnscaledDeltaTime();
        ++frameIndex;
        // The margin absorbs rounding in the summed steps: a clock at 1.9999999995 counts as 2.
        // Leaving before the periodic dump avoids writing the same moment twice, since Finish
        // writes the last state. With --seconds 2 --dump-every 1, the loop dumps at 1 and Finish
        // at 2.
        if (options.seconds >= 0 && clock + 1e-9 >= options.seconds) break;
        if (options.dumpEvery > 0 && clock + 1e-9 >= nextDump) {
            dumps.Write(world);
            // Advances from the planned time, not from the clock, so a late frame does not shift
            // the later dumps. At most one dump is written per frame, even if the interval is
            // shorter than a frame.
            nextDump += options.dumpEvery;
        }
        // An explicit --seconds outranks the end of the recording. A script with timed commands
        // alone does not end the run here.
        if (script.HasFrames() && options.seconds < 0 && frameIndex >= static_cast<int>(recorded.size())) break;
    }
}

int RunApp(const AppOptions& options, const char* argv0) {
    // Comes first so that the log calls below already go through SDL.
    LogThroughSdl();
    std::unique_ptr<Backend> backend = MakeBackend(options);
    if (!backend || !NamedFoldersReadable(options)) return 2;

    std::string contentDir = FindContentDir(options, argv0);
    std::string assetsDir = FindAssetsDir(options, argv0);
    // Declared before `content`, which is handed its address, and so destroyed after it. `content`
    // stands before `world` for the same reason.
    FileIndex index;
    // The run goes on without an index; only a warning is logged.
    if (std::string error; !index.Load(assetsDir, error)) Log::Warning("no index of content and assets: " + error);
    ContentLibrary content(contentDir);
    if (!options.overrideDir.empty()) {
        std::error_code ec;
        if (!fs::is_directory(options.overrideDir, ec)) {
            std::cerr << "draugheim: --override: " << options.overrideDir << " is not a folder\n";
            return 2;
        }
        // Set before the first scene is loaded, so the patches apply from the start.
        content.SetOverrideDir(options.overrideDir);
    }
    content.SetIndex(&index);
    World world;
    world.SetContent(&content);
    fs::path dataDir = FindDataDir(options);
    Log::Info("data: content from " + contentDir + ", assets from " + assetsDir + ", profile and options in " + dataDir.string());
    SettingsStore profile(dataDir / "profile.store");
    world.SetStore(&profile);
    SpriteLibrary::SetAssetsDir(assetsDir);
    // The player's options, beside the profile; the world's from here on, so the window
    // backend can read and switch fullscreen in Init.
    PlayerOptions playerOptions(dataDir / "options.store");
    playerOptions.UseIn(world);
    // Seeded before Init, the systems and the first scene, so that with --seed their random draws
    // start from the same state in each run.
    Random::Seed(options.seedGiven ? options.seed : static_cast<uint64_t>(SDL_GetTicks64()) ^ 0x9e3779b97f4a7c15ull);

    InputScript script;
    std::unique_ptr<InputDriver> driver;
    InputRecorder recorder;
    if (!OpenRunInputs(options, script, driver, recorder)) return 2;

    FrameTimeRecorder frameTimes;
    // Failing to open the profile costs the measurements, not the run, unlike --record, which
    // stops it.
    if (const char* f = std::getenv("DRAUGHEIM_FRAME_TIMES"); f && *f && !frameTimes.Open(f))
        Log::Warning(std::string("frame times: cannot write ") + f);

    std::string error;
    if (!backend->Init(world, options, error)) {
        std::cerr << "draugheim: " << error << "\n";
        return 2;
    }
    // Asked for after Init, once the backend has had its chance to open a device.
    world.SetAudio(backend->Audio());
    playerOptions.AttachAudio(backend->Audio());
    playerOptions.AttachInput(&world.GetInput(), LoadActionMap(contentDir));
    // This vector owns the systems; the world is given plain pointers to them.
    auto systems = MakeSystems(world);
    systems.push_back(std::make_unique<AdsSystem>(world, backend->MakeAdsService(ReadAdsGameId(contentDir))));
    for (auto& s : systems) world.AddSystem(s.get());

    GameSettings settings;
    // Read even when --scene names the scene, so a damaged game.json stops the run either way.
    if (std::string error; !ReadGameSettings(contentDir, settings, error)) {
        std::cerr << "draugheim: " << error << "\n";
        return 2;
    }
    world.SetSafeAreaInset(settings.safeAreaInset);
    // --scene wins over the content's startScene, which is "StartMenu" if game.json names none.
    std::string start = options.scene.empty() ? settings.startScene : options.scene;
    if (!world.LoadSceneNow(start)) return 2;

    // Created only once the scene has loaded, because it empties the dump file: a run that fails
    // during set-up keeps the previous dump.
    Dumps dumps(options);
    RunFrames(world, *backend, options, script, driver.get(), recorder, frameTimes, dumps);
    // Close returns true when no recording was opened, so runs without --record pass. Closing is
    // also where write errors held back by buffering come out.
    if (!recorder.Close()) {
        std::cerr << "draugheim: cannot write the recording to " << options.recordFile << "\n";
        return 1;
    }
    if (backend->OutputLost()) return 1;  // told in the log as it failed
    if (!dumps.Finish(world)) return 1;
    // Taken out while the systems are still alive: the vector was declared after the world, so it
    // is destroyed first.
    for (auto& s : systems) world.RemoveSystem(s.get());
    return 0;
}

}  // namespace draug
