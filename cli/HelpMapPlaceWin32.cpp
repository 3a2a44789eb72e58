/*
 * Gives the help's wording for the module maps' place under Windows' local application data.
 */
#include "cli/HelpTexts.h"

const char* const kModuleMapPlaceHelp = "%LOCALAPPDATA%\\glyphora\\modules\\NAME.pages";
