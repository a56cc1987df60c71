// pcx_fuzz.cpp -- libFuzzer target: any bytes at all as a picture file for
// readpcx. The loader reads a path, so each input goes to a file held only in
// memory first, named through /proc. A load must either fill the set whole or
// leave it empty.
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/game.h"
#include "gfx/gfx.h"

static int fd = -1;
static char path[64];

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // SDL_MapRGB needs the screen's format, so the dummy display is opened
    // once for the whole run. Opening it hands SIGINT and SIGTERM to SDL and
    // the end signals and the end timer's SIGALRM to the game, whose handler
    // ends the process with status 0. libFuzzer installs its own handlers
    // (its unit timeout is a SIGALRM, its Ctrl+C prints the final stats) only
    // on signals still at their defaults after this call, so every signal is
    // given back what it had before.
    struct sigaction before[NSIG] = {};
    for (int sig = 1; sig < NSIG; sig++) sigaction(sig, nullptr, &before[sig]);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    opendisplay(SCREENW, SCREENH);
    for (int sig = 1; sig < NSIG; sig++) sigaction(sig, &before[sig], nullptr);

    // A file with no name in any folder, so that no run, however it ends,
    // leaves one behind.
    fd = memfd_create("pagoda-fuzz.pcx", 0);
    if (fd < 0) abort();
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (ftruncate(fd, 0) != 0) abort();
    for (size_t done = 0; done < size;) {
        ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) abort();
        done += static_cast<size_t>(n);
    }

    gs set;
    int code = readpcx(path, &set);
    if (code != 0) {
        if (set.image || set.xsize || set.ysize) abort();
        for (uint32_t entry : set.palette)
            if (entry) abort();
        return 0;
    }
    if (!set.image || set.xsize < 1 || set.ysize < 1) abort();
    // The block must be as large as the set says: its last byte is read,
    // through a volatile so that the read is not left out.
    size_t bytes = static_cast<size_t>(set.xsize) * static_cast<size_t>(set.ysize);
    volatile uint8_t last = set.image[bytes - 1];
    (void)last;
    freegs(&set);
    if (set.image) abort();
    return 0;
}
