#pragma once

#include <QObject>
#include <functional>
#include <memory>

// While it lives, the window's stop signals come to the window's thread: the
// first kill, Ctrl+C or terminal hang-up (SIGTERM, SIGINT, SIGHUP) calls
// onStop there, from the event loop; a second one ends the program at once
// by that signal. Signals that the program was started with ignored stay
// ignored; the handlers found at the start are put back when it ends. One at
// a time. On Windows a window program gets no such signals, and it does
// nothing.
class CStopSignalWatcher final : public QObject
{
public:
    explicit CStopSignalWatcher(std::function<void()> onStop);
    ~CStopSignalWatcher() override;
    CStopSignalWatcher(const CStopSignalWatcher&) = delete;
    CStopSignalWatcher& operator=(const CStopSignalWatcher&) = delete;

private:
    struct CNative;
    std::unique_ptr<CNative> m_pNative;
};
