#pragma once

#include "modulemap/CPageMap.h"
#include "pagefile/PageImageSource.h"
#include "protocol/OledPageImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The files that pages are written to, for the command line and the window
// alike: their formats, their bytes, and where they may not go.

enum class EOutputFormat
{
    Bin, // the page images one after the other, 1024 bytes each
    C,   // C source: one array of 1024 bytes, or NAME[N][1024] for several pages
    Bmp, // the black-and-white picture as the window's SAVE writes it; one page only
};

// The format that the file's extension names (.bin, .c or .h, .bmp, in any
// case); none for another extension or none.
std::optional<EOutputFormat> FormatForFileName(const std::filesystem::path& file);

// The C array's name for a file of the format: from its file name, page_image
// for none (standard output).
std::string CArrayNameFor(const std::filesystem::path& file);

// Collects the pages in the output format; bin and c in the style's layout.
class CPageOutput
{
public:
    CPageOutput(EOutputFormat format, std::string cName, CCArrayStyle style = {});

    // A page as the module holds it; in bmp a lit pixel is white.
    void AddPage(const OledPageImage& image);
    void AddPages(std::span<const OledPageImage> images);
    std::size_t PageCount() const { return m_images.size(); }

    // The bytes of the output file: bin, every page image in order; c, one
    // page as "NAME[1024]", several as "NAME[N][1024]"; bmp, the first page.
    std::vector<std::uint8_t> Bytes() const;

private:
    EOutputFormat m_format;
    std::string m_cName;
    CCArrayStyle m_style;
    std::vector<OledPageImage> m_images;
};

// The pictures that the map records of pages first to last, in order; none
// when it holds no picture of some of them, which *pMissing lists then.
std::optional<std::vector<OledPageImage>> RecordedPictures(const CPageMap& map, std::int32_t first,
                                                           std::int32_t last,
                                                           std::vector<std::int32_t>* pMissing);
// "the module map holds no picture of page 3" or "... of pages 3, 5-7".
std::string MissingPagesText(const std::vector<std::int32_t>& missing);

// Whether the file is one of the module maps' folder (any module's map or
// lock), or the folder itself is the file's; with no file, whether standard
// output is one of its files. Written over, a map would be lost.
bool IsAFileOfTheModuleMaps(const std::filesystem::path* pFile);
// What is said after such a file's name.
inline constexpr const char* kAFileOfTheModuleMapsText =
    " is a file of the module map; nothing was written.";

// Replaces the file by the bytes only once they are all written (a temporary
// file renamed over it), or leaves it as it was; false with the system's
// reason in *pReason.
bool WritePageFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                   std::string* pReason);
