#pragma once

#include <QString>

// Where the running program's Qt plugins lie beside it: on Windows the
// folder of its .exe, whose imageformats folder holds Qt's picture readers (a
// program without a Qt application object would not look there); empty on
// POSIX, where Qt finds them where they are installed.
QString ProgramPluginFolder();
