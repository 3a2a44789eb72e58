/*
 * Ignores onStop and leaves m_pNative null; CNative is defined for unique_ptr's deletion.
 */
#include "app/CStopSignalWatcher.h"

struct CStopSignalWatcher::CNative
{
};

CStopSignalWatcher::CStopSignalWatcher(std::function<void()>) {}

CStopSignalWatcher::~CStopSignalWatcher() = default;
