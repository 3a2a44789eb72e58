/*
 * Turns page images into the bytes of an output file and settles whether and how that file is
 * written. A CPageOutput gathers images in m_images, and Bytes renders them on demand in the
 * format fixed at construction, leaving the collection as it was. RecordedPictures supplies such
 * images from a module map, or the page numbers that MissingPagesText puts into words. A caller
 * asks IsAFileOfTheModuleMaps about its target before handing the bytes to WritePageFile, which
 * does not ask by itself.
 */
#include "pagefile/PageOutput.h"

#include "bmp/BmpCodec.h"
#include "bmp/PagePicture.h"
#include "modulemap/ModuleMapLocation.h"
#include "modulemap/PageRecordText.h"
#include "util/SafeFileWrite.h"
#include "util/StandardOutputFile.h"
#include "util/Utf8Path.h"

#include <cctype>
#include <cerrno>
#include <cstring>

std::optional<EOutputFormat> FormatForFileName(const std::filesystem::path& file)
{
    std::string extension = Utf8FromPath(file.extension());
    for (char& c : extension)
    {
        // The cast is needed because tolower is undefined for negative values, which the bytes of
        // a non-ASCII name are where char is signed.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".c" || extension == ".h")
    {
        return EOutputFormat::C;
    }
    if (extension == ".bin")
    {
        return EOutputFormat::Bin;
    }
    if (extension == ".bmp")
    {
        return EOutputFormat::Bmp;
    }
    return std::nullopt;
}

std::string CArrayNameFor(const std::filesystem::path& file)
{
    // stem() drops the last extension only, so "walk.v2.c" hands "walk.v2" to CIdentifierFor.
    return CIdentifierFor(Utf8FromPath(file.stem()));
}

CPageOutput::CPageOutput(EOutputFormat format, std::string cName, CCArrayStyle style)
    : m_format(format), m_cName(std::move(cName)), m_style(std::move(style))
{
}

void CPageOutput::AddPage(const OledPageImage& image)
{
    m_images.push_back(image);
}

void CPageOutput::AddPages(std::span<const OledPageImage> images)
{
    m_images.insert(m_images.end(), images.begin(), images.end());
}

std::vector<std::uint8_t> CPageOutput::Bytes() const
{
    switch (m_format)
    {
    case EOutputFormat::Bmp:
    {
        // Needs at least one collected page, since front() of an empty vector is undefined.
        const std::vector<std::uint8_t> rows = PagePictureRows(m_images.front());
        const auto headers = BmpFileHeaders(std::uint32_t(rows.size()));
        std::vector<std::uint8_t> file(headers.begin(), headers.end());
        file.insert(file.end(), rows.begin(), rows.end());
        return file;
    }
    case EOutputFormat::C:
    {
        const std::string text = PageImagesSource(m_images, m_cName, m_style);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    case EOutputFormat::Bin:
        break;
    }
    // Bin leaves the switch and is built here; without pages the result is empty. The layout goes
    // into a copy, so m_images keeps the module's own order of bytes.
    std::vector<std::uint8_t> bytes;
    for (const OledPageImage& image : m_images)
    {
        const OledPageImage laidOut = LayOutPage(image, m_style.layout);
        bytes.insert(bytes.end(), laidOut.begin(), laidOut.end());
    }
    return bytes;
}

std::optional<std::vector<OledPageImage>> RecordedPictures(const CPageMap& map, std::int32_t first,
                                                           std::int32_t last,
                                                           std::vector<std::int32_t>* pMissing)
{
    std::vector<OledPageImage> images;
    std::vector<std::int32_t> missing;
    // Both ends belong to the range. With pages 3 to 5 and page 4 erased, two images are gathered,
    // but missing holds 4 and the result is none. A first above last gives an empty list, not
    // none.
    for (std::int32_t page = first; page <= last; ++page)
    {
        const CPageRecord& record = map.Page(page);
        if (record.state == PageState::Written)
        {
            images.push_back(record.image);
        }
        else
        {
            missing.push_back(page);
        }
    }
    if (pMissing != nullptr)
    {
        *pMissing = missing;
    }
    return missing.empty() ? std::optional(std::move(images)) : std::nullopt;
}

std::string MissingPagesText(const std::vector<std::int32_t>& missing)
{
    return std::string("the module map holds no picture of page") +
           (missing.size() == 1 ? " " : "s ") + PageRangesText(missing);
}

bool IsAFileOfTheModuleMaps(const std::filesystem::path* pFile)
{
    const std::optional<std::filesystem::path> folder = ModuleMapFolder();
    if (!folder)
    {
        return false;
    }
    std::error_code error;
    if (pFile != nullptr)
    {
        // A bare name such as "out.bin" has no parent path, so "." stands for the current folder.
        const std::filesystem::path parent =
            pFile->has_parent_path() ? pFile->parent_path() : std::filesystem::path(".");
        // This catches a file that does not exist yet. Folders are compared by identity on disk,
        // so links and ".." make no difference.
        if (std::filesystem::equivalent(parent, *folder, error) && !error)
        {
            return true;
        }
    }
    // A link elsewhere can lead to a file in the folder, which the parent does not show, so each
    // entry is compared too.
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(*folder, error))
    {
        std::error_code same;
        if (pFile == nullptr ? IsStandardOutputFile(entry.path())
                             : std::filesystem::equivalent(*pFile, entry.path(), same) && !same)
        {
            return true;
        }
    }
    return false;
}

bool WritePageFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                   std::string* pReason)
{
    if (WriteFileSafely(file, {bytes}))
    {
        return true;
    }
    // errno must still be the one WriteFileSafely left, so no other call may come in between.
    if (pReason != nullptr)
    {
        *pReason = std::strerror(errno);
    }
    return false;
}
