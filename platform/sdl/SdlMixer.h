#pragma once
// SDL_mixer, reached through a table of its functions that is filled when the sound output
// first opens, after the first picture. On the desktop the library is loaded then
// (dlopen): it pulls in a decoder library for every sound format it knows and theirs in
// turn, some forty shared libraries that the dynamic loader would otherwise resolve before
// the window can open. Where the build links it (Android, DRAUG_MIXER_LINKED) the table
// holds the linked functions.
#include <SDL_mixer.h>

#include <string>

namespace draug {

#define DRAUG_MIXER_FUNCTIONS(X)                                                                                  \
    X(Mix_Init) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_LoadWAV_RW) X(Mix_FreeChunk)     \
    X(Mix_PlayChannelTimed) X(Mix_HaltChannel) X(Mix_Playing) X(Mix_Volume) X(Mix_Pause) X(Mix_Resume)             \
    X(Mix_LoadMUS_RW) X(Mix_FreeMusic) X(Mix_PlayMusic) X(Mix_HaltMusic) X(Mix_PlayingMusic) X(Mix_VolumeMusic)     \
    X(Mix_PauseMusic) X(Mix_ResumeMusic)

struct SdlMixer {
#define DRAUG_MIXER_MEMBER(f) decltype(&::f) f = nullptr;
    DRAUG_MIXER_FUNCTIONS(DRAUG_MIXER_MEMBER)
#undef DRAUG_MIXER_MEMBER

    // The table, loaded on the first call; null (the reason in `error`) when the library or
    // one of its functions cannot be found.
    static const SdlMixer* Get(std::string& error);
};

}  // namespace draug
