/*
 * Fills one process-wide table of SDL_mixer function pointers, from linked symbols or from a
 * library opened at run time, and gives every caller that same table.
 */
#include "sdl/SdlMixer.h"

#ifndef DRAUG_MIXER_LINKED
#include <dlfcn.h>
#endif

namespace draug {

const SdlMixer* SdlMixer::Get(std::string& error) {
    static std::string failure;
    // The lambda runs only on the first call, so a failed load is not tried again: later calls get
    // the same null and the reason kept in `failure`.
    static const SdlMixer* table = []() -> const SdlMixer* {
        static SdlMixer m;
#ifdef DRAUG_MIXER_LINKED
#define DRAUG_MIXER_LINK(f) m.f = &::f;
        DRAUG_MIXER_FUNCTIONS(DRAUG_MIXER_LINK)
#undef DRAUG_MIXER_LINK
#else
        void* lib = nullptr;
        for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer-2.0.so", "libSDL2_mixer.so"})
            if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!lib) {
            // This describes the latest failed dlopen, so the reason is the one for the last name
            // tried.
            const char* why = dlerror();
            failure = std::string("cannot load SDL_mixer: ") + (why ? why : "not found");
            return nullptr;
        }
        // The library stays loaded for the rest of the run: sounds may still be mixing on its
        // thread while the program ends.
#define DRAUG_MIXER_FIND(f)                                                   \
    m.f = reinterpret_cast<decltype(&::f)>(dlsym(lib, #f));                   \
    if (!m.f) {                                                               \
        failure = "SDL_mixer has no " #f;                                     \
        return nullptr;                                                       \
    }
        // One missing function gives up the whole table, so a non-null table has every pointer
        // set.
        DRAUG_MIXER_FUNCTIONS(DRAUG_MIXER_FIND)
#undef DRAUG_MIXER_FIND
#endif
        return &m;
    }();
    if (!table) error = failure;
    return table;
}

}  // namespace draug
