#pragma once

#include "protocol/CLineTiming.h"
#include "readers/PictureReader.h"
#include "run/RunPlan.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CPlatform;
class QWidget;

// "Page 7 holds a picture that the module map records." or "Pages 7-9 hold
// pictures that the module map records."
QString RecordedPagesText(const std::vector<std::int32_t>& pages);

// Burn pictures… from the files chosen to the start of the run: the Import
// picture dialog with the first file's preview and the settings in use,
// which go to every frame of every file; the pages those settings make, in
// the run's plan; and the plan's summary (CBurnSummaryDialog) with its time
// from the line's timing, whose Back goes back to the dialog as it was left.
class CBurnPicturesFlow
{
public:
    // The pages of a plan that the module map records as holding a picture,
    // as the map is when asked.
    using RecordedPages = std::function<std::vector<std::int32_t>(const CRunPlan& plan)>;

    // The dialogs are modal over owner; timing: the line's, of the run.
    CBurnPicturesFlow(CPlatform& platform, QWidget& owner, const CLineTiming& timing);

    // The plan of every frame of the files (in that order) into first,
    // first + 1, ... once Start is chosen; none when a dialog is cancelled,
    // or when a file is refused or the pages would not fit (after saying
    // why).
    std::optional<CRunPlan> Plan(std::int32_t first, const std::vector<QString>& paths,
                                 const RecordedPages& recordedPages);

private:
    // Every frame of the files through the import with settings; none when
    // one is refused, after saying which.
    std::optional<std::vector<CSourcedPicture>> Render(const std::vector<QString>& paths,
                                                       const CPictureSettings& settings);
    void ShowRefusal(const QString& path, const CPictureProblem& problem);

    CPlatform& m_platform;
    QWidget& m_owner;
    CLineTiming m_timing;
};
