/*
 * Gives the help's lines on import formats for a build with the wider choice of picture readers.
 */
#include "cli/HelpTexts.h"

const char* const kImportFormatsHelp =
    "         it reads PNG, JPEG, GIF, BMP, ICO, PBM/PGM/PPM, XBM/XPM, WebP, TIFF\n"
    "         and SVG pictures;\n";
