// Command-line flags of pelto.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool headless = false;
    bool demo = false;
    bool physicsDemo = false;
    uint64_t frames = 0;
    std::string dataDir;
    std::string screenshot;
    std::string configFile;
    std::string assetUrl;
    std::string assetEnv;
    /// Set when the arguments could not be understood.
    std::string error;

    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};
