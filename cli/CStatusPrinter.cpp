#include "cli/CStatusPrinter.h"

#include <cstdio>

CSessionObserver CStatusPrinter::Observer()
{
    CSessionObserver observer;
    observer.status = [this](const std::string& text) { Print(text); };
    observer.progress = [this](std::uint32_t done, std::uint32_t total)
    {
        if (!m_bar)
        {
            m_bar.emplace(total, m_unit);
        }
        m_bar->Update(done);
    };
    return observer;
}

void CStatusPrinter::Print(const std::string& text)
{
    // The bar leaves the line, so that the text stands on a clean one; the
    // next progress draws it again.
    if (m_bar)
    {
        m_bar->Clear();
    }
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}
