#include "cli/PageOutput.h"

#include "cli/PageImageSource.h"
#include "image/BmpCodec.h"
#include "util/SafeFileWrite.h"
#include "util/Utf8Path.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

std::optional<EPageFormat> PageFormatNamed(std::string_view name)
{
    if (name == "bin")
    {
        return EPageFormat::Bin;
    }
    if (name == "c")
    {
        return EPageFormat::C;
    }
    if (name == "bmp")
    {
        return EPageFormat::Bmp;
    }
    return std::nullopt;
}

EPageFormat PageFormatForOutput(const std::filesystem::path& output)
{
    std::string extension = Utf8FromPath(output.extension());
    for (char& c : extension)
    {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".c" || extension == ".h")
    {
        return EPageFormat::C;
    }
    return extension == ".bmp" ? EPageFormat::Bmp : EPageFormat::Bin;
}

std::vector<std::uint8_t> RenderPages(std::span<const OledPageImage> pages, EPageFormat format,
                                      std::string_view cName)
{
    std::vector<std::uint8_t> bytes;
    if (format == EPageFormat::Bmp && !pages.empty())
    {
        // A lit pixel white, every other black, rows from the top.
        std::vector<std::uint8_t> rgb;
        rgb.reserve(std::size_t(kPageColumns) * kPageRows * 3);
        for (std::int32_t y = 0; y < kPageRows; ++y)
        {
            for (std::int32_t x = 0; x < kPageColumns; ++x)
            {
                rgb.insert(rgb.end(), 3, IsPagePixelLit(pages.front(), x, y) ? 0xFF : 0x00);
            }
        }
        const std::vector<std::uint8_t> rows = RgbToBmpRows(rgb);
        const auto headers = BmpFileHeaders(std::uint32_t(rows.size()));
        bytes.assign(headers.begin(), headers.end());
        bytes.insert(bytes.end(), rows.begin(), rows.end());
    }
    else if (format == EPageFormat::C)
    {
        const std::string text = PageImagesSource(pages, cName);
        bytes.assign(text.begin(), text.end());
    }
    else
    {
        for (const OledPageImage& page : pages)
        {
            bytes.insert(bytes.end(), page.begin(), page.end());
        }
    }
    return bytes;
}

std::string PageOutputCName(std::string_view output)
{
    return CIdentifierFor(output == "-" ? "" : Utf8FromPath(PathFromUtf8(output).stem()));
}

EPageFormat PageOutputFormat(std::string_view output, std::optional<EPageFormat> format)
{
    return format.value_or(output == "-" ? EPageFormat::Bin
                                         : PageFormatForOutput(PathFromUtf8(output)));
}

bool WritePageOutput(std::string_view output, std::span<const std::uint8_t> bytes)
{
    const bool bToStdout = output == "-";
    // Stopped in the middle of the write, the program leaves no temporary file.
    const CSafeWriteStopGuard stopGuard;
    const bool bWritten = bToStdout ? WriteAllBytes(STDOUT_FILENO, {bytes})
                                    : WriteFileSafely(PathFromUtf8(output), {bytes});
    if (!bWritten)
    {
        const std::string target = bToStdout ? std::string("standard output") : std::string(output);
        std::fprintf(stderr, "glyphora-cli: cannot write %s: %s\n", target.c_str(),
                     std::strerror(errno));
    }
    return bWritten;
}
