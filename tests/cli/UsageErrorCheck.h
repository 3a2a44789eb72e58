#pragma once

#include <gtest/gtest.h>
#include <string>

// Wrong usage as glyphora-cli tells it: the reason on the first line and, on
// the second and last, the hint where to read more; not the whole help.
inline constexpr const char* kUsageHintLine = "glyphora-cli: see glyphora-cli --help\n";

inline ::testing::AssertionResult IsShortUsageError(const std::string& err)
{
    const std::size_t firstEnd = err.find('\n');
    if (firstEnd == std::string::npos || firstEnd == 0)
    {
        return ::testing::AssertionFailure() << "no reason on the first line: " << err;
    }
    if (err.substr(firstEnd + 1) != kUsageHintLine)
    {
        return ::testing::AssertionFailure() << "not the reason and the hint: " << err;
    }
    return ::testing::AssertionSuccess();
}
