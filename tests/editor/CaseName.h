#pragma once

#include <gtest/gtest.h>
#include <string>

// Names a parameterised test by its case's name field.
struct CaseName
{
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& test) const
    {
        return test.param.name;
    }
};
