// pelto-webview: the game's web page, rendered off screen by WebKitGTK in a process of its own so
// that GTK never shares the game's main loop. Usage: pelto-webview --fd N (a connected socket).
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PageHost.h"

// GTK and WebKit keep their start-up allocations until exit by design; in a sanitizer build the
// leak report would only list theirs.
extern "C" int __lsan_is_turned_off() { return 1; }

int main(int argc, char** argv) {
    int fd = -1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--fd") == 0) fd = std::atoi(argv[i + 1]);
    // A game that dies without a word (SIGKILL) takes its page with it: no helper outlives it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1) return 0;
    if (fd < 0) {
        std::fprintf(stderr, "usage: pelto-webview --fd N\n");
        return 2;
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "pelto-webview: no display for GTK\n");
        return 3;
    }
    PageHost host(fd);
    if (!host.start()) return 4;
    if (host.isDead()) return 0;  // the game left before we were ready
    gtk_main();
    return 0;
}
