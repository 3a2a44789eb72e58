#include "cli/PictureImport.h"

#include "canvas/CCanvas.h"
#include "image/CellPicture.h"
#include "imageio/PictureReader.h"
#include "picture/PicturePipeline.h"
#include "util/Utf8Path.h"

#include <cstdio>
#include <string>

namespace
{
void Report(std::string_view input, const CPictureProblem& problem)
{
    std::fprintf(stderr, "glyphora-cli: %.*s: %s\n", int(input.size()), input.data(),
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
        CPictureReader reader;
        CPictureProblem problem;
        if (!reader.Open(PathFromUtf8(input), &problem))
        {
            Report(input, problem);
            return EImportOutcome::Refused;
        }
        const std::int32_t first = options.bAllFrames ? 0 : options.frame;
        const std::int32_t end = options.bAllFrames ? reader.FrameCount() : first + 1;
        for (std::int32_t frame = first; frame < end; ++frame)
        {
            CPictureFrame decoded;
            if (!reader.ReadFrame(frame, &decoded, &problem))
            {
                Report(input, problem);
                return EImportOutcome::Refused;
            }
            FillCellsFromPageBits(canvas, RenderPage(decoded.picture, options.settings));
            if (!onPage(canvas, CImportedPage{input, frame, decoded.delayMs}))
            {
                return EImportOutcome::Stopped;
            }
        }
    }
    return EImportOutcome::Done;
}
