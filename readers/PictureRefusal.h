#pragma once

#include "readers/PictureReader.h"

// For the readers' implementations: sets *pProblem when given and returns
// false, so that a refusal reads `return Refuse(pProblem, ...);`.
bool Refuse(CPictureProblem* pProblem, EPictureRefusal refusal, std::string detail = {});

// The detail of EPictureRefusal::NoSuchFrame.
std::string NoSuchFrameDetail(std::int32_t index, std::int32_t frameCount);

// The detail of EPictureRefusal::TooLarge for a file whose frames need
// pixels together, more than kMaxFramesPixels.
std::string FramesTooLargeDetail(std::int64_t pixels);
