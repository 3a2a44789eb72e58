/*
 * Feeds SVG documents from memory to CPictureReader, as plain text, gzipped, or nested in one
 * another as base64 data. Small builders around SvgWith compose the texts, and kSvgCases pairs a
 * function that makes the bytes with the refusal expected for them. The parameterised test puts a
 * picture in a temporary folder, makes the bytes with that folder's path and requires opening or
 * reading to fail for that reason. The last test is the counterpart: documents that need nothing
 * from outside must still be drawn, so a reader that refused everything would not pass.
 */
#include "readers/PictureReader.h"
#include "tests/support/CaseName.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <span>
#include <zlib.h>

// An SVG picture is drawn from itself alone: an image or use that names
// another file, a local path or an address is refused before anything is
// drawn, and an SVGZ is inflated only up to the decoding limit.
namespace
{
// A picture the SVG may point at: black all over.
const std::string kBlackPng = "black.png";

// Both namespaces are declared here, so an xlink:href in the body is properly bound; the cases
// about undeclared prefixes have to get round that. The body goes in unescaped.
std::string SvgWith(const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"128\" height=\"64\">" +
           body + "</svg>";
}

// An SVG of one whole-page image from href.
std::string ImageSvg(const std::string& href)
{
    return SvgWith("<image width=\"128\" height=\"64\" xlink:href=\"" + href + "\"/>");
}

// Compresses text repeat times over as one gzip stream, holding a single copy in memory; repeat
// must be at least 1, or the stream is never finished. SvgzOfMoreThan384MiB passes 385 copies of a
// little over 1 MiB each, which inflate to more than 385 MiB.
std::vector<std::uint8_t> Gzip(const std::string& text, std::size_t repeat = 1)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
    // Level 1 keeps the 385 MiB case quick.
    EXPECT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> chunk(1 << 16);
    for (std::size_t i = 0; i < repeat; ++i)
    {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        stream.avail_in = uInt(text.size());
        // Finishing on the last copy alone keeps all copies in one stream.
        const int flush = i + 1 == repeat ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // A full output chunk may mean that more is waiting, so deflate is called again until it
        // leaves room, and on the last copy until it reports the end of the stream.
        do
        {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            status = deflate(&stream, flush);
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    deflateEnd(&stream);
    return out;
}

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    // The braces pick the constructor from two iterators, as iterators cannot be list elements of
    // type uint8_t.
    return {text.begin(), text.end()};
}

// An SVG whose one image is an SVG picture (or SVGZ) as inline data.
std::string SvgOfInlineSvg(std::span<const std::uint8_t> inner)
{
    return ImageSvg("data:image/svg+xml;base64," + hostile::Base64({inner.begin(), inner.end()}));
}

// An SVG without the xlink namespace declared, drawing the file at path.
std::string UndeclaredXlinkSvg(const std::string& prefix, const std::string& path)
{
    // SvgWith cannot be used here because it declares xlink. The prefix text is put in front of
    // the image element.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"64\">" + prefix +
           "<image width=\"128\" height=\"64\" xlink:href=\"" + path + "\"/></svg>";
}

struct CSvgCase
{
    const char* name;
    // A function rather than ready bytes, since the folder's path is known only when the test
    // runs. The lambdas in the table capture nothing and so convert to this pointer.
    std::vector<std::uint8_t> (*make)(const std::filesystem::path& folder);
    EPictureRefusal refusal; // NotInThisBuild: refers outside; NotAPicture: taken
};

const CSvgCase kSvgCases[] = {
    {"ImageByAbsolutePath",
     [](const std::filesystem::path& folder)
     { return Bytes(ImageSvg((folder / kBlackPng).string())); },
     EPictureRefusal::NotInThisBuild},
    {"ImageByFileUrl",
     [](const std::filesystem::path& folder)
     { return Bytes(ImageSvg("file://" + (folder / kBlackPng).string())); },
     EPictureRefusal::NotInThisBuild},
    {"ImageByRelativeName",
     [](const std::filesystem::path&)
     { return Bytes(SvgWith("<image width=\"128\" height=\"64\" href=\" " + kBlackPng + "\"/>")); },
     EPictureRefusal::NotInThisBuild},
    {"ImageOnTheNetwork",
     [](const std::filesystem::path&) {
         // The address is from a block reserved for documentation, so no real host is meant.
         return Bytes(SvgWith("<image width=\"9\" height=\"9\" href=\"http://192.0.2.1/a.png\"/>"));
     },
     EPictureRefusal::NotInThisBuild},
    {"UseOfAnotherFile",
     [](const std::filesystem::path&)
     { return Bytes(SvgWith("<use xlink:href=\"other.svg#r\"/>")); },
     EPictureRefusal::NotInThisBuild},
    {"StyleSheetFromADevice",
     [](const std::filesystem::path&)
     {
         // The device never reaches an end, so a reader that loaded the style sheet would not come
         // back. The reference stands before the root element, where a look at the elements alone
         // would not find it.
         return Bytes("<?xml version=\"1.0\"?>\n"
                      "<?xml-stylesheet type=\"text/css\" href=\"/dev/zero\"?>\n" +
                      SvgWith("<rect width=\"128\" height=\"64\"/>"));
     },
     EPictureRefusal::NotInThisBuild},
    {"ImageByAbsolutePathInSvgz",
     [](const std::filesystem::path& folder)
     { return Gzip(ImageSvg((folder / kBlackPng).string())); },
     EPictureRefusal::NotInThisBuild},
    {"SvgzOfMoreThan384MiB",
     [](const std::filesystem::path&)
     { return Gzip(SvgWith("<!--") + std::string(std::size_t(1) << 20, ' '), 385); },
     EPictureRefusal::TooLarge},
    // The renderer reads the document without namespaces: an undeclared
    // prefix, or another one, still names the file.
    {"ImageWithUndeclaredXlink",
     [](const std::filesystem::path& folder)
     { return Bytes(UndeclaredXlinkSvg("", (folder / kBlackPng).string())); },
     EPictureRefusal::NotInThisBuild},
    {"UndeclaredPrefixBeforeADeclaredHref",
     [](const std::filesystem::path& folder)
     {
         // A parser that checks namespaces stops with an error at foo:bar, before it reaches the
         // image. The refusal must still be for the reference, not for a malformed document.
         return Bytes(SvgWith("<foo:bar/><image width=\"128\" height=\"64\" xlink:href=\"" +
                              (folder / kBlackPng).string() + "\"/>"));
     },
     EPictureRefusal::NotInThisBuild},
    {"HrefUnderAnotherPrefix",
     [](const std::filesystem::path& folder)
     {
         // The reference cannot be found by looking for xlink:href or a bare href; the part after
         // the prefix has to count.
         return Bytes(SvgWith("<image width=\"128\" height=\"64\" other:href=\"" +
                              (folder / kBlackPng).string() + "\"/>"));
     },
     EPictureRefusal::NotInThisBuild},
    {"ImageOfAPartOfTheFile",
     [](const std::filesystem::path&)
     { return Bytes(SvgWith("<image width=\"128\" height=\"64\" href=\"#r\"/>")); },
     EPictureRefusal::NotInThisBuild},
    {"InlineSvgReferringToAFile",
     [](const std::filesystem::path& folder)
     { return Bytes(SvgOfInlineSvg(Bytes(ImageSvg((folder / kBlackPng).string())))); },
     EPictureRefusal::NotInThisBuild},
    {"InlineSvgzReferringToAFile",
     [](const std::filesystem::path& folder)
     { return Bytes(SvgOfInlineSvg(Gzip(ImageSvg((folder / kBlackPng).string())))); },
     EPictureRefusal::NotInThisBuild},
    {"InlineSvgInsideInlineSvgReferringToAFile",
     [](const std::filesystem::path& folder)
     {
         // The outer two documents refer to inline data alone, so the path comes to light only
         // when the check goes down through both levels.
         return Bytes(
             SvgOfInlineSvg(Bytes(SvgOfInlineSvg(Bytes(ImageSvg((folder / kBlackPng).string()))))));
     },
     EPictureRefusal::NotInThisBuild},
    {"NotWellFormed",
     [](const std::filesystem::path&) { return Bytes(SvgWith("<rect width=\"128\">")); },
     EPictureRefusal::NotAPicture},
    {"CutSvgz",
     [](const std::filesystem::path&)
     {
         // Half of the bytes keep the gzip header but lose the end of the data and the trailer, so
         // inflating starts and cannot finish.
         std::vector<std::uint8_t> bytes = Gzip(SvgWith("<rect width=\"128\" height=\"64\"/>"));
         bytes.resize(bytes.size() / 2);
         return bytes;
     },
     EPictureRefusal::NotAPicture},
};

class SvgReferenceTest : public ::testing::TestWithParam<CSvgCase>
{
};
} // namespace

