#pragma once

#include "readers/PictureReader.h"

#include <vector>

class QImage;
class QRect;

// A decoded Qt image (any of its formats) as a grey picture with alpha, by
// the luminance rule of tone/GreyPicture.h; an image without transparency,
// or whose every pixel is opaque, gets no alpha. False with *pProblem set
// for a null image or one beyond the size limits of readers/PictureReader.h.
// For the window's pasted pictures and for the readers.
bool GreyPictureFromImage(const QImage& image, CGreyPicture* pPicture,
                          CPictureProblem* pProblem = nullptr);

// *pPicture, made from an earlier image of the same size, brought up to
// image where it may differ from that one: within rect (an animation's frame
// changes the rectangles of this frame and the one before only). The pixels
// outside rect are kept as they are; an alpha is added when the rectangle
// holds transparency.
void UpdateGreyPicture(const QImage& image, const QRect& rect, CGreyPicture* pPicture);

// The grey picture of the image's pixels at the given columns and rows
// (each within the image), column by column of each row: a picture of
// columns x rows pixels, with alpha when the image has it.
CGreyPicture PickedGreyPicture(const QImage& image, const std::vector<std::int32_t>& columns,
                               const std::vector<std::int32_t>& rows);

// A copy of the image that fits into side x side pixels, smoothly scaled,
// as a thumbnail (never larger than the image).
CPictureThumbnail ThumbnailOf(const QImage& image, std::int32_t side);

// Whether a picture of that size stays within the limits of the readers.
bool IsWithinPictureLimits(std::int64_t width, std::int64_t height);
