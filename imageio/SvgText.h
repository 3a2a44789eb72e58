#pragma once

#include "imageio/PictureReader.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The XML text of an SVG picture: the bytes themselves, or a gzip-compressed
// one (SVGZ) inflated, at most kMaxDecodeBytes of it (more is refused as too
// large, a damaged stream as not a picture).
bool SvgPlainText(const QByteArray& bytes, QByteArray* pText, CPictureProblem* pProblem);

// The first reference an SVG text makes to something outside itself: an
// href (an image, a use; a link, a, is never followed) that names neither a
// part of the file ("#id") nor inline data ("data:"), or a style sheet's
// processing instruction. Qt's renderer would read such a file, or a share
// on the network, while the picture is drawn.
std::optional<QString> SvgOutsideReference(const QByteArray& text);
