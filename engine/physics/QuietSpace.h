// Debian builds Chipmunk with its debug checks on, and that build prints a two-line banner on
// stdout when the first space is made. stdout carries the program's own lines (a stage run's
// result, a solver's shots), which scripts read, so the banner must not land there.
#pragma once

#include <chipmunk/chipmunk.h>

namespace engine {

/// cpSpaceNew, except that the first call of the process makes and frees a throw-away space with
/// stdout pointed at /dev/null, which is when Chipmunk prints its banner. Main thread only.
cpSpace* newQuietSpace();

}  // namespace engine
