/*
 * Counts the bits of the process's affinity mask, or else asks for the system's processor count.
 */
#include <windows.h>

#include <bit>

#include "platform/cores.h"

std::size_t platform_usable_cores()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // A successful call may still give zero, when threads span several processor groups.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<std::size_t>(std::popcount(static_cast<unsigned long long>(process)));
    }
    SYSTEM_INFO information{};
    GetSystemInfo(&information);
    return information.dwNumberOfProcessors > 0 ? information.dwNumberOfProcessors : 1;
}
