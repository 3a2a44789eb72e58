/*
 * Builds the words people see when a picture is refused. Refuse records the reason and a detail,
 * the two detail functions phrase the cases that need numbers, and PictureProblemText later joins
 * the detail with the fixed text.
 */
#include "readers/PictureRefusal.h"

std::string PictureProblemText(const CPictureProblem& problem)
{
    switch (problem.refusal)
    {
    case EPictureRefusal::NotAPicture:
        return problem.detail.empty() ? kNotAPictureText
                                      : std::string(kNotAPictureText) + " " + problem.detail;
    case EPictureRefusal::TooLarge:
        // Here a detail replaces the fixed text instead of following it, since it is a full
        // sentence of its own, as FramesTooLargeDetail makes.
        return problem.detail.empty() ? kTooLargeText : problem.detail;
    case EPictureRefusal::NotInThisBuild:
        return std::string(kNotAPictureText) + " " + problem.detail;
    case EPictureRefusal::Unreadable:
    case EPictureRefusal::NoSuchFrame:
        break;
    }
    return problem.detail;
}

bool Refuse(CPictureProblem* pProblem, EPictureRefusal refusal, std::string detail)
{
    // A caller that passes no problem still gets its false.
    if (pProblem != nullptr)
    {
        *pProblem = {refusal, std::move(detail)};
    }
    return false;
}

std::string NoSuchFrameDetail(std::int32_t index, std::int32_t frameCount)
{
    return "There is no frame " + std::to_string(index) + ": the picture has " +
           std::to_string(frameCount) + (frameCount == 1 ? " frame" : " frames") +
           ", numbered from 0.";
}

// Only words the message; comparing pixels with the limit is left to the caller.
std::string FramesTooLargeDetail(std::int64_t pixels)
{
    return "The picture's frames are too large together: " + std::to_string(pixels) +
           " pixels, where " + std::to_string(kMaxFramesPixels) + " are the most.";
}
