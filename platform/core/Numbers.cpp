#include "core/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace draug {
namespace {

// from_chars takes no '+'; people writing scripts by hand do.
std::string_view DropPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

}  // namespace

bool ParseDouble(std::string_view text, double& out) {
    text = DropPlus(text);
    if (text.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone then; strtod tells too large (refused) from too
        // small (as good as 0). The syntax is already known to be a plain number.
        const std::string copy(text);
        value = std::strtod(copy.c_str(), nullptr);
        if (std::fabs(value) > 1) return false;
    } else if (ec != std::errc{}) {
        return false;
    }
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

int SaturatedAdd(int a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // b beyond ±2^62 could overflow the sum itself; it is past the range either way.
    if (b > hi - lo) return static_cast<int>(hi);
    if (b < lo - hi) return static_cast<int>(lo);
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, lo, hi));
}

bool ToFloat(double value, float& out) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    double d = 0;
    return ParseDouble(text, d) && ToFloat(d, out);
}

bool ParseInt64(std::string_view text, int64_t& out) { return ParseWhole(DropPlus(text), out); }

bool ParseUint64(std::string_view text, uint64_t& out) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) return false;
    return ParseWhole(text, out);
}

}  // namespace draug
