// pelto-server: rankings, the time document and the asset folder for the game. See docs/server.md.
#include <csignal>
#include <cstdio>
#include <thread>

#include "ApiServer.h"
#include "PeltoVersion.h"

namespace {
// Points at the ApiServer on main's stack. It is set before the watcher thread starts and cleared
// after the join, so the watcher reads it without a lock.
server::ApiServer* g_server = nullptr;
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

// httplib's stop() is not async-signal-safe: a thread watches the flag instead.
void watchForStop() {
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (g_server) g_server->stop();
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("pelto-server %s\n", PELTO_VERSION);
        return 0;
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(server::ServerOptions::usage(), stdout);
        return 0;
    }
    std::string error;
    auto options = server::ServerOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "pelto-server: %s\n%s", error.c_str(), server::ServerOptions::usage());
        // Exit code 2 marks a bad command line, 1 a failure to start, listen or run.
        return 2;
    }
    try {
        auto store = server::openStore(options->store);
        auto catalog = server::MasterCatalog::load(options->content, options->env, options->scrambleKey, options->loopAllowance);
        server::ApiServer api(*options, *store, std::move(catalog));
        if (!api.bind()) {
            std::fprintf(stderr, "pelto-server: cannot listen on %s:%d\n", options->host.c_str(), options->port);
            return 1;
        }
        g_server = &api;
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
        // Writing to a connection the client has closed raises SIGPIPE, which by default ends the
        // process.
        std::signal(SIGPIPE, SIG_IGN);
        std::thread watcher(watchForStop);
        std::printf("pelto-server: listening on %s:%d\n", options->host.c_str(), api.port());
        // Output to a pipe or file is block-buffered, so the line could stay unseen while run()
        // works.
        std::fflush(stdout);
        bool ok = api.run();
        // run() can also return without a signal. The watcher loops until this flag is set, so the
        // join would hang without it; it then calls stop() on api, which must still exist.
        g_stop = 1;
        watcher.join();
        g_server = nullptr;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelto-server: %s\n", e.what());
        return 1;
    }
}
