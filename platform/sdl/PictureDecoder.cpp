/*
 * Decodes a fixed list of pictures on one background thread, in list order, while callers collect
 * the finished surfaces. Results and flags pass between threads under one mutex, and each finished
 * picture wakes the waiters. Take waits for a named file and TakeNextDecoded only polls; both hand
 * the surface over to the caller, and the destructor frees what nobody took.
 */
#include "sdl/PictureDecoder.h"

#include <SDL_image.h>

#include "io/PictureHeader.h"
#include "io/SdlThreadData.h"
#include "io/TextFile.h"

namespace draug {
namespace {

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
// Grows a side to the next size that is not a power of two: 64 becomes 65, and 1 passes over 2 to
// reach 3.
int NoPowerOfTwo(int n) {
    while (PowerOfTwo(n)) ++n;
    return n;
}

}  // namespace

// Takes over the picture: it is either returned itself or freed after being copied, so the caller
// must go on with the result alone.
SDL_Surface* WithoutPowerOfTwoSides(SDL_Surface* picture) {
    if (!picture) return nullptr;
    const int w = NoPowerOfTwo(picture->w), h = NoPowerOfTwo(picture->h);
    if (w == picture->w && h == picture->h) return picture;
    SDL_Surface* wider = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!wider) return picture;  // drawn as it is, only readied a second time
    // The added column or row is not covered by the blit and stays transparent.
    SDL_FillRect(wider, nullptr, SDL_MapRGBA(wider->format, 0, 0, 0, 0));
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);  // copied as it is, alpha included
    SDL_BlitSurface(picture, nullptr, wider, nullptr);
    SDL_FreeSurface(picture);
    return wider;
}

PictureDecoder::PictureDecoder(std::vector<std::string> files) {
    for (std::string& f : files) pictures_.push_back({std::move(f)});
    // SDL_image readies its PNG decoder on first use; done here, the thread and a load on
    // the caller's thread never do it at once.
    IMG_Init(IMG_INIT_PNG);
    thread_ = std::thread([this] {
        FreeSdlThreadData freeOnExit;
        for (size_t i = 0; i < pictures_.size(); ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) return;
            }
            // A picture refused by its header is left to the drawing thread, which says why.
            const std::string& file = pictures_[i].file;
            // Decoding runs outside the lock, so callers can collect earlier pictures meanwhile.
            // The 1 makes IMG_Load_RW close the stream, even on failure.
            SDL_RWops* rw = PictureRefusal(file).empty() ? OpenForReading(file) : nullptr;
            SDL_Surface* surface = WithoutPowerOfTwoSides(rw ? IMG_Load_RW(rw, 1) : nullptr);
            std::lock_guard<std::mutex> lock(mutex_);
            pictures_[i].surface = surface;
            pictures_[i].decoded = true;
            decodedOne_.notify_all();
        }
    });
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // A decode in progress is finished first; once joined, the thread can no longer touch the
    // pictures, so they are freed without the lock.
    if (thread_.joinable()) thread_.join();
    for (Picture& p : pictures_)
        if (p.surface) SDL_FreeSurface(p.surface);
}

// Null means the file is not listed, was already taken, or could not be decoded. A file listed
// twice can be taken twice.
SDL_Surface* PictureDecoder::Take(const std::string& file) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (Picture& p : pictures_) {
        if (p.taken || p.file != file) continue;
        decodedOne_.wait(lock, [&p] { return p.decoded; });
        p.taken = true;
        SDL_Surface* s = p.surface;
        p.surface = nullptr;
        return s;
    }
    return nullptr;
}

SDL_Surface* PictureDecoder::TakeNextDecoded(std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (next_ < pictures_.size() && pictures_[next_].decoded && (pictures_[next_].taken || !pictures_[next_].surface)) ++next_;
    // Null here means either that the next picture is still being decoded or that the list is used
    // up.
    if (next_ >= pictures_.size() || !pictures_[next_].decoded) return nullptr;
    Picture& p = pictures_[next_++];
    p.taken = true;
    file = p.file;
    SDL_Surface* s = p.surface;
    p.surface = nullptr;
    return s;
}

bool PictureDecoder::Lists(const std::string& file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Picture& p : pictures_)
        if (p.file == file) return true;
    return false;
}

void PictureDecoder::WaitForAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    decodedOne_.wait(lock, [this] {
        for (const Picture& p : pictures_)
            if (!p.decoded) return false;
        return true;
    });
}

}  // namespace draug
