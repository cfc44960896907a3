#pragma once
// A folder of the test's own, emptied: one per test and process, since ctest runs a suite's
// tests side by side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace draug::testing {

inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        (prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace draug::testing
