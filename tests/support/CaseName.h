#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

// A table row's name as GoogleTest takes it into a test's name: letters and
// digits kept, everything else an underscore.
struct CaseName
{
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& row) const
    {
        std::string name(std::string_view(row.param.name));
        for (char& c : name)
        {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    }
};
