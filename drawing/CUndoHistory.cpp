#include "drawing/CUndoHistory.h"

#include <algorithm>

CUndoHistory::CUndoHistory(std::size_t depth) : m_depth(std::max<std::size_t>(depth, 1)) {}

void CUndoHistory::Record(const OledPageImage& before)
{
    m_redo.clear();
    if (m_undo.size() == m_depth)
    {
        m_undo.pop_front();
    }
    m_undo.push_back(before);
}

std::optional<OledPageImage> CUndoHistory::Undo(const OledPageImage& current)
{
    if (m_undo.empty())
    {
        return std::nullopt;
    }
    const OledPageImage before = m_undo.back();
    m_undo.pop_back();
    m_redo.push_back(current);
    return before;
}

std::optional<OledPageImage> CUndoHistory::Redo(const OledPageImage& current)
{
    if (m_redo.empty())
    {
        return std::nullopt;
    }
    const OledPageImage after = m_redo.back();
    m_redo.pop_back();
    m_undo.push_back(current);
    return after;
}
