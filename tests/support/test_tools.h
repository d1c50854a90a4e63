// Tests that call a program beside our own code (an independent reader or writer) skip when the
// build found no such program, instead of failing on a command that cannot run.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

// The build passes each tool's path as a string; an empty one means the tool is missing here.
#define SKIP_WITHOUT(tool)                \
    if (std::string_view(tool).empty())   \
    GTEST_SKIP() << "needs " #tool ", which the build did not find"
