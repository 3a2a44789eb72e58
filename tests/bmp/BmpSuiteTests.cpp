#include "bmp/BmpCodec.h"
#include "bmp/PagePicture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

// The BMP Suite: good, questionable and bad files made by another project,
// almost all 127 x 64. Under the sanitizers these also show that no file makes
// the reader touch a byte it did not read.
namespace
{
struct CRgb
{
    std::uint8_t r, g, b;
    friend bool operator==(const CRgb&, const CRgb&) = default;
};

// The files the reader accepts: 24 bits a pixel, uncompressed, with all rows
// present (found by checking every file's headers and length with python3).
// Each holds the same 127 x 64 picture; its pixels as ImageMagick decodes them.
const std::map<std::string, std::size_t> kAcceptedDataSize = {
    {"g/rgb24.bmp", 24576}, {"g/rgb24pal.bmp", 24576}, {"q/rgb24largepal.bmp", 24576}};
const std::pair<std::pair<int, int>, CRgb> kPixels[] = {
    {{0, 0}, {255, 0, 0}},        {{1, 0}, {255, 8, 8}}, {{0, 1}, {251, 0, 0}},
    {{126, 0}, {159, 159, 189}},  {{0, 63}, {0, 0, 0}},  {{126, 63}, {96, 96, 126}},
    {{100, 50}, {109, 109, 113}},
};

std::filesystem::path SuiteFolder()
{
    return GLYPHORA_BMPSUITE_DIR;
}
} // namespace

TEST(BmpSuite, ReaderAcceptsOnlyCompleteUncompressed24BitFiles)
{
    if (!std::filesystem::is_directory(SuiteFolder()))
    {
        GTEST_SKIP() << "no BMP Suite at " << SuiteFolder();
    }
    std::set<std::string> seen;
    for (const char* group : {"g", "q", "b", "x"})
    {
        for (const auto& entry : std::filesystem::directory_iterator(SuiteFolder() / group))
        {
            const std::string name = std::string(group) + "/" + entry.path().filename().string();
            SCOPED_TRACE(name);
            const auto read = ReadBmpFile(entry.path());
            const auto accepted = kAcceptedDataSize.find(name);
            seen.insert(name);
            // Every file of the suite is refused as a page picture: none is 128 x 64.
            EXPECT_FALSE(ReadPagePicture(entry.path()));
            if (accepted == kAcceptedDataSize.end())
            {
                EXPECT_FALSE(read);
                continue;
            }
            ASSERT_TRUE(read);
            EXPECT_EQ(read->width, 127);
            EXPECT_EQ(read->height, 64);
            EXPECT_EQ(read->data.size(), accepted->second);
            const auto rgb = BmpRowsToRgb(read->width, read->data, read->height, read->bTopDown);
            ASSERT_TRUE(rgb);
            for (const auto& [point, colour] : kPixels)
            {
                const std::size_t at = 3 * std::size_t(127 * point.second + point.first);
                EXPECT_EQ((CRgb{(*rgb)[at], (*rgb)[at + 1], (*rgb)[at + 2]}), colour)
                    << "pixel " << point.first << ", " << point.second;
            }
        }
    }
    for (const auto& [name, size] : kAcceptedDataSize)
    {
        EXPECT_TRUE(seen.contains(name)) << name << " is missing from the suite";
    }
}
