/*
 * Checks the bytes of the page map format in both directions, against stored files and against
 * maps built here. EncodePageMap and DecodePageMap must undo each other, and the decoder must name
 * the right PageMapFault for bytes it refuses. The broken inputs are made from a good file by
 * changing a few bytes and, where the checksum is not the point, sealing the result again with
 * Reseal. The offsets used for this follow the layout of the stored files, so a change to
 * ScriptMap or to those files moves them too.
 */
#include "modulemap/Crc32.h"
#include "modulemap/PageMapFormat.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <string_view>

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes AsBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

OledPageImage Filled(std::uint8_t value)
{
    OledPageImage image{};
    image.fill(value);
    return image;
}

// The map that tests/data/make_module_map.py writes, as its comment lists it;
// with the entries' names, as version 2 holds it.
CPageMap ScriptMap(bool bEntryNames = false)
{
    CPageMap map;
    OledPageImage counting{};
    // The bytes count up and repeat every 256, so an image read from a place one byte off would
    // not compare equal.
    for (std::size_t i = 0; i < counting.size(); ++i)
    {
        counting[i] = std::uint8_t(i % 256);
    }
    map.MarkWritten(0, counting,
                    {"logo.bmp", std::nullopt, std::nullopt, bEntryNames ? "logo" : ""},
                    1700000000123);
    map.MarkErased(7, 1700000001000);
    map.MarkWritten(100, Filled(0xA5), {"walk cycle.gif", 3, 120, bEntryNames ? "walk_cycle" : ""},
                    1700000002000);
    // Edge values in one record: the last page, an empty file name, a frame number 0 that must
    // stay distinct from no frame number, and a time below zero.
    map.MarkWritten(511, Filled(0xFF), {"", 0, std::nullopt}, -5);
    return map;
}

// Puts a fresh checksum on bytes whose body was changed.
void Reseal(Bytes& bytes)
{
    // The checksum covers everything but the last four bytes, where it is stored low byte first:
    // 0xCBF43926 becomes 26 39 F4 CB. The bytes must number at least four, or the subtraction
    // wraps around.
    const std::uint32_t crc = Crc32(std::span(bytes).first(bytes.size() - 4));
    for (std::size_t i = 0; i < 4; ++i)
    {
        bytes[bytes.size() - 4 + i] = std::uint8_t(crc >> (8 * i));
    }
}
} // namespace

