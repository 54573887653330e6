// ServerOptions: pelto-server's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string content = "res/assets";
    /// The environment whose master data names the rankings (the game's asset_env).
    std::string env = "prd";
    std::string store = "sqlite:pelto-server.db";
    /// The master document's one-byte scrambling key: the game's scramble_key default.
    uint8_t scrambleKey = 0x5A;
    /// How many rounds of the event stages a score may count.
    int loopAllowance = 100;
    /// Score writes a second allowed per token and per address (registrations count per address).
    int writesPerToken = 5;
    int writesPerAddress = 50;
    int threads = 64;
    /// Milliseconds a client has to send a whole request.
    int requestDeadlineMs = 5000;

    /// Parses the arguments after the program name; nullopt with `error` set when they are wrong.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

}  // namespace server
