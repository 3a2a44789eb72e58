#include "cli/PictureImport.h"

#include "cli/ReaderModuleLoader.h"
#include "readers/PictureBatch.h"
#include "util/PrintableName.h"
#include "util/Utf8Path.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
void Report(std::string_view input, const std::string& reason)
{
    std::fprintf(stderr, "glyphora-cli: %s: %s\n", PrintableName(input).c_str(), reason.c_str());
}

// The pictures that the program's own BMP road does not read go to Qt's
// readers in the reader module, loaded for the first of them; the readers'
// environment (CPictureReaderEnvironment) is begun with it and ended with
// the import.
class CQtReaders
{
public:
    CQtReaders() = default;
    ~CQtReaders()
    {
        if (m_pEnvironment != nullptr)
        {
            m_pModule->endEnvironment(m_pEnvironment);
        }
    }
    CQtReaders(const CQtReaders&) = delete;
    CQtReaders& operator=(const CQtReaders&) = delete;

    // The module with its environment begun, or nullptr with *pReason set
    // (empty in a build without the readers).
    const CReaderModuleEntry* Begin(std::string* pReason)
    {
        if (m_pEnvironment == nullptr)
        {
            m_pModule = LoadReaderModule(pReason);
            if (m_pModule == nullptr)
            {
                if (!pReason->empty())
                {
                    *pReason = "the picture readers cannot be loaded: " + *pReason;
                }
                return nullptr;
            }
            m_pEnvironment = m_pModule->beginEnvironment();
            if (m_pEnvironment == nullptr)
            {
                *pReason = "out of memory";
                return nullptr;
            }
        }
        return m_pModule;
    }

private:
    const CReaderModuleEntry* m_pModule = nullptr;
    void* m_pEnvironment = nullptr;
};
} // namespace

EImportOutcome ImportPictures(
    std::span<const std::string_view> inputs, const CImportOptions& options,
    const std::function<bool(const OledPageImage& image, const CImportedPage& page)>& onPage)
{
    CQtReaders qtReaders;
    std::vector<std::filesystem::path> paths;
    for (const std::string_view input : inputs)
    {
        paths.push_back(PathFromUtf8(input));
    }
    // The inputs from first on, through the readers of one kind; pages go to
    // onPage with their input's index in inputs.
    const auto render = [&](decltype(&RenderPictureBatch) batch, std::size_t first,
                            std::size_t* pFailed, CPictureProblem* pProblem)
    {
        const EPictureFramesOutcome outcome = batch(
            std::span(paths).subspan(first), options.settings, options.frame, options.bAllFrames, 0,
            [&](std::size_t input, std::int32_t frame, std::int32_t delayMs,
                const OledPageImage& page) {
                return onPage(page, CImportedPage{inputs[first + input], frame, delayMs});
            },
            pFailed, pProblem);
        *pFailed += first;
        return outcome;
    };
    // The BMP pictures that the program's codec reads; from the first other
    // picture on, Qt's readers.
    std::size_t failed = 0;
    CPictureProblem problem;
    EPictureFramesOutcome outcome = render(&RenderPictureBatch, 0, &failed, &problem);
    if (outcome == EPictureFramesOutcome::Refused &&
        problem.refusal == EPictureRefusal::NotInThisBuild)
    {
        std::string reason;
        const CReaderModuleEntry* pModule = qtReaders.Begin(&reason);
        if (pModule == nullptr && !reason.empty())
        {
            Report(inputs[failed], reason);
            return EImportOutcome::Refused;
        }
        if (pModule != nullptr)
        {
            outcome = render(pModule->renderPictureBatch, failed, &failed, &problem);
        }
    }
    if (outcome == EPictureFramesOutcome::Refused)
    {
        Report(inputs[failed], PictureProblemText(problem));
        return EImportOutcome::Refused;
    }
    if (outcome == EPictureFramesOutcome::Stopped)
    {
        return EImportOutcome::Stopped;
    }
    return EImportOutcome::Done;
}

std::size_t CountImportPages(std::span<const std::string_view> inputs,
                             const CImportOptions& options)
{
    if (!options.bAllFrames)
    {
        return inputs.size();
    }
    CQtReaders qtReaders;
    std::size_t pages = 0;
    for (const std::string_view input : inputs)
    {
        const std::filesystem::path path = PathFromUtf8(input);
        CPictureReader reader;
        CPictureProblem problem;
        std::int32_t frames = reader.Open(path, &problem) ? reader.FrameCount() : -1;
        if (frames < 0 && problem.refusal == EPictureRefusal::NotInThisBuild)
        {
            std::string reason;
            if (const CReaderModuleEntry* pModule = qtReaders.Begin(&reason))
            {
                frames = pModule->frameCount(path);
            }
        }
        pages += frames >= 0 ? std::size_t(frames) : 1;
    }
    return pages;
}
