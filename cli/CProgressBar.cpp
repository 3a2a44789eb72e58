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
    if (!m_bEnabled || (m_bShown && done == m_done && note == m_note) || m_total == 0)
    {
        return;
    }
    m_done = std::min(done, m_total);
    m_note = note;
    m_bShown = true;
    const std::uint32_t filled = std::uint32_t(std::uint64_t(kBarWidth) * m_done / m_total);
    std::string bar(filled, '#');
    bar.append(kBarWidth - filled, '-');
    if (m_note.empty())
    {
        std::fprintf(stderr, "\r[%s] %u/%u %s", bar.c_str(), unsigned(m_done), unsigned(m_total),
                     m_unit.c_str());
    }
    else
    {
        // The note may be shorter than what stood there before.
        std::fprintf(stderr, "\r[%s] %s\033[K", bar.c_str(), m_note.c_str());
    }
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
