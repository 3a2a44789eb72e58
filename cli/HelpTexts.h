#pragma once

// The parts of glyphora-cli --help that differ between builds, each from the
// source of its kind of build (chosen in cli/CMakeLists.txt).

// The formats that import reads, as lines of the help (indented, ending in
// ";\n"): HelpFormatsQt.cpp (the picture readers) or HelpFormatsBmp.cpp.
extern const char* const kImportFormatsHelp;

// Where the module maps are kept, NAME standing for the module's name:
// HelpMapPlacePosix.cpp or HelpMapPlaceWin32.cpp.
extern const char* const kModuleMapPlaceHelp;