TEST_P(SvgReferenceTest, IsRefusedWithoutReadingIt)
{
    // Made before the reader and therefore destroyed after it.
    const CPictureReaderEnvironment environment;
    CTempFolder folder;
    std::vector<std::uint8_t> black(128 * 64, 0);
    const std::string pgm = "P5 128 64 255\n";
    black.insert(black.begin(), pgm.begin(), pgm.end());
    // A real picture of the page's size, in PGM form, lies at the path the cases name, so a
    // refusal cannot be explained by the file not being there.
    WriteBytes(folder / kBlackPng, black);
    CPictureReader reader;
    CPictureProblem problem;
    CPictureFrame frame;
    // Either step may refuse. When OpenBytes fails, ReadFrame is not called and the problem stays
    // the one from opening.
    EXPECT_FALSE(reader.OpenBytes(GetParam().make(folder.Path()), &problem) &&
                 reader.ReadFrame(0, &frame, &problem));
    EXPECT_EQ(problem.refusal, GetParam().refusal) << PictureProblemText(problem);
}

INSTANTIATE_TEST_SUITE_P(Files, SvgReferenceTest, ::testing::ValuesIn(kSvgCases), CaseName());

TEST(SvgReference, InlineDataAndPartsOfTheFileAreDrawn)
{
    const CPictureReaderEnvironment environment;
    const std::string pgmBase64 = "UDUgMSAxIDI1NQoA"; // "P5 1 1 255\n" and a black pixel
    // Each of these blackens the whole page: the single pixel is stretched over it, and a rect
    // without a fill is black by default.
    const std::string cases[] = {
        SvgWith("<image width=\"128\" height=\"64\" preserveAspectRatio=\"none\" "
                "xlink:href=\"data:image/x-portable-graymap;base64," +
                pgmBase64 + "\"/>"),
        SvgWith("<defs><rect id=\"r\" width=\"128\" height=\"64\"/></defs>"
                "<use xlink:href=\"#r\"/>"),
        // An SVG picture as inline data, drawn from itself.
        SvgOfInlineSvg(Bytes(SvgWith("<rect width=\"128\" height=\"64\"/>"))),
        // A link and the usual document type, neither of which is read.
        "<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" +
            SvgWith("<a xlink:href=\"http://192.0.2.1/\"><rect width=\"128\" height=\"64\"/></a>"),
    };
    for (const std::string& text : cases)
    {
        // The gzipped form of each text has to give the same picture as the plain one.
        for (const std::vector<std::uint8_t>& bytes : {Bytes(text), Gzip(text)})
        {
            CPictureReader reader;
            CPictureProblem problem;
            CPictureFrame frame;
            // ASSERT rather than EXPECT, since without a frame there are no pixels to look at
            // below.
            ASSERT_TRUE(reader.OpenBytes(bytes, &problem) && reader.ReadFrame(0, &frame, &problem))
                << text << ": " << PictureProblemText(problem);
            ASSERT_EQ(frame.picture.width, 128);
            EXPECT_EQ(frame.picture.grey[64 * 32 + 64], 0) << text;
        }
    }
}
