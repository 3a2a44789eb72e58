#pragma once

#include <QByteArray>
#include <cstdint>

// The text of an XBM picture of width x height as Qt's reader takes it
// whole: the data's values one to a line (the reader reads lines of a few
// hundred characters and loses what a longer one holds). False when the
// data is cut off: fewer values than the picture needs, or no closing brace.
bool XbmTextForReader(const QByteArray& text, std::int64_t width, std::int64_t height,
                      QByteArray* pText);
