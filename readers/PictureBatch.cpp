/*
 * Renders inputs on worker threads but hands their pages to onPage on the calling thread, in input
 * order. A worker takes the next index in Work, renders it in Render and stores the result in that
 * input's slot of m_results, where Next waits for it and empties it. One mutex guards the shared
 * counters and slots, and one condition variable signals a delivered input, a finished result,
 * freed budget and the stop. The workers must be joined before the CBatch they refer to goes away.
 */
#include "readers/PictureBatch.h"

#include "util/ProcessorCount.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace
{
struct CRenderedPage
{
    std::int32_t frame = 0;
    std::int32_t delayMs = 0;
    OledPageImage page{};
};

struct CInputPages
{
    EPictureFramesOutcome outcome = EPictureFramesOutcome::Done;
    std::vector<CRenderedPage> pages;
};

// What a decode of a picture of that size may need at most: its pixels in
// 32 bits, and their grey and alpha.
std::int64_t DecodeCost(const CPictureReader& reader)
{
    // That is 4 + 1 + 1 bytes a pixel: 1,000 x 1,000 pixels cost 6,000,000.
    return std::int64_t(reader.Width()) * std::int64_t(reader.Height()) * 6;
}

// What opening the file may hold in memory: its bytes.
std::int64_t FileCost(const std::filesystem::path& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A size that cannot be read counts as 0, and Render goes on to Open all the same. Larger
    // sizes are capped at the budget, which also keeps the conversion to a signed type in range.
    return error ? 0 : std::int64_t(std::min<std::uintmax_t>(size, kBatchDecodeBudget));
}

class CBatch
{
public:
    CBatch(std::span<const std::filesystem::path> paths, const CPictureSettings& settings,
           std::int32_t frame, bool bAllFrames, std::size_t window)
        : m_paths(paths), m_settings(settings), m_frame(frame), m_bAllFrames(bAllFrames),
          m_window(window), m_results(paths.size())
    {
    }

    // A worker thread: takes the next input while the window allows, until
    // the inputs end or the batch stops.
    void Work()
    {
        for (;;)
        {
            std::size_t input = 0;
            {
                std::unique_lock lock(m_mutex);
                // With m_window 8 and nothing delivered, inputs 0 to 7 can be taken; input 8 waits
                // until Next(0) sets m_delivered to 1.
                m_changed.wait(lock,
                               [this] {
                                   return m_bStopping || m_next >= m_paths.size() ||
                                          m_next < m_delivered + m_window;
                               });
                if (m_bStopping || m_next >= m_paths.size())
                {
                    return;
                }
                input = m_next++;
            }
            // Runs without the lock, because TakeBudget and GiveBudget lock the same mutex
            // themselves.
            CInputPages result = Render(input);
            const std::lock_guard lock(m_mutex);
            m_results[input] = std::move(result);
            // Waking a single thread could reach one that waits for something else, as window,
            // results and budget share this variable.
            m_changed.notify_all();
        }
    }

    // On the calling thread: the results of input after input, in order.
    CInputPages Next(std::size_t input)
    {
        // Inputs have to be asked for in order and once each: m_delivered moves the window, and an
        // emptied slot is not filled again.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_results[input].has_value(); });
        CInputPages result = std::move(*m_results[input]);
        m_results[input].reset();
        m_delivered = input + 1;
        m_changed.notify_all();
        return result;
    }

    void Stop()
    {
        // Ends the workers that wait for an input; one that is rendering finishes first and sees
        // the flag on its next turn.
        const std::lock_guard lock(m_mutex);
        m_bStopping = true;
        m_changed.notify_all();
    }

private:
    CInputPages Render(std::size_t input)
    {
        CInputPages result;
        CPictureReader reader;
        reader.SetPlacementHint(m_settings);
        CPictureProblem ignored; // a refusal is repeated on the calling thread, which tells it
        // Opening checks the whole file in memory, decoding needs the
        // header's size: each under the budget in turn.
        const std::int64_t fileCost = FileCost(m_paths[input]);
        TakeBudget(fileCost);
        const bool bOpened = reader.Open(m_paths[input], &ignored);
        // The file's share goes back before the decode's share is asked for, so no worker holds
        // one while waiting for the other.
        GiveBudget(fileCost);
        if (!bOpened)
        {
            result.outcome = EPictureFramesOutcome::Refused;
            return result;
        }
        const std::int64_t cost = DecodeCost(reader);
        TakeBudget(cost);
        result.outcome = RenderReaderFrames(
            reader, m_settings, m_frame, m_bAllFrames,
            [&](std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)
            {
                result.pages.push_back({frame, delayMs, page});
                return true;
            },
            &ignored);
        GiveBudget(cost);
        return result;
    }

    void TakeBudget(std::int64_t cost)
    {
        std::unique_lock lock(m_mutex);
        // A picture on its own is let in whatever its cost; otherwise one above the budget would
        // wait forever.
        m_changed.wait(lock, [&]
                       { return m_decodeCost == 0 || m_decodeCost + cost <= kBatchDecodeBudget; });
        m_decodeCost += cost;
    }

    void GiveBudget(std::int64_t cost)
    {
        const std::lock_guard lock(m_mutex);
        m_decodeCost -= cost;
        m_changed.notify_all();
    }

    std::span<const std::filesystem::path> m_paths;
    const CPictureSettings& m_settings;
    std::int32_t m_frame;
    bool m_bAllFrames;
    std::size_t m_window;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::optional<CInputPages>> m_results;
    std::size_t m_next = 0;      // the next input a worker takes
    std::size_t m_delivered = 0; // inputs handed over so far
    std::int64_t m_decodeCost = 0;
    bool m_bStopping = false;
};
} // namespace

