#pragma once

#include "tone/GreyPicture.h"
#include "tone/PictureSettings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Reads picture files for the import, and gives each frame as a grey picture
// with alpha. Built with the picture readers (GLYPHORA_IMAGE_READERS, the
// default) it takes PNG, JPEG, GIF (every frame), BMP in all its variants,
// ICO, PBM/PGM/PPM, XBM/XPM, WebP, TIFF and SVG, each recognised by its
// content, never by the file's name. Without them it reads uncompressed
// 24-bit BMP files only, through the program's own codec.
//
// Files are untrusted. A picture whose decoding would need more than
// kMaxDecodeBytes, or with a side above kMaxPictureSide, is refused from its
// header, before its pixels are allocated; a damaged or cut-off file is
// refused, never shown in part.

constexpr std::int64_t kMaxDecodeBytes = std::int64_t(384) << 20; // 4 bytes a pixel: 96 Mi pixels
constexpr std::int32_t kMaxPictureSide = 16384;
// The pixels of all the frames of one file together, by its headers (a GIF
// animation's image rectangles, a TIFF file's pages): 1 Gi, for example
// 300 frames of 1920 x 1080 or 100 pages of an A4 fax at 200 dpi, but not
// 11 pictures of the size limit. A file of more is refused when it is
// opened, whatever frame is asked for (a GIF animation's frame is made from
// the frames before it).
constexpr std::int64_t kMaxFramesPixels = std::int64_t(1) << 30;

inline constexpr const char* kNotAPictureText = "This file is not a picture that can be imported.";
inline constexpr const char* kTooLargeText = "The picture is too large.";

enum class EPictureRefusal
{
    Unreadable,     // the file could not be opened or read; detail: the system's reason
    NotAPicture,    // kNotAPictureText, and the detail when there is one (a damaged page)
    TooLarge,       // kTooLargeText, or the detail when there is one (frames too large together)
    NoSuchFrame,    // detail says which frames there are
    NotInThisBuild, // a picture this build has no reader for (built without the readers)
};

struct CPictureProblem
{
    EPictureRefusal refusal = EPictureRefusal::NotAPicture;
    std::string detail;
};

// The problem in words for people: the fixed text of a refusal, or the detail.
std::string PictureProblemText(const CPictureProblem& problem);

// A small copy of a frame in its own colours, for showing it to people:
// red, green, blue, alpha bytes, rows from the top.
struct CPictureThumbnail
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

struct CPictureFrame
{
    CGreyPicture picture;
    std::int32_t delayMs = 0;    // how long an animation shows this frame; 0 if it is none
    CPictureThumbnail thumbnail; // when asked for with SetThumbnailSide, else empty
};

class CPictureReader
{
public:
    CPictureReader();
    ~CPictureReader();
    CPictureReader(const CPictureReader&) = delete;
    CPictureReader& operator=(const CPictureReader&) = delete;

    // Opens the picture in the file, or in bytes, and reads its header. False
    // with *pProblem (when given) set when it cannot be read, is no picture
    // of a format this build reads, is damaged or too large. The file is
    // mapped or read once; the reader keeps what it needs.
    bool Open(const std::filesystem::path& path, CPictureProblem* pProblem = nullptr);
    bool OpenBytes(std::vector<std::uint8_t> bytes, CPictureProblem* pProblem = nullptr);

    // After a successful Open: the number of frames (1 for a still picture),
    // the header's size and the format's name ("png", "gif", ...).
    std::int32_t FrameCount() const;
    std::int32_t Width() const;
    std::int32_t Height() const;
    std::string FormatName() const;

    // From now on each frame read comes with a thumbnail that fits into
    // side x side pixels (0: none, the default). A build without the
    // picture readers gives none.
    void SetThumbnailSide(std::int32_t side);

    // From now on a JPEG frame that the placement of these settings shrinks
    // at least twofold is decoded at a reduced scale (libjpeg's DCT scaling,
    // to M/8 of its size with M the smallest that keeps it at least as large
    // as its placement); its picture then records the size it stands for,
    // from which RenderPage places it. The pages differ a little from those
    // of the full decode. Off by default (the import dialog changes the
    // placement after decoding).
    void SetPlacementHint(const CPictureSettings& settings);

    // Decodes frame index (0 is the first) into *pFrame. Frames read in
    // order are decoded once each; going back starts again from the first,
    // since an animation's frames build on each other. False with *pProblem
    // set for a frame that does not exist or cannot be decoded.
    bool ReadFrame(std::int32_t index, CPictureFrame* pFrame, CPictureProblem* pProblem = nullptr);

    struct CImpl;

private:
    std::unique_ptr<CImpl> m_pImpl;
};

// For a program without a window of its own (the command-line tool), to be
// created on the main thread before the first reader opens and kept while
// readers are used: the complaints of Qt and of the libraries under its
// readers (libpng, libtiff) about damaged files stay off standard error while
// a reader opens or decodes (the program says what is wrong in its own
// words), and SVG
// pictures, whose text needs the fonts of a GUI application, can be read
// without a display (a GUI application on Qt's offscreen platform is started
// for the first one). A program with a window needs none. One at a time.
class CPictureReaderEnvironment
{
public:
    CPictureReaderEnvironment();
    ~CPictureReaderEnvironment();
    CPictureReaderEnvironment(const CPictureReaderEnvironment&) = delete;
    CPictureReaderEnvironment& operator=(const CPictureReaderEnvironment&) = delete;

    struct CImpl;

private:
    std::unique_ptr<CImpl> m_pImpl;
};
