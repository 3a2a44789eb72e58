/*
 * Keeps whole pictures in two deques, newest at the back. Record adds to the undo side and empties
 * the redo side, while Undo and Redo move one picture across through Move, so their total stays
 * the same.
 */
#include "drawing/CUndoHistory.h"

#include <algorithm>

// A depth of 0 would make Record call pop_front on an empty deque.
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
    return Move(m_undo, m_redo, current);
}

std::optional<OledPageImage> CUndoHistory::Redo(const OledPageImage& current)
{
    return Move(m_redo, m_undo, current);
}

std::optional<OledPageImage> CUndoHistory::Move(std::deque<OledPageImage>& from,
                                                std::deque<OledPageImage>& to,
                                                const OledPageImage& current)
{
    if (from.empty())
    {
        return std::nullopt;
    }
    const OledPageImage picture = from.back();
    from.pop_back();
    to.push_back(current);
    return picture;
}
