#include "cli/PictureImport.h"

#include "imageio/PictureBatch.h"
#include "util/PrintableName.h"
#include "util/Utf8Path.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
void Report(std::string_view input, const CPictureProblem& problem)
{
    std::fprintf(stderr, "glyphora-cli: %s: %s\n", PrintableName(input).c_str(),
                 PictureProblemText(problem).c_str());
}
} // namespace

EImportOutcome ImportPictures(
    std::span<const std::string_view> inputs, const CImportOptions& options,
    const std::function<bool(const OledPageImage& image, const CImportedPage& page)>& onPage)
{
    const CPictureReaderEnvironment environment;
    std::vector<std::filesystem::path> paths;
    for (const std::string_view input : inputs)
    {
        paths.push_back(PathFromUtf8(input));
    }
    std::size_t failed = 0;
    CPictureProblem problem;
    const EPictureFramesOutcome outcome = RenderPictureBatch(
        paths, options.settings, options.frame, options.bAllFrames, 0,
        [&](std::size_t input, std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)
        {
            return onPage(page, CImportedPage{inputs[input], frame, delayMs});
        },
        &failed, &problem);
    if (outcome == EPictureFramesOutcome::Refused)
    {
        Report(inputs[failed], problem);
        return EImportOutcome::Refused;
    }
    if (outcome == EPictureFramesOutcome::Stopped)
    {
        return EImportOutcome::Stopped;
    }
    return EImportOutcome::Done;
}

std::size_t CountImportPages(std::span<const std::string_view> inputs,
                             const CImportOptions& options)
{
    if (!options.bAllFrames)
    {
        return inputs.size();
    }
    const CPictureReaderEnvironment environment;
    std::size_t pages = 0;
    for (const std::string_view input : inputs)
    {
        CPictureReader reader;
        pages += reader.Open(PathFromUtf8(input)) ? std::size_t(reader.FrameCount()) : 1;
    }
    return pages;
}
