// The number reader for text from outside (the command line, input scripts, files): the whole
// text must be the number, finite and within the type; a value too small for the type reads
// as the nearest one it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/Numbers.h"

namespace draug::test {
namespace {

struct Case {
    const char* text;
    std::optional<double> asDouble;  // nullopt: refused
    std::optional<float> asFloat;
    std::optional<int64_t> asWhole;
};

// -0 and 0 alike; a refused read leaves the value it was given alone.
template <class T>
void Check(const char* what, bool ok, T got, std::optional<T> want) {
    SCOPED_TRACE(what);
    EXPECT_EQ(ok, want.has_value());
    if (want) {
        EXPECT_EQ(got, *want);
    } else {
        EXPECT_EQ(got, T{7}) << "changed although refused";
    }
}

TEST(Numbers, ReadTheWholeTextAsAFiniteNumberWithinItsType) {
    const Case cases[] = {
        {"5", 5.0, 5.0f, 5},
        {"+5", 5.0, 5.0f, 5},
        {"-5", -5.0, -5.0f, -5},
        {"+-5", {}, {}, {}},
        {"-+5", {}, {}, {}},
        {"++5", {}, {}, {}},
        {"+", {}, {}, {}},
        {"-", {}, {}, {}},
        {"", {}, {}, {}},
        {" 5", {}, {}, {}},
        {"5 ", {}, {}, {}},
        {"5x", {}, {}, {}},
        {"2.5", 2.5, 2.5f, {}},
        {"1e3", 1000.0, 1000.0f, {}},
        // Too small for a double: as good as 0. Too large: refused.
        {"1e-400", 0.0, 0.0f, {}},
        {"-1e-400", 0.0, 0.0f, {}},
        {"1e400", {}, {}, {}},
        {"-1e400", {}, {}, {}},
        {"nan", {}, {}, {}},
        {"NaN", {}, {}, {}},
        {"inf", {}, {}, {}},
        {"-inf", {}, {}, {}},
        {"infinity", {}, {}, {}},
        // The float's ends: its largest holds, past it only a double does; below its smallest
        // step it is 0.
        {"3.4028234663852886e38", 3.4028234663852886e38, 3.4028234663852886e38f, {}},
        {"3.5e38", 3.5e38, {}, {}},
        {"-3.5e38", -3.5e38, {}, {}},
        {"1.401298464324817e-45", 1.401298464324817e-45, 1.401298464324817e-45f, {}},
        {"1e-50", 1e-50, 0.0f, {}},
        // The whole numbers' ends.
        {"9223372036854775807", 9223372036854775807.0, 9223372036854775807.0f, INT64_MAX},
        {"9223372036854775808", 9223372036854775808.0, 9223372036854775808.0f, {}},
        {"-9223372036854775808", -9223372036854775808.0, -9223372036854775808.0f, INT64_MIN},
        {"-9223372036854775809", -9223372036854775809.0, -9223372036854775809.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        double d = 7;
        const bool readDouble = ParseDouble(c.text, d);
        Check("double", readDouble, d, c.asDouble);
        float f = 7;
        const bool readFloat = ParseFloat(c.text, f);
        Check("float", readFloat, f, c.asFloat);
        int64_t i = 7;
        const bool readWhole = ParseInt64(c.text, i);
        Check("whole", readWhole, i, c.asWhole);
    }
}

// No sign at all for the unsigned: "-1" would wrap round to the largest.
TEST(Numbers, TheUnsignedTakeNoSignAndStopAtTheirEnd) {
    const std::pair<const char*, std::optional<uint64_t>> cases[] = {
        {"0", 0u}, {"18446744073709551615", UINT64_MAX}, {"18446744073709551616", {}},
        {"-1", {}}, {"+1", {}}, {"-0", {}}, {"", {}}, {" 1", {}}, {"1 ", {}}, {"1.0", {}},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(std::string("'") + text + "'");
        uint64_t u = 7;
        const bool read = ParseUint64(text, u);
        Check("unsigned", read, u, want);
    }
}

}  // namespace
}  // namespace draug::test
