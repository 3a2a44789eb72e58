#pragma once

#include "protocol/OledPageImage.h"

#include <cstddef>
#include <deque>
#include <optional>

// The steps that can be taken back and done again, each kept as the whole
// 128 x 64 picture from before it (1 KiB a step). Undo and redo together
// hold at most the depth's pictures.
class CUndoHistory
{
public:
    static constexpr std::size_t kDefaultDepth = 1024;

    // depth: how many steps can be taken back, at least 1.
    explicit CUndoHistory(std::size_t depth = kDefaultDepth);

    // A new step, with the picture from before it. Beyond the depth the
    // oldest step is dropped; the steps that were taken back can no longer
    // be done again.
    void Record(const OledPageImage& before);

    // Takes back the last step. current is the picture now; it is kept for
    // Redo. Gives the picture to show, or none when no step is left.
    std::optional<OledPageImage> Undo(const OledPageImage& current);

    // Does the last step taken back again; current is kept for Undo. None
    // when no step was taken back since the last new step.
    std::optional<OledPageImage> Redo(const OledPageImage& current);

    std::size_t UndoCount() const { return m_undo.size(); }
    std::size_t RedoCount() const { return m_redo.size(); }

private:
    // Takes the last picture of `from` to show, and keeps current in `to`.
    static std::optional<OledPageImage> Move(std::deque<OledPageImage>& from,
                                             std::deque<OledPageImage>& to,
                                             const OledPageImage& current);

    std::size_t m_depth;
    std::deque<OledPageImage> m_undo;
    std::deque<OledPageImage> m_redo;
};
