#include "run/NameOrder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(NameOrder, CountsRunsOfDigitsAsTheirNumbers)
{
    std::vector<std::string> names = {"frame10.bmp", "frame2.bmp", "frame002b.bmp", "frame1.bmp",
                                      "Frame3.bmp",  "frame.bmp",  "frame0.bmp"};
    std::ranges::sort(names, [](const std::string& a, const std::string& b)
                      { return IsNameBefore(a, b); });
    // Capitals before small letters and a full stop before a digit, by
    // their bytes; leading zeros do not make a number larger.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Frame3.bmp", "frame.bmp", "frame0.bmp", "frame1.bmp",
                                        "frame2.bmp", "frame002b.bmp", "frame10.bmp"}));
    EXPECT_FALSE(IsNameBefore("a", "a"));
    EXPECT_TRUE(IsNameBefore("a", "ab"));
    EXPECT_FALSE(IsNameBefore("ab", "a"));
    // UTF-8 by code point: é (C3 A9) after z.
    EXPECT_TRUE(IsNameBefore("z.png", "\xC3\xA9.png"));
}
