#include "readers/PictureRefusal.h"

std::string PictureProblemText(const CPictureProblem& problem)
{
    switch (problem.refusal)
    {
    case EPictureRefusal::NotAPicture:
        return problem.detail.empty() ? kNotAPictureText
                                      : std::string(kNotAPictureText) + " " + problem.detail;
    case EPictureRefusal::TooLarge:
        return kTooLargeText;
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