EPictureFramesOutcome RenderPictureBatch(
    std::span<const std::filesystem::path> paths, const CPictureSettings& settings,
    std::int32_t frame, bool bAllFrames, std::int32_t threads,
    const std::function<bool(std::size_t input, std::int32_t frame, std::int32_t delayMs,
                             const OledPageImage& page)>& onPage,
    std::size_t* pFailedInput, CPictureProblem* pProblem)
{
    const auto workers = std::min<std::size_t>(
        std::size_t(threads > 0 ? threads : UsableProcessorCount()), paths.size());
    CBatch batch(paths, settings, frame, bAllFrames, 2 * workers);
    std::vector<std::thread> pool;
    // With one worker or no input the pool stays empty, and the loop below does any rendering on
    // the calling thread.
    for (std::size_t i = 0; workers > 1 && i < workers; ++i)
    {
        pool.emplace_back([&batch] { batch.Work(); });
    }
    EPictureFramesOutcome outcome = EPictureFramesOutcome::Done;
    for (std::size_t input = 0; input < paths.size() && outcome == EPictureFramesOutcome::Done;
         ++input)
    {
        const auto onInputPage =
            [&](std::int32_t pageFrame, std::int32_t delayMs, const OledPageImage& page)
        { return onPage(input, pageFrame, delayMs, page); };
        std::optional<CInputPages> result;
        if (!pool.empty())
        {
            result = batch.Next(input);
        }
        // For a refused input, pages the worker made before the refusal are dropped: the input is
        // rendered again below, and onPage would get them twice.
        if (result && result->outcome == EPictureFramesOutcome::Done)
        {
            for (const CRenderedPage& page : result->pages)
            {
                if (!onInputPage(page.frame, page.delayMs, page.page))
                {
                    outcome = EPictureFramesOutcome::Stopped;
                    break;
                }
            }
            continue;
        }
        // Without the pool, and for what a worker could not read: here.
        outcome =
            RenderPictureFrames(paths[input], settings, frame, bAllFrames, onInputPage, pProblem);
        if (outcome == EPictureFramesOutcome::Refused && pFailedInput != nullptr)
        {
            *pFailedInput = input;
        }
    }
    // This must come before the joins: after an early end, workers may be waiting for a window
    // that no longer moves.
    batch.Stop();
    for (std::thread& thread : pool)
    {
        thread.join();
    }
    return outcome;
}
