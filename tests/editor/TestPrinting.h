#pragma once

#include "tests/support/CaseName.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Texts in failure messages as texts, not as arrays of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* pStream)
{
    *pStream << '"' << text.toStdString() << '"';
}
