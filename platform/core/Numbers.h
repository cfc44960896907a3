#pragma once
// Numbers read from text that comes from outside: the command line, input scripts, files.
// The whole text must be the number, and it must be finite and fit the type it is read
// into. Unlike std::stof and friends these never throw (stof throws on 1e40 and on 1e-40)
// and they refuse "nan" and "inf", which would hang a timed loop or poison a position.
// A value too small for the type (1e-40 as a float) becomes the nearest one it holds.
#include <cstdint>
#include <string_view>

namespace draug {

bool ParseDouble(std::string_view text, double& out);
bool ParseFloat(std::string_view text, float& out);
bool ParseInt64(std::string_view text, int64_t& out);
// No sign at all: "-1" is refused rather than wrapped round.
bool ParseUint64(std::string_view text, uint64_t& out);
// a + b, stopped at the ends of the int range instead of wrapping round (money, scores).
int SaturatedAdd(int a, int64_t b);

// A double that a float holds (finite, within the float range), converted; else false.
bool ToFloat(double value, float& out);

}  // namespace draug
