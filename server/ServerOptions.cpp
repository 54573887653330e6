/*
 * Reads the command line as pairs of name and value. parse looks each name up in the table from
 * setters, and the function found there checks the value and writes it into the options. Fields
 * that are not named keep their defaults, and a repeated option takes its last value. The first
 * unknown name or bad value ends the parse.
 */
#include "ServerOptions.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace server {
namespace {
bool number(const std::string& text, long min, long max, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // Base 0 also reads 0x5A as 90 and 010 as 8. A number that overflows comes back as LONG_MAX or
    // LONG_MIN, which lies outside each range used here.
    long v = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool listenAddress(const std::string& text, ServerOptions& o) {
    // Splits at the last colon, so ::1:8080 gives host ::1 and port 8080. Port 0 is accepted, an
    // empty host is not.
    size_t colon = text.rfind(':');
    long port = 0;
    if (colon == std::string::npos || colon == 0 || !number(text.substr(colon + 1), 0, 65535, port)) return false;
    o.host = text.substr(0, colon);
    o.port = static_cast<int>(port);
    return true;
}

using Setter = std::function<bool(const std::string&, ServerOptions&)>;

Setter count(int ServerOptions::*field, long min, long max) {
    return [field, min, max](const std::string& v, ServerOptions& o) {
        long n = 0;
        if (!number(v, min, max, n)) return false;
        // The ranges passed in lie within int, so the cast loses nothing.
        o.*field = static_cast<int>(n);
        return true;
    };
}

Setter text(std::string ServerOptions::*field) {
    return [field](const std::string& v, ServerOptions& o) {
        // Written before the test: when this returns false, parse drops the whole object anyway.
        o.*field = v;
        return !v.empty();
    };
}

const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> table = {
        {"--listen", listenAddress},
        {"--content", text(&ServerOptions::content)},
        {"--env", text(&ServerOptions::env)},
        {"--store", text(&ServerOptions::store)},
        {"--scramble-key", [](const std::string& v, ServerOptions& o) {
             long n = 0;
             if (!number(v, 0, 255, n)) return false;
             o.scrambleKey = static_cast<uint8_t>(n);
             return true;
         }},
        {"--loop-allowance", count(&ServerOptions::loopAllowance, 1, 10000)},
        {"--writes-per-token", count(&ServerOptions::writesPerToken, 1, 100000000)},
        {"--writes-per-address", count(&ServerOptions::writesPerAddress, 1, 100000000)},
        {"--threads", count(&ServerOptions::threads, 1, 1024)},
        {"--request-deadline-ms", count(&ServerOptions::requestDeadlineMs, 100, 600000)},
    };
    return table;
}
}  // namespace

const char* ServerOptions::usage() {
    return "usage: pelto-server [--listen HOST:PORT] [--content DIR] [--env ENV] [--store redis://HOST:PORT | sqlite:FILE]\n"
           "                    [--scramble-key N] [--loop-allowance N] [--writes-per-token N] [--writes-per-address N]\n"
           "                    [--threads N] [--request-deadline-ms N]\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); i += 2) {
        auto it = setters().find(args[i]);
        if (it == setters().end()) {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
        // The length test comes first, so a last option without a value is reported instead of
        // read past the end.
        if (i + 1 >= args.size() || !it->second(args[i + 1], options)) {
            error = "bad value for " + args[i];
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace server
