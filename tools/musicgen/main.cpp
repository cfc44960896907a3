// musicgen: renders the songs of a music description file as seamless loops, Ogg Vorbis.
//
//   musicgen MUSIC.json OUT_DIR
//
// The file is {"instruments": {...shared...}, "songs": {"<name>": SONG, ...}}; each song becomes
// OUT_DIR/<name>.ogg (mono, 44.1 kHz) at the Vorbis quality of "encoding": {"quality": Q}
// (-0.1 to 1, by default 0.4). See tools/README.md for the song format.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "Ogg.h"
#include "Recipe.h"
#include "Sequencer.h"
#include "Wav.h"

int main(int argc, char** argv) {
    using namespace draug::synth;
    if (argc != 3) {
        std::fprintf(stderr, "usage: musicgen MUSIC.json OUT_DIR\n");
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    try {
        const std::string path = argv[1], outDir = argv[2];
        const nlohmann::json doc = LoadJsonFile(path);
        if (!doc.contains("songs")) throw std::runtime_error(path + ": needs a 'songs' object");
        const nlohmann::json shared = doc.value("instruments", nlohmann::json::object());
        std::filesystem::create_directories(outDir);
        const nlohmann::json encoding = doc.value("encoding", nlohmann::json::object());
        if (!encoding.is_object()) throw std::runtime_error(path + ": 'encoding' must be an object");
        const nlohmann::json q = encoding.value("quality", nlohmann::json(0.4));
        if (!q.is_number() || q.get<double>() < -0.1 || q.get<double>() > 1)
            throw std::runtime_error(path + ": encoding.quality must be a number from -0.1 to 1");
        const float quality = q.get<float>();
        for (auto it = doc["songs"].begin(); it != doc["songs"].end(); ++it) {
            const Song song = SongFromJson(it.value(), shared, path + ": songs." + it.key());
            const std::vector<float> loop = RenderLoop(song);
            WriteOggVorbis(outDir + "/" + it.key() + ".ogg", loop, 1, kSampleRate, quality);
            std::printf("musicgen: %s: %d bars at %.0f bpm, %.2f s\n", it.key().c_str(), song.Bars(), song.bpm,
                        song.Seconds());
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("musicgen: done (%.0f ms)\n", ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "musicgen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
