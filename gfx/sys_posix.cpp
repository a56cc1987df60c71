// sys_posix.cpp -- the game on a POSIX desktop: standard input, output and
// error always open, opening a picture file without waiting, the signals that ask the game to end (SIGTERM, SIGINT,
// SIGHUP) and the timer that ends it should SDL not let it get that far.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "gfx/gfx.h"
#include "gfx/platform.h"

volatile sig_atomic_t endasked;

const char *const howtostart = "use the installed pagoda command";
const char *const helpnotes = "";

// Started with descriptor 0, 1 or 2 closed (pagoda 2>&-), the game would be
// handed that number for the next file it opens, the X connection most of
// all, and a message for that stream would then be written into the
// connection: a game that cannot start would wait on its own X server for
// ever. Each closed one is opened on /dev/null before anything else opens a
// file. Run before main.
static const bool standardopen = [] {
    int fd;
    while ((fd = open("/dev/null", O_RDWR)) >= 0 && fd <= 2) {
    }
    if (fd >= 0) close(fd);
    return fd >= 0;
}();

// A FIFO named like a picture would hold the game forever in open, waiting
// for a writer, and a device can be read without end, so the file is opened
// without waiting and anything but a regular file is refused before a byte
// of it is read. A regular file then reads as usual, waiting for its data.
int openpicture(const char *name, int *fd) {
    *fd = open(name, O_RDONLY | O_NONBLOCK);
    if (*fd < 0) return PCX_NOFILE;
    struct stat st;
    int flags;
    if (fstat(*fd, &st) == 0 && S_ISREG(st.st_mode) && (flags = fcntl(*fd, F_GETFL)) >= 0 &&
        fcntl(*fd, F_SETFL, flags & ~O_NONBLOCK) >= 0)
        return PCX_OK;
    close(*fd);
    *fd = -1;
    return PCX_NOTAFILE;
}

// Asked to end, the game ends at the top of its next pass. Should SDL hold
// the game's thread for longer (sdl12-compat takes in an input storm inside
// SDL 2's own event pump, which does not return while the storm lasts), this
// timer ends the game half a second after the request all the same, still
// with status 0, only without shutting SDL down.
static timer_t endtimer;
static bool haveendtimer;

static void endnow(int) { _exit(0); }

static void askend(int) {
    // Any request after the first is the same request: the timer is set
    // once, so that a stream of them cannot put the end off.
    if (endasked) return;
    endasked = 1;
    if (haveendtimer) {
        itimerspec half = {};
        half.it_value.tv_nsec = 500000000;
        timer_settime(endtimer, 0, &half, nullptr);
    }
}

// The terminal, or the desktop session's log, has what was printed.
void showfatal(const char *) {}

void catchendsignals() {
    struct sigaction late = {};
    late.sa_handler = endnow;
    sigemptyset(&late.sa_mask);
    sigevent expiry = {};
    expiry.sigev_notify = SIGEV_SIGNAL;
    expiry.sigev_signo = SIGALRM;
    haveendtimer = sigaction(SIGALRM, &late, nullptr) == 0 && timer_create(CLOCK_MONOTONIC, &expiry, &endtimer) == 0;

    // The handler stays for the whole run: a second request, even 1 ms after
    // the first, must not turn an orderly end into death by the signal, and
    // the timer already ends a game that does not come round to the first.
    // Each end signal waits while the handler runs for another.
    const int endsignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction action = {};
    action.sa_handler = askend;
    sigemptyset(&action.sa_mask);
    for (int sig : endsignals) sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESTART;
    for (int sig : endsignals) {
        // A signal ignored from the start stays ignored: nohup keeps the game
        // through a closed terminal, and a shell's background job through a
        // Ctrl+C meant for the foreground.
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &action, nullptr);
    }
}
