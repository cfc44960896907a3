#pragma once
// A pass over thousands of objects that lie all over the heap waits on memory, not on work:
// asking for an object a few places ahead while this one is handled hides most of that wait.
#include <cstddef>

namespace draug {

// How many places ahead the engine's per-object passes ask for the next object.
inline constexpr size_t kPrefetchAhead = 8;

// Asks for the first `lines` cache lines of the object at p (a hint; no effect on a null p).
inline void Prefetch(const void* p, int lines = 1) {
    if (!p) return;
    const char* c = static_cast<const char*>(p);
    for (int i = 0; i < lines; ++i) __builtin_prefetch(c + 64 * i);
}

}  // namespace draug
