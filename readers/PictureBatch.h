#pragma once

#include "readers/PictureFrames.h"

#include <cstddef>
#include <span>

// The pages of several picture files, each as RenderPictureFrames makes them,
// decoded and rendered by a pool of threads: threads of them (0: one for
// each processor the program may use), and never more pictures opened or
// decoded at a time than kBatchDecodeBudget allows, by their files' and then
// their headers' sizes (one picture always). onPage gets every page on the
// calling thread, in the order of the inputs and of their frames, with the
// input's index; the pages are the same whatever the number of threads. At
// most twice as many inputs as threads are in work or wait to be handed
// over, so memory is bounded by the pool, not by the number of inputs. The
// first input that is refused ends the batch with *pFailedInput and
// *pProblem set (pages of the inputs before it are handed over first); false
// from onPage stops it. Pictures that need the calling thread (the first SVG
// picture of a command-line program starts its GUI application) are decoded
// there.
constexpr std::int64_t kBatchDecodeBudget = std::int64_t(1) << 30;

EPictureFramesOutcome RenderPictureBatch(
    std::span<const std::filesystem::path> paths, const CPictureSettings& settings,
    std::int32_t frame, bool bAllFrames, std::int32_t threads,
    const std::function<bool(std::size_t input, std::int32_t frame, std::int32_t delayMs,
                             const OledPageImage& page)>& onPage,
    std::size_t* pFailedInput, CPictureProblem* pProblem);
