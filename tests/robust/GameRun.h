#pragma once
// Runs of the real game for the robustness tests: a throwaway folder, and the executable run
// on a copy of the game's content with some files replaced.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace draug::test {
namespace fs = std::filesystem;

struct TempDir {
    fs::path dir;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "draug-robust-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

inline std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct GameRun {
    int status = -1;  // the raw wait status
    std::string err;
    bool Exited() const { return WIFEXITED(status); }
    int Code() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Runs the game with `args`; "$DIR" in them is the case's folder. The game's content is a
// copy of the real one under $DIR/content, with `files` (paths under it) written over it.
// `prepare` runs once the copy is made, for what text files cannot say (pipes, folders).
// Headless unless `window`: then in SDL's dummy window, with its dummy sound device.
inline GameRun RunGame(const TempDir& tmp, const std::map<std::string, std::string>& files, const std::string& input,
            std::string args, const std::function<void()>& prepare = {}, bool window = false) {
    fs::copy(DRAUG_GAME_CONTENT_DIR, tmp.dir / "content", fs::copy_options::recursive);
    for (const auto& [path, text] : files) std::ofstream(tmp.dir / "content" / path, std::ios::binary) << text;
    if (!input.empty()) std::ofstream(tmp.dir / "case.input", std::ios::binary) << input;
    if (prepare) prepare();
    for (size_t at; (at = args.find("$DIR")) != std::string::npos;) args.replace(at, 4, tmp.dir.string());
    std::string cmd = std::string(window ? "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " : "") + "timeout -s KILL 60 '" + std::string(DRAUG_TEST_GAME_EXE) + "'" + (window ? "" : " --headless") + " --content '" +
                      (tmp.dir / "content").string() + "' --data-dir '" + tmp.dir.string() + "' " + args +
                      " >/dev/null 2>'" + (tmp.dir / "err.txt").string() + "'";
    GameRun r;
    r.status = std::system(cmd.c_str());
    r.err = ReadAll(tmp.dir / "err.txt");
    return r;
}

}  // namespace draug::test
