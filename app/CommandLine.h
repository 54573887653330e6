// Command-line flags of pelto.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool demo = false;
    bool physicsDemo = false;
    uint64_t frames = 0;
    std::string dataDir;
    std::string screenshot;
    std::string configFile;
    std::string assetUrl;
    std::string assetEnv;
    /// Designer tools: the stage to play right after loading (0: none), from the event with
    /// `event`; a map file to play instead; shots to fire; the stored solution; a search.
    int stage = 0;
    bool event = false;
    std::string playTmx;
    std::string shots;
    bool autoplay = false;
    bool solve = false;
    bool survey = false;
    /// Designer tools: print the aim line of the shot "ANGLE:PULL" held (not released) and quit;
    /// print the first arrow's centre every frame of a --shots run.
    std::string aim;
    bool trace = false;
    bool gallery = false;
    /// Folder for the screen tour's pictures (empty: no tour).
    std::string tourDir;
    /// Play on from where the data folder left off, as a returning player (designer/SessionPlayer).
    bool session = false;
    /// Print the frame timings at the end.
    bool profile = false;
    /// Set when the arguments could not be understood.
    std::string error;

    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};
