#include "cli/PictureImport.h"

#include "canvas/CCanvas.h"
#include "image/CellPicture.h"
#include "imageio/PictureFrames.h"
#include "util/PrintableName.h"
#include "util/Utf8Path.h"

#include <cstdio>
#include <string>

namespace
{
void Report(std::string_view input, const CPictureProblem& problem)
{
    std::fprintf(stderr, "glyphora-cli: %s: %s\n", PrintableName(input).c_str(),
                 PictureProblemText(problem).c_str());
}
} // namespace

EImportOutcome
ImportPictures(std::span<const std::string_view> inputs, const CImportOptions& options,
               const std::function<bool(const CCanvas& canvas, const CImportedPage& page)>& onPage)
{
    const CPictureReaderEnvironment environment;
    CCanvas canvas;
    if (!canvas.SetUpCanvas(0, 0))
    {
        std::fputs("glyphora-cli: out of memory\n", stderr);
        return EImportOutcome::Refused;
    }
    for (const std::string_view input : inputs)
    {
        CPictureProblem problem;
        const EPictureFramesOutcome outcome = RenderPictureFrames(
            PathFromUtf8(input), options.settings, options.frame, options.bAllFrames,
            [&](std::int32_t frame, std::int32_t delayMs, const PageBits& page)
            {
                FillCellsFromPageBits(canvas, page);
                return onPage(canvas, CImportedPage{input, frame, delayMs});
            },
            &problem);
        if (outcome == EPictureFramesOutcome::Refused)
        {
            Report(input, problem);
            return EImportOutcome::Refused;
        }
        if (outcome == EPictureFramesOutcome::Stopped)
        {
            return EImportOutcome::Stopped;
        }
    }
    return EImportOutcome::Done;
}
