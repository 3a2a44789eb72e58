/*
 * Turns a picture file into a page or, on refusal, prints the fixed refusal text and then the
 * system's reason when there is one.
 */
#include "cli/PictureInput.h"

#include "bmp/PagePicture.h"
#include "util/PrintableName.h"
#include "util/Utf8Path.h"

#include <cstdio>
#include <string>

std::optional<OledPageImage> ReadPictureFilePage(std::string_view path)
{
    std::string reason;
    const std::optional<OledPageImage> page = ReadPictureAsPage(PathFromUtf8(path), &reason);
    if (page)
    {
        return page;
    }
    std::fprintf(stderr, "%s\n", kPictureRefusedText);
    // The reason stays empty when the picture itself was refused.
    if (!reason.empty())
    {
        std::fprintf(stderr, "glyphora-cli: cannot read %s: %s\n", PrintableName(path).c_str(),
                     reason.c_str());
    }
    return std::nullopt;
}
