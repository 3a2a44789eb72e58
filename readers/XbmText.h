#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

// How many data values an XBM picture holds, and how many its size needs.
struct CXbmValues
{
    std::int64_t held = 0;
    std::int64_t needed = 0;
};

// The text of an XBM picture of width x height as Qt's reader takes it
// whole: the data's values one to a line (the reader reads lines of a few
// hundred characters and loses what a longer one holds), and the values
// counted: the picture is whole when it holds as many as it needs (fewer:
// cut off; more: its size or its data is wrong). No result without the
// braces around the data or without a size.
std::optional<CXbmValues> XbmTextForReader(const QByteArray& text, std::int64_t width,
                                           std::int64_t height, QByteArray* pText);
