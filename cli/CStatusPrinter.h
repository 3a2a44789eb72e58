#pragma once

#include "cli/CProgressBar.h"
#include "session/CModuleSession.h"

#include <optional>
#include <string>

// Prints a module session's status texts on standard output as they come,
// one a line, with a progress bar on standard error (on a terminal only)
// while the command counts. unit names what the command counts ("bytes",
// "pages"). Must outlive the observer it hands out.
class CStatusPrinter
{
public:
    explicit CStatusPrinter(std::string unit) : m_unit(std::move(unit)) {}

    CSessionObserver Observer();
    // Prints a text of the program's own the same way.
    void Print(const std::string& text);

private:
    std::string m_unit;
    std::optional<CProgressBar> m_bar;
};
