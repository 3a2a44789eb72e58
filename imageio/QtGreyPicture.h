#pragma once

#include "imageio/PictureReader.h"

class QImage;

// A decoded Qt image (any of its formats) as a grey picture with alpha, by
// the luminance rule of picture/GreyPicture.h; an image without transparency,
// or whose every pixel is opaque, gets no alpha. False with *pProblem set
// for a null image or one beyond the size limits of imageio/PictureReader.h.
// For the window's pasted pictures and for the readers.
bool GreyPictureFromImage(const QImage& image, CGreyPicture* pPicture,
                          CPictureProblem* pProblem = nullptr);

// Whether a picture of that size stays within the limits of the readers.
bool IsWithinPictureLimits(std::int64_t width, std::int64_t height);
