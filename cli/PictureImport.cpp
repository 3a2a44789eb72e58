#include "cli/PictureImport.h"

#include "imageio/PictureFrames.h"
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

EImportOutcome ImportPictures(
    std::span<const std::string_view> inputs, const CImportOptions& options,
    const std::function<bool(const OledPageImage& image, const CImportedPage& page)>& onPage)
{
    const CPictureReaderEnvironment environment;
    for (const std::string_view input : inputs)
    {
        CPictureProblem problem;
        const EPictureFramesOutcome outcome = RenderPictureFrames(
            PathFromUtf8(input), options.settings, options.frame, options.bAllFrames,
            [&](std::int32_t frame, std::int32_t delayMs, const OledPageImage& page) {
                return onPage(page, CImportedPage{input, frame, delayMs});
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
