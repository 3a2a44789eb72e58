#pragma once

#include "readers/PictureReader.h"
#include "tone/PagePixels.h"
#include "tone/PictureSettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>

enum class EPictureFramesOutcome
{
    Done,    // every frame asked for was made and handed over
    Refused, // the file could not be read, is no picture, or lacks the frame
    Stopped, // onPage asked to stop
};

// The pages that the import makes of a picture file, one a frame: the frame
// asked for, or with bAllFrames every frame from the first, each decoded and
// run through every step of the settings (RenderPage); a JPEG picture that
// the placement shrinks at least twofold is decoded at a reduced scale
// (CPictureReader::SetPlacementHint). onPage gets each page
// with its frame and the frame's delay (0 for a still picture) and returns
// false to stop. On Refused, *pProblem says why.
EPictureFramesOutcome RenderPictureFrames(
    const std::filesystem::path& path, const CPictureSettings& settings, std::int32_t frame,
    bool bAllFrames,
    const std::function<bool(std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)>&
        onPage,
    CPictureProblem* pProblem);

// The same from a reader that is open already.
EPictureFramesOutcome RenderReaderFrames(
    CPictureReader& reader, const CPictureSettings& settings, std::int32_t frame, bool bAllFrames,
    const std::function<bool(std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)>&
        onPage,
    CPictureProblem* pProblem);
