#pragma once

#include "readers/PictureReader.h"

#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

class QImage;

// The grey pictures of a GIF animation's frames, made from the screen that
// Qt's reader composites them on. A frame read right after the one before
// changes its own rectangle and that one's only: the picture kept of the
// frame before is brought up to date there (a small file of 1 x 1 frames on
// a screen of 16,384 x 4,096 took seconds a frame). A picture asked for at a
// reduced size is the area average of the screen (alpha-weighted grey, so
// that compositing it over a background gives the average of the
// composited screen), and a frame then costs what its rectangle holds, not
// what the screen does.
class CGifFramePictures
{
public:
    // The picture of frame `index`, from image, the whole screen once that
    // frame is on it; changed: the rectangles where the screen may differ
    // from that of frame index - 1, or none (anywhere). reduced: the picture's size when
    // it is to be smaller than the screen (none: the screen's own; the
    // caller records the size it stands for). With
    // bKeep the picture is kept for the next frame. False with *pProblem set
    // for an image the readers refuse.
    bool Take(std::int32_t index, const QImage& image,
              const std::optional<std::vector<QRect>>& changed, std::optional<QSize> reduced,
              bool bKeep, CGreyPicture* pPicture, CPictureProblem* pProblem);

private:
    // Where each reduced column and row begins on the screen, and one more:
    // the screen's side.
    struct CBlocks
    {
        std::vector<std::int32_t> columns;
        std::vector<std::int32_t> rows;
    };

    void Reduce(const QImage& image, const QRect& area);

    CGreyPicture m_picture; // the frame read last, at the size asked for
    std::int32_t m_nFrame = -1;
    QSize m_screen;
    std::optional<QSize> m_reduced;
    CBlocks m_blocks;
};
