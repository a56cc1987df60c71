// sys_posix.cpp -- the game on a POSIX desktop: standard input, output and
// error always open, opening a picture file without waiting, the signals that
// ask the game to end (SIGTERM, SIGINT, SIGHUP) and the timer that ends it
// should SDL not let it get that far, the kept files under the player's
// state folder, and the steady clock of the solver's slices.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "gfx/gfx.h"
#include "gfx/platform.h"

volatile sig_atomic_t endasked;

// The installed pagoda command (desktop/pagoda.in) says in PAGODA_LAUNCHED
// that it started the game, in the folder of the installed pictures: there
// the installation itself has lost them, and the command cannot help.
const char *picturehelp() {
    if (getenv("PAGODA_LAUNCHED")) return "the installed game's pictures are missing; install Pagoda again";
    return "run the game from the folder that holds data/, or use the installed pagoda command";
}
const char *spoilthelp() { return "put the shipped picture back in its place"; }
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

// ---- kept files ----

const int keepsgame = 1;

// Each folder of the path made in turn, as mkdir -p does; the game's own
// only for the player to read.
int keptfolder(char *path, int size) {
    const char *state = getenv("XDG_STATE_HOME");
    const char *home = getenv("HOME");
    int n;
    // A relative XDG_STATE_HOME is to be ignored, as any XDG folder is.
    if (state && state[0] == '/')
        n = snprintf(path, static_cast<size_t>(size), "%s/pagoda/", state);
    else if (home && home[0] == '/')
        n = snprintf(path, static_cast<size_t>(size), "%s/.local/state/pagoda/", home);
    else
        return -1;
    if (n < 0 || n >= size) return -1;
    for (char *c = path + 1; *c; c++) {
        if (*c != '/') continue;
        *c = '\0';
        bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
        *c = '/';
        if (!made) return -1;
    }
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 0 : -1;
}

int readkept(const char *name, char *text, int size, int *length) {
    *length = 0;
    // Not waiting for a FIFO's writer, as with the pictures.
    int fd = open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? KEPT_NONE : errno == EISDIR ? KEPT_NOTAFILE : KEPT_UNREADABLE;
    struct stat st;
    int r = KEPT_OK;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) r = KEPT_NOTAFILE;
    int n = 0;
    while (r == KEPT_OK) {
        ssize_t got = read(fd, text + n, static_cast<size_t>(size - n));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) r = KEPT_UNREADABLE;
        if (got <= 0) break;
        n += static_cast<int>(got);
        if (n == size) r = KEPT_TOOLONG;
    }
    close(fd);
    if (r == KEPT_OK) *length = n;
    return r;
}

static int writefailed(const char *tmp, int fd, char *why, int whysize) {
    snprintf(why, static_cast<size_t>(whysize), "%s", strerror(errno));
    if (fd >= 0) close(fd);
    unlink(tmp);
    return -1;
}

int writekept(const char *name, const char *text, int length, char *why, int whysize) {
    char tmp[4200];
    int n = snprintf(tmp, sizeof tmp, "%s.tmp", name);
    if (n < 0 || n >= static_cast<int>(sizeof tmp)) {
        snprintf(why, static_cast<size_t>(whysize), "the name is too long");
        return -1;
    }
    int fd = open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return writefailed(tmp, fd, why, whysize);
    for (int done = 0; done < length;) {
        ssize_t put = write(fd, text + done, static_cast<size_t>(length - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = ENOSPC;
            return writefailed(tmp, fd, why, whysize);
        }
        done += static_cast<int>(put);
    }
    // On the disk before it takes the old file's place: a power cut leaves
    // the old file or the new one, never a file cut short.
    if (fsync(fd) != 0) return writefailed(tmp, fd, why, whysize);
    if (close(fd) != 0) return writefailed(tmp, -1, why, whysize);
    if (rename(tmp, name) != 0) return writefailed(tmp, -1, why, whysize);
    return 0;
}

int setasidekept(const char *name, const char *bad) {
    // A folder of the bad name from before, if empty, makes way too.
    rmdir(bad);
    return rename(name, bad);
}

// flock's lock goes with the descriptor, which stays open for the whole run
// and is closed by the system at the end, a SIGKILL too.
int lockkept(const char *name) {
    int fd = open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 1;
    close(fd);
    return 0;
}

// ---- the steady clock ----

uint64_t sysmicros() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}
