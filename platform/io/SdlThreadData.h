#pragma once
// SDL keeps data of each thread that calls it (its error text) and frees it only for threads
// SDL made itself: a thread of ours that may call SDL holds one of these for its whole life.
#include <SDL.h>

namespace draug {

struct FreeSdlThreadData {
    FreeSdlThreadData() = default;
    FreeSdlThreadData(const FreeSdlThreadData&) = delete;
    FreeSdlThreadData& operator=(const FreeSdlThreadData&) = delete;
    ~FreeSdlThreadData() { SDL_TLSCleanup(); }
};

}  // namespace draug
