#pragma once

#include "readers/PictureReader.h"

#include <QByteArray>
#include <cstdint>

// The XML text of an SVG picture: the bytes themselves, or a gzip-compressed
// one (SVGZ) inflated, at most kMaxDecodeBytes of it (more is refused as too
// large, a damaged stream as not a picture).
bool SvgPlainText(const QByteArray& bytes, QByteArray* pText, CPictureProblem* pProblem);

// Whether an SVG text is drawn from itself alone, read as the renderer reads
// it (namespaces off: an attribute href under any prefix, or none, counts).
// Refused (EPictureRefusal::NotInThisBuild, the detail naming it) when it
// refers to anything outside itself: an image whose href does not start
// with "data", another element's href that names no part of the file
// ("#id"; a link, a, is never followed), a style sheet's processing
// instruction; Qt's renderer would read such a file, or a share on the
// network, while the picture is drawn. An SVG picture in an image's inline
// data is checked the same way. A text that is no well-formed XML is
// refused as not a picture. *pDecodeBytes is set to what the inline images
// need decoded (4 bytes a pixel), all of them together; beyond
// kMaxDecodeBytes the file is refused as too large.
bool CheckSvgText(const QByteArray& text, std::int64_t* pDecodeBytes, CPictureProblem* pProblem);
