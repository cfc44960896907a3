#pragma once
// The executable's shell: options, the backend (SDL window or headless), the main loop and
// the end-of-run dump. The game itself adds nothing here but its scripts and content.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Registry.h"

namespace draug {

class World;
class AudioDevice;
class InputRecorder;
class System;
class AdsService;

struct AppOptions {
    bool version = false;       // --version: print GameVersion() and exit
    bool headless = false;
    std::string scene;          // start here instead of the content's start scene
    double seconds = -1;        // stop after this much game time (< 0: run until quit)
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string inputFile;      // --input
    std::string recordFile;     // --record
    bool dump = false;
    std::string dumpFile;
    double dumpEvery = -1;      // > 0: a dump every this much game time too, one per line
    std::string dataDir;        // where the profile and the options are kept
    std::string contentDir;
    std::string overrideDir;    // patches applied to the content's scenes and templates
    std::string assetsDir;
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string screenshot;     // write a PNG of the window ...
    double screenshotAt = 1.0;  // ... after this many seconds of real time, then quit
    std::vector<std::string> uiPresses;
    std::string bot;            // --bot SKILL: an in-process player plays
    int botBattles = -1;        // --bot-battles N: it leaves the game after N battles (< 0: never)
};

// "draugheim 0.1": the name and the build's version (the project's version in CMake).
std::string VersionText();

// Parses argv. Returns false with an error message on a bad option; sets help for --help.
bool ParseOptions(int argc, char** argv, AppOptions& out, std::string& error, bool& help);
std::string HelpText();

// The largest window --window asks for: an 8K screen. Beyond it the buffers alone take
// gigabytes, and no phone or desktop screen shows more.
constexpr int kMaxWindowWidth = 7680;
constexpr int kMaxWindowHeight = 4320;

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Init(World& world, const AppOptions& options, std::string& error) = 0;
    // Real seconds since the previous frame.
    virtual float NextFrameDelta() = 0;
    // Feeds pending events into the world's input (and the recorder); false once the player
    // has closed the game.
    virtual bool PumpEvents(World& world, InputRecorder* recorder) = 0;
    virtual void EndFrame(World& world) = 0;
    virtual AudioDevice* Audio() = 0;
    // The advertising service of this backend (the headless one answers at once, as
    // DRAUGHEIM_ADS asks). The app hands it to the world's AdsSystem.
    virtual std::unique_ptr<AdsService> MakeAdsService(const std::string& gameId);
    // True while the game should stand still (window in the background).
    virtual bool Suspended() const { return false; }
    // An output the player asked for (a screenshot) that could not be written: the run then
    // ends with a failure, as a dump that could not be written does.
    virtual bool OutputLost() const { return false; }
};

// An in-process player: before every frame, after the backend's and the input script's
// events, it feeds the world's input as a person at the controls would. It reads the world
// between frames and must not change it; it may end the run (World::Quit). The game
// registers the one --bot starts; the factory returns null with an error for a bad SKILL.
class InputDriver {
public:
    virtual ~InputDriver() = default;
    virtual void Feed(World& world) = 0;
};
using InputDriverFactory = std::function<std::unique_ptr<InputDriver>(const AppOptions&, std::string& error)>;
void SetInputDriverFactory(InputDriverFactory factory);

// The SDL backend registers itself here; without it only --headless runs.
void SetWindowBackendFactory(std::function<std::unique_ptr<Backend>()> factory);

// Where things are: the option, then the environment, then the game's own folder found from the
// executable's (beside it, installed under ../share/draugheim, or the build tree it was built
// in: io/DataFolder.h). The data folder: the option, the environment, then SDL's pref path.
std::string FindContentDir(const AppOptions& o, const char* argv0);
std::string FindAssetsDir(const AppOptions& o, const char* argv0);
std::string FindDataDir(const AppOptions& o);

// content/game.json: "startScene" (the scene to start in, "StartMenu" if it names none) and
// "safeAreaInset" ([x, y] logical pixels kept clear at the sides and at top and bottom on
// screens wider than 16:9). False with the error (naming the file and the field) if the file
// is damaged.
struct GameSettings {
    std::string startScene = "StartMenu";
    Vec2 safeAreaInset{0, 0};
};
bool ReadGameSettings(const std::string& contentDir, GameSettings& settings, std::string& error);

int RunApp(const AppOptions& options, const char* argv0);

}  // namespace draug
