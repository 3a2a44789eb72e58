#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a run of pages was and how it ended, and the run's last line in
// words, the same for the command-line tool and the window.
enum class ERunKind
{
    Burn,
    Erase,
};

enum class ERunEnd
{
    Finished,  // every planned page was tried
    Stopped,   // a stop request ended it after a page
    NoReply,   // a page got no reply, so the run ended after it
    MapFailed, // the module map could not record a page, so the run ended after it
};

struct CRunOutcome
{
    ERunKind kind = ERunKind::Burn;
    ERunEnd end = ERunEnd::Finished;
    std::vector<std::int32_t> planned;    // in the order of the run
    std::vector<std::int32_t> complete;   // acknowledged in full
    std::optional<std::int32_t> lastPage; // the last page tried
    bool bAllAnswered = false;            // every page tried and every reply came
    bool bMapFailed = false;              // a page could not be recorded in the map

    // The planned pages that are not complete.
    std::vector<std::int32_t> NotDone() const;
    // Every page tried got its replies and its record in the map: the run
    // succeeded as far as it went.
    bool IsAnsweredAndRecorded() const { return bAllAnswered && !bMapFailed; }
};

// "Complete: 20-22; not burned: 23-24." after what ended the run before its
// end: "Stopped after page 22. " for a stop request (only when
// bTellStopRequest: whoever asked may know it already), "Page 22 got no
// reply; the run stopped after it. "; and " Stopped: the module map could
// not record every page." at the end when the map failed.
std::string RunOutcomeText(const CRunOutcome& outcome, bool bTellStopRequest);

// What a front end tells as soon as a stop of a run is asked for, while page
// is still in progress: "Stopping after page 22…".
std::string StoppingText(std::int32_t page);

// The problem told when the map could not record a page of a run that ends
// after it: "the module map cannot record page 60; the run stops after it."
std::string MapStopText(std::int32_t page);
