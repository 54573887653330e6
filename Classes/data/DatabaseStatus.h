// Whether the database file can be used at all: opened with the key, read and written. A file
// that cannot be used is said once (the listener tells the player) and never written over: from
// then on saves are refused, so nothing is paid or recorded that could not be stored.
#pragma once

#include <functional>
#include <string>

class DatabaseStatus {
public:
    using Listener = std::function<void(const std::string& reason)>;
    /// What the program exits with once the file is found unusable, whichever way it ends.
    static constexpr int kExitUnusable = 5;

    /// Opens the file with the key and proves it can be read (every page) and written (a write
    /// that is rolled back, so the file is never changed). Empty when usable, else the reason in a few words.
    static std::string check(const std::string& path, const std::string& passphrase);
    static bool isUsable() { return state().reason.empty(); }
    static const std::string& reason() { return state().reason; }
    /// Records why the database cannot be used; only the first call logs and tells the listener.
    static void markUnusable(const std::string& reason);
    /// Who tells the player (a message box, or a line on stderr on the command line).
    static void setListener(Listener listener) { state().listener = std::move(listener); }
    static bool hasListener() { return static_cast<bool>(state().listener); }
    /// Usable again, no listener (tests).
    static void reset() { state() = State(); }

private:
    struct State {
        std::string reason;
        Listener listener;
    };
    static State& state();
};
