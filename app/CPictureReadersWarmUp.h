#pragma once

#include <thread>

// Every picture reader of the toolkit is looked for and loaded at the first
// picture read (the icons, the menu bar's own), which costs the start as much
// as the fonts. On Linux this loads them on a thread of its own while the
// window is made (CPictureReadersWarmUpPosix.cpp); on Windows they load at
// the first picture (CPictureReadersWarmUpWin32.cpp): there such a thread
// crashed at its end (a std::thread, in freeing Qt's thread-local stack of
// regular expressions) or kept the program from ending (a QThread), under Wine.
class CPictureReadersWarmUp
{
public:
    CPictureReadersWarmUp();
    ~CPictureReadersWarmUp();
    CPictureReadersWarmUp(const CPictureReadersWarmUp&) = delete;
    CPictureReadersWarmUp& operator=(const CPictureReadersWarmUp&) = delete;

private:
    std::thread m_thread;
};
