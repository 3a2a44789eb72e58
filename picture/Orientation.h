#pragma once

#include "picture/GreyPicture.h"
#include "picture/PictureSettings.h"

// The picture turned clockwise by rotation, then flipped; its alpha, if any,
// turns with it. A quarter turn exchanges width and height.
CGreyPicture OrientPicture(const CGreyPicture& picture, ERotation rotation, EFlip flip);
