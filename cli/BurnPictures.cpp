/*
 * Collects imported pages into a vector, each with the source details that the module map can
 * keep. ImportPictures calls the lambda once a page, and a refusal drops the pictures gathered so
 * far and returns no result.
 */
#include "cli/BurnPictures.h"

#include "cli/PictureImport.h"
#include "util/Utf8Path.h"

std::optional<std::vector<CSourcedPicture>>
ReadBurnPictures(std::span<const std::string_view> inputs, const CImportOptions& options,
                 std::size_t* pReadCount)
{
    const bool bFrameAsked = options.bAllFrames || options.frame != 0;
    std::vector<CSourcedPicture> pictures;
    const EImportOutcome outcome =
        ImportPictures(inputs, options,
                       [&](const OledPageImage& image, const CImportedPage& page)
                       {
                           CSourcedPicture& picture = pictures.emplace_back();
                           picture.image = image;
                           picture.source.fileName =
                               Utf8FromPath(PathFromUtf8(page.input).filename());
                           if (bFrameAsked || page.delayMs > 0)
                           {
                               picture.source.frame = std::uint32_t(page.frame);
                           }
                           // A delay of 0 stays unset, even for a frame that was asked for: frame
                           // 2 without a delay records the frame alone.
                           if (page.delayMs > 0)
                           {
                               picture.source.delayMs = std::uint32_t(page.delayMs);
                           }
                           return true;
                       });
    // On success *pReadCount is left untouched, as the vector's size tells the count.
    if (outcome != EImportOutcome::Done)
    {
        if (pReadCount != nullptr)
        {
            *pReadCount = pictures.size();
        }
        return std::nullopt;
    }
    return pictures;
}
