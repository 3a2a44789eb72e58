#include "cli/PageOutput.h"

#include "canvas/CCanvas.h"
#include "canvas/PackPageImage.h"
#include "cli/PageImageSource.h"
#include "image/BmpCodec.h"
#include "image/CellPicture.h"
#include "util/PrintableName.h"
#include "util/SafeFileWrite.h"
#include "util/StandardOutputFile.h"
#include "util/Utf8Path.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace
{
std::optional<EOutputFormat> FormatNamed(std::string_view name)
{
    if (name == "bin")
    {
        return EOutputFormat::Bin;
    }
    if (name == "c")
    {
        return EOutputFormat::C;
    }
    if (name == "bmp")
    {
        return EOutputFormat::Bmp;
    }
    return std::nullopt;
}

EOutputFormat FormatForOutput(const std::filesystem::path& output)
{
    std::string extension = Utf8FromPath(output.extension());
    for (char& c : extension)
    {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".c" || extension == ".h")
    {
        return EOutputFormat::C;
    }
    return extension == ".bmp" ? EOutputFormat::Bmp : EOutputFormat::Bin;
}
} // namespace

COutputArgs::ETake COutputArgs::Take(std::span<const std::string_view> args, std::size_t& i)
{
    const std::string_view arg = args[i];
    if (arg != "-o" && arg != "--format")
    {
        return ETake::NotMine;
    }
    if (i + 1 >= args.size())
    {
        return ETake::Wrong;
    }
    const std::string_view value = args[++i];
    if (arg == "-o")
    {
        if (bOutputGiven)
        {
            return ETake::Wrong;
        }
        output = value;
        bOutputGiven = true;
        return ETake::Taken;
    }
    if (format)
    {
        return ETake::Wrong;
    }
    format = FormatNamed(value);
    if (!format)
    {
        std::fprintf(stderr, "glyphora-cli: --format takes bin, c or bmp, not \"%.*s\"\n",
                     int(value.size()), value.data());
    }
    return format ? ETake::Taken : ETake::Wrong;
}

EOutputFormat COutputArgs::Format() const
{
    return format.value_or(IsStandardOutput() ? EOutputFormat::Bin
                                              : FormatForOutput(PathFromUtf8(output)));
}

std::string COutputArgs::CName() const
{
    return CIdentifierFor(IsStandardOutput() ? "" : Utf8FromPath(PathFromUtf8(output).stem()));
}

CPageOutput::CPageOutput(EOutputFormat format, std::string cName)
    : m_format(format), m_cName(std::move(cName))
{
}

void CPageOutput::AddPage(const CCanvas& canvas)
{
    if (m_format == EOutputFormat::Bmp)
    {
        m_bmpRows.push_back(RgbToBmpRows(SampleCellsToRgb(canvas)));
        return;
    }
    OledPageImage image;
    PackPageImage(canvas, image);
    m_images.push_back(image);
}

void CPageOutput::AddPage(const OledPageImage& image)
{
    if (m_format != EOutputFormat::Bmp)
    {
        m_images.push_back(image);
        return;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(kPageColumns) * kPageRows * 3);
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        for (std::int32_t x = 0; x < kPageColumns; ++x)
        {
            rgb.insert(rgb.end(), 3, IsPagePixelLit(image, x, y) ? 0xFF : 0x00);
        }
    }
    m_bmpRows.push_back(RgbToBmpRows(rgb));
}

std::vector<std::uint8_t> CPageOutput::Bytes() const
{
    switch (m_format)
    {
    case EOutputFormat::Bmp:
    {
        const std::vector<std::uint8_t>& rows = m_bmpRows.front();
        const auto headers = BmpFileHeaders(std::uint32_t(rows.size()));
        std::vector<std::uint8_t> file(headers.begin(), headers.end());
        file.insert(file.end(), rows.begin(), rows.end());
        return file;
    }
    case EOutputFormat::C:
    {
        const std::string text = PageImagesSource(m_images, m_cName);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    case EOutputFormat::Bin:
        break;
    }
    std::vector<std::uint8_t> bytes;
    for (const OledPageImage& image : m_images)
    {
        bytes.insert(bytes.end(), image.begin(), image.end());
    }
    return bytes;
}

std::string OutputName(const COutputArgs& args)
{
    return args.IsStandardOutput() ? std::string("standard output") : PrintableName(args.output);
}

bool IsOutputAllowed(const COutputArgs& args, std::span<const std::string_view> inputs)
{
    if (args.IsStandardOutput() && args.Format() != EOutputFormat::C && IsStandardOutputTerminal())
    {
        std::fputs("glyphora-cli: page bytes are not written to a terminal; give -o FILE, or "
                   "send standard output to a file or a program (> FILE, | PROGRAM).\n",
                   stderr);
        return false;
    }
    for (const std::string_view input : inputs)
    {
        std::error_code error;
        const std::filesystem::path path = PathFromUtf8(input);
        if (args.IsStandardOutput()
                ? IsStandardOutputFile(path)
                : std::filesystem::equivalent(PathFromUtf8(args.output), path, error) && !error)
        {
            std::fprintf(stderr, "glyphora-cli: %s is the input %s; nothing was written.\n",
                         OutputName(args).c_str(), PrintableName(input).c_str());
            return false;
        }
    }
    return true;
}

bool WriteOutput(const COutputArgs& args, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path output = PathFromUtf8(args.output);
    // Stopped in the middle of the write, the program leaves no temporary file.
    const CSafeWriteStopGuard stopGuard;
    const bool bWritten = args.IsStandardOutput() ? WriteAllBytes(STDOUT_FILENO, {bytes})
                                                  : WriteFileSafely(output, {bytes});
    if (!bWritten)
    {
        std::fprintf(stderr, "glyphora-cli: cannot write %s: %s\n", OutputName(args).c_str(),
                     std::strerror(errno));
    }
    return bWritten;
}
