// Tests that need a program beside our own code (an independent reader or writer), a privilege (root,
// to mount a small disk) or a system part (a locale) skip where the machine lacks it; where every test
// must run (the ci and sanitize presets set TESSARO_REQUIRE_ALL_TESTS), they fail instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test_tools {

// A skip counts as a pass in CTest: CI could go green without running what it claims to test.
inline bool everyTestMustRun()
{
    const char* value = std::getenv("TESSARO_REQUIRE_ALL_TESTS");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace test_tools

// Skips with `reason` where a test may skip, fails with it where every test must run. For what the
// machine lacks; a limit of the platform itself (letter case on Windows) skips with GTEST_SKIP.
#define SKIP_OR_FAIL(reason)                                                    \
    do {                                                                        \
        if (test_tools::everyTestMustRun())                                     \
            FAIL() << (reason) << " (TESSARO_REQUIRE_ALL_TESTS: it must run)"; \
        else                                                                    \
            GTEST_SKIP() << (reason);                                           \
    } while (false)

// The build passes each tool's path as a string; an empty one means the tool is missing here.
#define SKIP_WITHOUT(tool)              \
    if (std::string_view(tool).empty()) \
    SKIP_OR_FAIL("needs " #tool ", which the build did not find")
