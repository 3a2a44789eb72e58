#pragma once

#include "tone/GreyPicture.h"
#include "tone/PictureSettings.h"

// The picture turned clockwise by rotation, then flipped; its alpha, if any,
// turns with it. A quarter turn exchanges width and height.
CGreyPicture OrientPicture(const CGreyPicture& picture, ERotation rotation, EFlip flip);
