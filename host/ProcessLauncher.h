// ProcessLauncher: starts a helper program (the browser opener) with its arguments handed over
// one by one, never through a shell, and reaps it when it ends.
#pragma once

#include <string>
#include <vector>

namespace host {

class ProcessLauncher {
public:
    /// Starts argv[0] (searched in PATH) with argv as its arguments. False when it cannot start.
    static bool spawn(const std::vector<std::string>& argv);
    /// Waits until every program started so far has ended (tests read what they wrote).
    static void waitForAll();
};

}  // namespace host
