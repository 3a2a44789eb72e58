#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Names a parameterised test by its case's name field.
struct CaseName
{
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& test) const
    {
        return test.param.name;
    }
};

// Texts in failure messages as texts, not as arrays of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* pStream)
{
    *pStream << '"' << text.toStdString() << '"';
}
