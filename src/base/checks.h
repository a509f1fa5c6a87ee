// Checks of stated preconditions, for the sanitizer build. With NC2CL_SANITIZED
// a failed NC2CL_ASSERT(cond) names its file, line and condition on stderr and
// aborts; otherwise it compiles to nothing: the condition is still compiled,
// so that it cannot go stale, but never evaluated, which keeps the writers'
// inner loops as they are in the Release build.
#pragma once

#ifdef NC2CL_SANITIZED

#include <cstdio>
#include <cstdlib>

namespace checks_detail {

[[noreturn]] inline void check_failed(const char* file, int line, const char* condition)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

} // namespace checks_detail

#define NC2CL_ASSERT(cond) ((cond) ? static_cast<void>(0) : checks_detail::check_failed(__FILE__, __LINE__, #cond))

#else

#define NC2CL_ASSERT(cond) static_cast<void>(sizeof(static_cast<bool>(cond)))

#endif
