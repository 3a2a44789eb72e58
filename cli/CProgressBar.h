#pragma once

#include <cstdint>
#include <string>

// A one-line progress bar on standard error while a long command runs, drawn
// only when standard error is a terminal, so that logs and pipes get none.
class CProgressBar
{
public:
    // unit names what is counted ("bytes", "pages").
    CProgressBar(std::uint32_t total, std::string unit);
    ~CProgressBar(); // takes the bar off the line
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;

    // Draws the bar at done of total, followed by "done/total unit" or, when
    // note is given, by the note instead; draws only when the line would look
    // other than it does.
    void Update(std::uint32_t done, const std::string& note = {});
    // Takes the bar off the line, so that a text printed to the same
    // terminal stands on a clean line; the next Update draws it again.
    void Clear();

private:
    bool m_bEnabled;
    bool m_bShown = false;
    std::uint32_t m_total;
    std::string m_unit;
    std::string m_line; // as last drawn
};
