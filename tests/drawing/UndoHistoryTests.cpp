/*
 * Drives an undo history with easily told-apart pictures and checks what each step hands back.
 * Record takes the picture as it stood before a change. Undo and Redo take the picture shown now
 * and return the one to show instead, or nullopt at the end of their direction. The picture passed
 * in matters: it is what the opposite direction returns later.
 */
#include "drawing/CUndoHistory.h"

#include <gtest/gtest.h>

namespace
{
OledPageImage Picture(std::uint8_t mark)
{
    OledPageImage picture;
    picture.fill(0xFF);
    picture[mark] = 0;
    return picture;
}
} // namespace

TEST(UndoHistory, WalksBackAndForthThroughThePictures)
{
    CUndoHistory history;
    // Pictures 0 -> 1 -> 2 -> 3, each step recorded with the one before it.
    for (std::uint8_t i = 0; i < 3; ++i)
    {
        history.Record(Picture(i));
    }
    EXPECT_EQ(history.Undo(Picture(3)), Picture(2));
    EXPECT_EQ(history.Undo(Picture(2)), Picture(1));
    EXPECT_EQ(history.Redo(Picture(1)), Picture(2));
    EXPECT_EQ(history.Undo(Picture(2)), Picture(1));
    EXPECT_EQ(history.Undo(Picture(1)), Picture(0));
    EXPECT_EQ(history.Undo(Picture(0)), std::nullopt);
    EXPECT_EQ(history.Redo(Picture(0)), Picture(1));
    EXPECT_EQ(history.Redo(Picture(1)), Picture(2));
    EXPECT_EQ(history.Redo(Picture(2)), Picture(3));
    EXPECT_EQ(history.Redo(Picture(3)), std::nullopt);
}

TEST(UndoHistory, ANewStepEndsTheRedo)
{
    CUndoHistory history;
    history.Record(Picture(0));
    history.Record(Picture(1));
    EXPECT_EQ(history.Undo(Picture(2)), Picture(1));
    // Picture 1 is shown after the undo, so it is what the new step records. The 2 waiting for
    // redo is dropped, while 0 stays below.
    history.Record(Picture(1)); // 1 -> 7
    EXPECT_EQ(history.RedoCount(), 0u);
    EXPECT_EQ(history.Redo(Picture(7)), std::nullopt);
    EXPECT_EQ(history.Undo(Picture(7)), Picture(1));
    EXPECT_EQ(history.Undo(Picture(1)), Picture(0));
}

TEST(UndoHistory, BeyondTheDepthDropsTheOldestStep)
{
    CUndoHistory history(3);
    // Five records at depth 3 keep pictures 2, 3 and 4, so the fourth Undo finds nothing.
    for (std::uint8_t i = 0; i < 5; ++i)
    {
        history.Record(Picture(i));
    }
    EXPECT_EQ(history.UndoCount(), 3u);
    EXPECT_EQ(history.Undo(Picture(5)), Picture(4));
    EXPECT_EQ(history.Undo(Picture(4)), Picture(3));
    EXPECT_EQ(history.Undo(Picture(3)), Picture(2));
    EXPECT_EQ(history.Undo(Picture(2)), std::nullopt);
    // Undo and redo together never hold more than the depth.
    EXPECT_EQ(history.RedoCount(), 3u);
}

TEST(UndoHistory, KeepsAThousandStepsByDefault)
{
    CUndoHistory history;
    for (int i = 0; i < 1100; ++i)
    {
        history.Record(Picture(std::uint8_t(i % 256)));
    }
    // Together these bound the default depth: at least 1000, and at most the 1100 steps recorded.
    EXPECT_GE(history.UndoCount(), 1000u);
    EXPECT_EQ(history.UndoCount(), CUndoHistory::kDefaultDepth);
}
