/*
 * Redraws one terminal line in place: a carriage return goes back to its start and the new bar
 * overwrites the old. The line last drawn is kept, so an unchanged one costs no output.
 */
#include "cli/CProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace
{
constexpr std::uint32_t kBarWidth = 40;
}

CProgressBar::CProgressBar(std::uint32_t total, std::string unit)
    : m_bEnabled(::isatty(STDERR_FILENO) == 1), m_total(total), m_unit(std::move(unit))
{
}

CProgressBar::~CProgressBar()
{
    Clear();
}

void CProgressBar::Update(std::uint32_t done, const std::string& note)
{
    if (!m_bEnabled || m_total == 0)
    {
        return;
    }
    // The clamp keeps filled within 40, as kBarWidth - filled is unsigned and would wrap. The
    // product is 64-bit because 40 * shown can pass 32 bits; 514 of 1027 fills 20.
    const std::uint32_t shown = std::min(done, m_total);
    const std::uint32_t filled = std::uint32_t(std::uint64_t(kBarWidth) * shown / m_total);
    std::string line =
        "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] ";
    // The note may be shorter than what stood there before.
    line += note.empty() ? std::to_string(shown) + "/" + std::to_string(m_total) + " " + m_unit
                         : note + "\033[K";
    if (m_bShown && line == m_line)
    {
        return;
    }
    m_line = std::move(line);
    m_bShown = true;
    std::fputs(m_line.c_str(), stderr);
    std::fflush(stderr);
}

void CProgressBar::Clear()
{
    if (m_bShown)
    {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_bShown = false;
    }
}
