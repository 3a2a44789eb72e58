#pragma once

#include <functional>
#include <optional>
#include <string_view>

class CModuleSession;

// The frame of every device command of glyphora-cli.

// Connects the session as the window does at start-up (when the module is
// not there, prints the window's text, "Open Com port failed." with the
// device and the system's reason, or "Open Com port success. But can not
// find OLED Module.", on standard error) and, when the module is there and
// no stop signal came meanwhile, runs command on it, with the program's stop
// signals going through the session's cancel (CStopSignalGuard); then closes
// the port. A close event that could not be made is reported on standard
// error first.
// With traceFile (--trace FILE) every byte on the line goes to that file
// (CLineTrace); a file that cannot be written is reported, naming it, before
// anything is sent, and ends the command as failed, as a trace that could
// not be written whole does at the end. Gives the command's exit code; when
// a stop signal came, the program ends by that signal once the command is
// done.
int RunWithStopSignals(CModuleSession& session, const std::function<int()>& command,
                       std::optional<std::string_view> traceFile = std::nullopt);
