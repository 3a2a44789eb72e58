/*
 * Gives the help's wording for the module maps' place under the XDG data folder.
 */
#include "cli/HelpTexts.h"

const char* const kModuleMapPlaceHelp =
    "$XDG_DATA_HOME/glyphora/modules/NAME.pages (~/.local/share when XDG_DATA_HOME\n"
    "is not set)";
