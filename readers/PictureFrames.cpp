/*
 * Turns frames of a picture file into finished pages and passes them on one at a time.
 * RenderPictureFrames opens a reader for the path and leaves the loop to RenderReaderFrames, which
 * decodes, renders and hands over a frame before it touches the next. Pages already handed over
 * stay with the callback when a later frame is refused.
 */
#include "readers/PictureFrames.h"

#include "tone/PicturePipeline.h"

EPictureFramesOutcome RenderReaderFrames(
    CPictureReader& reader, const CPictureSettings& settings, std::int32_t frame, bool bAllFrames,
    const std::function<bool(std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)>&
        onPage,
    CPictureProblem* pProblem)
{
    const std::int32_t first = bAllFrames ? 0 : frame;
    // A single frame 3 gives the range 3 to 4. Its number is not compared with FrameCount here:
    // ReadFrame refuses one that does not exist.
    const std::int32_t end = bAllFrames ? reader.FrameCount() : first + 1;
    for (std::int32_t index = first; index < end; ++index)
    {
        CPictureFrame decoded;
        if (!reader.ReadFrame(index, &decoded, pProblem))
        {
            return EPictureFramesOutcome::Refused;
        }
        if (!onPage(index, decoded.delayMs, RenderPage(decoded.picture, settings)))
        {
            return EPictureFramesOutcome::Stopped;
        }
    }
    return EPictureFramesOutcome::Done;
}

EPictureFramesOutcome RenderPictureFrames(
    const std::filesystem::path& path, const CPictureSettings& settings, std::int32_t frame,
    bool bAllFrames,
    const std::function<bool(std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)>&
        onPage,
    CPictureProblem* pProblem)
{
    CPictureReader reader;
    // The hint only affects frames read after it is set, so it has to come before the loop.
    reader.SetPlacementHint(settings);
    if (!reader.Open(path, pProblem))
    {
        return EPictureFramesOutcome::Refused;
    }
    return RenderReaderFrames(reader, settings, frame, bAllFrames, onPage, pProblem);
}
