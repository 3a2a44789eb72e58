#pragma once

#include <functional>
#include <initializer_list>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

// Runs action on a thread of its own whose effective capabilities lack the
// given ones (CAP_SYS_ADMIN opens a terminal held exclusively,
// CAP_DAC_OVERRIDE any file), so that a test run by root sees what another
// user sees. False when they cannot be dropped; then action has not run.
inline bool RunWithoutCapabilities(std::initializer_list<int> capabilities,
                                   const std::function<void()>& action)
{
    bool bDropped = false;
    std::thread worker(
        [&]
        {
            // capset changes the calling thread only, so the rest of the
            // test process keeps its rights.
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
            if (::syscall(SYS_capget, &header, data) != 0)
            {
                return;
            }
            for (const int capability : capabilities)
            {
                data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
            }
            if (::syscall(SYS_capset, &header, data) != 0)
            {
                return;
            }
            bDropped = true;
            action();
        });
    worker.join();
    return bDropped;
}