TEST(Crc32, GivesTheCheckValuesOfZlib)
{
    EXPECT_EQ(Crc32(AsBytes("123456789")), 0xCBF43926u);
    // The empty input has a checksum too, and it is 0.
    EXPECT_EQ(Crc32({}), 0u);
    EXPECT_EQ(Crc32(AsBytes("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

// Version 1, and version 2 with the names of the page set's entries; a map
// without such names is written as version 1, which older programs read.
TEST(PageMapFormat, ReadsTheFilesThatTheDocumentedFormatDescribes)
{
    for (const bool bVersion2 : {false, true})
    {
        SCOPED_TRACE(bVersion2 ? "version 2" : "version 1");
        const Bytes file =
            ReadBytes(TestDataPath(bVersion2 ? "module-map-v2.pages" : "module-map-v1.pages"));
        ASSERT_FALSE(file.empty());
        CPageMapProblem problem;
        const std::optional<CPageMap> map = DecodePageMap(file, &problem);
        ASSERT_TRUE(map) << problem.reason;
        EXPECT_TRUE(*map == ScriptMap(bVersion2));
        EXPECT_EQ(map->KnownCount(), 4);
        // Page 1 has no record in the file; a page without a record reads as Unknown.
        EXPECT_EQ(map->Page(1).state, PageState::Unknown);
        // And writes the same bytes for the same map.
        EXPECT_EQ(EncodePageMap(ScriptMap(bVersion2)), file);
    }
}

TEST(PageMapFormat, KeepsEveryRecordThroughAWriteAndARead)
{
    CPageMap full;
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        // Every third page is erased, so records with and without an image follow each other and a
        // wrong record length would upset the next one.
        if (page % 3 == 0)
        {
            full.MarkErased(page, 1000 + page);
        }
        else
        {
            // The remainders mix name lengths from 0 to 39 with all four ways of having or lacking
            // the two optional numbers: page 10 has both, page 2 only the first, page 5 only the
            // second and page 7 neither. The shift by 33 makes times that need more than 32 bits;
            // page 2 gets 17179869184.
            full.MarkWritten(page, Filled(std::uint8_t(page)),
                             {std::string(std::size_t(page % 40), 'n'),
                              page % 2 == 0 ? std::optional<std::uint32_t>(page) : std::nullopt,
                              page % 5 == 0 ? std::optional<std::uint32_t>(40) : std::nullopt},
                             std::int64_t(page) << 33);
        }
    }
    // A name longer than the format holds is cut when it is recorded.
    full.MarkWritten(1, Filled(1), {std::string(5000, 'x'), std::nullopt, std::nullopt}, 1);
    EXPECT_EQ(full.Page(1).source.fileName.size(), CPageMap::kMaxSourceNameBytes);
    // The copy adds entry names, which only version 2 can hold, while the plain map still goes
    // through version 1.
    CPageMap entries = full;
    entries.MarkWritten(2, Filled(2), {"a.png", 0, 100, std::string(100, 'e')}, 2);
    EXPECT_EQ(entries.Page(2).source.entry.size(), CPageMap::kMaxEntryNameBytes);
    // An entry name must also survive beside an empty file name.
    entries.MarkWritten(4, Filled(4), {"", std::nullopt, std::nullopt, "canvas_entry"}, 4);

    const struct
    {
        const char* name;
        CPageMap map;
    } cases[] = {{"empty", CPageMap()},
                 {"full", full},
                 {"full, with entries' names", entries},
                 {"from the script", ScriptMap()},
                 {"from the script, with entries' names", ScriptMap(true)}};
    for (const auto& c : cases)
    {
        const std::optional<CPageMap> read = DecodePageMap(EncodePageMap(c.map));
        ASSERT_TRUE(read) << c.name;
        EXPECT_TRUE(*read == c.map) << c.name;
    }
}

TEST(PageMapFormat, RefusesFilesThatAreNoMapOfTheVersionsItReads)
{
    const Bytes good = ReadBytes(TestDataPath("module-map-v1.pages"));
    ASSERT_GT(good.size(), 100u);
    struct CCase
    {
        const char* name;
        Bytes bytes;
        PageMapFault fault;
    };
    // A file that stops inside the magic counts as a damaged map, while one that departs from it
    // is foreign: "GLYPH" against "GX". The cut at byte 40 falls inside the first record's file
    // name, which takes bytes 38 to 45.
    std::vector<CCase> cases = {
        {"empty", {}, PageMapFault::Empty},
        {"a PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0}, PageMapFault::Foreign},
        {"text", AsBytes("page 3: written\n"), PageMapFault::Foreign},
        {"one byte of the magic, then another", AsBytes("GX"), PageMapFault::Foreign},
        {"the magic cut short", AsBytes("GLYPH"), PageMapFault::Damaged},
        {"the header alone", Bytes(good.begin(), good.begin() + 16), PageMapFault::Damaged},
        {"without its last byte", Bytes(good.begin(), good.end() - 1), PageMapFault::Damaged},
        {"cut inside a record", Bytes(good.begin(), good.begin() + 40), PageMapFault::Damaged},
    };
    // Each case changes its own copy of the good file. Resealing makes the checksum right again,
    // so the decoder has to find the changed field itself; without it every such case would
    // already fail on the checksum.
    auto changed = [&](const char* name, auto change, PageMapFault fault, bool bReseal)
    {
        Bytes bytes = good;
        change(bytes);
        if (bReseal)
        {
            Reseal(bytes);
        }
        cases.push_back({name, bytes, fault});
    };
    changed(
        "version 3", [](Bytes& b) { b[8] = 3; }, PageMapFault::OtherVersion, true);
    changed(
        "version 1 read as version 2", [](Bytes& b) { b[8] = 2; }, PageMapFault::Damaged, true);
    // The checksum is wrong here and the fault is still OtherVersion, so the version has to be
    // judged first.
    changed(
        "version 0 with a wrong checksum", [](Bytes& b) { b[8] = 0; }, PageMapFault::OtherVersion,
        false);
    changed(
        "one image bit flipped", [](Bytes& b) { b[200] ^= 0x10; }, PageMapFault::Damaged, false);
    changed(
        "a checksum byte changed", [](Bytes& b) { b.back() ^= 1; }, PageMapFault::Damaged, false);
    // The page count is stored low byte first at bytes 10 and 11. Its high byte goes from 2 to 1,
    // which turns 512 into 256.
    changed(
        "256 pages", [](Bytes& b) { b[11] = 1; }, PageMapFault::Damaged, true);
    // The good file holds four records, so 5 asks for one too many and 3, in the next case, leaves
    // one over.
    changed(
        "more records than the file holds", [](Bytes& b) { b[12] = 5; }, PageMapFault::Damaged,
        true);
    changed(
        "fewer records than the file holds", [](Bytes& b) { b[12] = 3; }, PageMapFault::Damaged,
        true);
    // The high byte of the record count becomes 2, which makes 2 * 256 + 4 = 516 records for 512
    // pages.
    changed(
        "more records than pages", [](Bytes& b) { b[13] = 2; }, PageMapFault::Damaged, true);
    changed(
        "state 3", [](Bytes& b) { b[18] = 3; }, PageMapFault::Damaged, true);
    // Unknown pages are left out of the file, so a record that claims this state is refused.
    changed(
        "state unknown", [](Bytes& b) { b[18] = 0; }, PageMapFault::Damaged, true);
    changed(
        "an unknown flag", [](Bytes& b) { b[19] = 0x04; }, PageMapFault::Damaged, true);
    // Byte 28 belongs to page 0's frame number, and page 0 was recorded without one. An absent
    // number has to be stored as zero.
    changed(
        "a frame number without its flag", [](Bytes& b) { b[28] = 1; }, PageMapFault::Damaged,
        true);
    // This is the high byte of the name's length: 8 becomes 0xFF08, or 65288 bytes.
    changed(
        "a name longer than the file", [](Bytes& b) { b[37] = 0xFF; }, PageMapFault::Damaged, true);
    // Bytes 00 02 read as 512, one past the last page.
    changed(
        "page 512", [](Bytes& b) { b[16] = 0x00, b[17] = 0x02; }, PageMapFault::Damaged, true);
    // Page 7 becomes a second page 0, so a page number that does not rise is refused.
    changed(
        "the second record's page before the first's",
        [](Bytes& b)
        {
            // Page 7's record follows page 0's (22 + 8 + 1024 bytes from 16).
            b[16 + 22 + 8 + 1024] = 0;
        },
        PageMapFault::Damaged, true);
    // The extra byte goes in before the checksum and is covered by it, so only the leftover length
    // gives it away.
    changed(
        "a byte after the last record", [](Bytes& b) { b.insert(b.end() - 4, 0); },
        PageMapFault::Damaged, true);

    const Bytes good2 = ReadBytes(TestDataPath("module-map-v2.pages"));
    ASSERT_GT(good2.size(), 100u);
    // Page 0's entry name, "logo", is its length at 16 + 22 + 8, then its bytes.
    const auto changed2 = [&](const char* name, auto change)
    {
        Bytes bytes = good2;
        change(bytes);
        Reseal(bytes);
        cases.push_back({name, bytes, PageMapFault::Damaged});
    };
    // Version 1 has no length byte for an entry name, so the "logo" field would be taken for the
    // start of the image and what follows would be out of step.
    changed2("version 2 read as version 1", [](Bytes& b) { b[8] = 1; });
    changed2("an entry's name longer than 64 bytes",
             [](Bytes& b)
             {
                 // The length says 65 and 61 bytes are added to the 4 of "logo", so the record
                 // still fits together and breaks nothing but the limit of 64.
                 b[16 + 22 + 8] = 65;
                 b.insert(b.begin() + 16 + 22 + 8 + 1 + 4, 61, 'x');
             });
    changed2("an entry's name longer than the file", [](Bytes& b) { b[16 + 22 + 8] = 0xFF; });
    changed2("an erased page with an entry's name",
             [](Bytes& b)
             {
                 // Page 7's record follows page 0's (22 + 8 + 1 + 4 + 1024 bytes from 16).
                 const std::size_t erased = 16 + 22 + 8 + 1 + 4 + 1024;
                 // An erased page has no file name, so the entry name's length comes right after
                 // the 22 fixed bytes. One byte is added to match the length 1, which leaves the
                 // name itself as the only thing wrong.
                 b[erased + 22] = 1;
                 b.insert(b.begin() + std::ptrdiff_t(erased) + 23, 'x');
             });

    for (const CCase& c : cases)
    {
        CPageMapProblem problem;
        EXPECT_FALSE(DecodePageMap(c.bytes, &problem)) << c.name;
        EXPECT_EQ(problem.fault, c.fault) << c.name << ": " << problem.reason;
        EXPECT_FALSE(problem.reason.empty()) << c.name;
    }
}
