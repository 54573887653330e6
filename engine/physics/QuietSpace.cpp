#include "physics/QuietSpace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
void swallowBanner() {
    // What the program wrote before stays on the real stdout.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool hidden = saved >= 0 && sink >= 0 && dup2(sink, STDOUT_FILENO) >= 0;
    cpSpaceFree(cpSpaceNew());
    // The banner sits in stdio's buffer until flushed: flush it into /dev/null.
    std::fflush(stdout);
    if (hidden) dup2(saved, STDOUT_FILENO);
    if (sink >= 0) close(sink);
    if (saved >= 0) close(saved);
}
}  // namespace

cpSpace* newQuietSpace() {
    static std::once_flag once;
    std::call_once(once, swallowBanner);
    return cpSpaceNew();
}

}  // namespace engine
