#pragma once

#include "tests/support/PictureFiles.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <string>
#include <vector>

// A folder with a page set's files: pictures made by the test and the set
// itself, set.toml.
class CPageSetFolder
{
public:
    // A 128 x 64 BMP, all white (every byte of its page 0xFF) or all black
    // (every byte 0x00), or white in the top row only (bit 0 of bytes 0-127).
    enum class EPicture
    {
        White,
        Black,
        TopRow,
    };
    std::string Picture(const std::string& name, EPicture picture) const
    {
        WriteBlackWhiteBmp(
            m_folder / name, [picture](int, int y)
            { return picture == EPicture::White || (picture == EPicture::TopRow && y == 0); });
        return name;
    }
    static std::vector<std::uint8_t> PageOf(EPicture picture)
    {
        std::vector<std::uint8_t> page(1024, picture == EPicture::White ? 0xFF : 0x00);
        for (std::size_t x = 0; picture == EPicture::TopRow && x < 128; ++x)
        {
            page[x] = 0x01;
        }
        return page;
    }

    std::string Set(const std::string& text, const std::string& name = "set.toml") const
    {
        WriteBytes(m_folder / name, std::vector<std::uint8_t>(text.begin(), text.end()));
        return (m_folder / name).string();
    }

    const std::filesystem::path& Path() const { return m_folder.Path(); }
    std::filesystem::path operator/(const std::string& name) const { return m_folder / name; }

private:
    CTempFolder m_folder;
};
