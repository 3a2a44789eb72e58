#pragma once

#include "pageset/ImportOptions.h"
#include "protocol/OledPageImage.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

// Where a page of the import came from.
struct CImportedPage
{
    std::string_view input;
    std::int32_t frame = 0;
    std::int32_t delayMs = 0; // the frame's time in an animation, else 0
};

enum class EImportOutcome
{
    Done,    // every page was made and handed over
    Refused, // an input could not be imported; the message is on standard error
    Stopped, // onPage asked to stop
};

// Imports the inputs in order, each with the chosen frame or, with
// bAllFrames, every frame from the first: decoding, then the steps of the
// options' settings (on every processor, RenderPictureBatch), into a page.
// onPage gets each page and returns false to stop. The first input
// that cannot be read, is refused or lacks the frame ends the import with
// "glyphora-cli: INPUT: reason" on standard error; pages handed over before
// stay handed over, so a caller that writes nothing on failure collects them
// first. A picture that the program's BMP codec reads (uncompressed 24-bit
// BMP) goes through it; any other, through Qt's readers in the reader module,
// which is loaded for the first of them (cli/ReaderModuleLoader.h). Needs no
// display; SVG pictures start a GUI application on Qt's offscreen platform
// (see CPictureReaderEnvironment).
EImportOutcome ImportPictures(
    std::span<const std::string_view> inputs, const CImportOptions& options,
    const std::function<bool(const OledPageImage& image, const CImportedPage& page)>& onPage);

// The pages the import of the inputs gives, counted from their headers
// (each file's frames with bAllFrames, else one a file), without decoding
// any: a run can be refused before its pictures are decoded. A file whose
// header cannot be read counts one; its import says why.
std::size_t CountImportPages(std::span<const std::string_view> inputs,
                             const CImportOptions& options);
