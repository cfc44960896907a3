#pragma once
// Decodes picture files into SDL surfaces on a thread of its own, in the order given, from the
// moment it is made. It needs no renderer, so it can start before the window opens; what it
// has decoded is taken by file (waiting for that one if need be) or one at a time as it is done.
#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace draug {

// The picture itself when no side of it is a power of two long; otherwise it is freed and a
// copy returned with a transparent column or row added where one is (a side of 4 pixels
// becomes 5, of 1 or 2 becomes 3), in RGBA. Null stays null.
SDL_Surface* WithoutPowerOfTwoSides(SDL_Surface* picture);

class PictureDecoder {
public:
    explicit PictureDecoder(std::vector<std::string> files);
    ~PictureDecoder();  // stops after the picture in hand; frees what was not taken
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The decoded picture of `file`, the caller's from now on, once it is decoded; null when the
    // file was not given, was taken already or could not be decoded.
    SDL_Surface* Take(const std::string& file);
    // A picture decoded and not yet taken, in the order given, without waiting; null when the
    // next one is not done yet or none is left.
    SDL_Surface* TakeNextDecoded(std::string& file);
    bool Lists(const std::string& file) const;
    void WaitForAll();

private:
    struct Picture {
        std::string file;
        SDL_Surface* surface = nullptr;
        bool decoded = false, taken = false;
    };
    mutable std::mutex mutex_;
    std::condition_variable decodedOne_;
    std::vector<Picture> pictures_;  // fixed once the thread runs
    size_t next_ = 0;                // pictures before this one are taken or failed
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace draug
