/*
 * Gives the help's line on import formats for a build that reads only BMP.
 */
#include "cli/HelpTexts.h"

// Needs the extern declaration in the header: a const at namespace scope would otherwise be local
// to this source, and the help could not link to it.
const char* const kImportFormatsHelp =
    "         this build reads uncompressed 24-bit BMP pictures only;\n";
