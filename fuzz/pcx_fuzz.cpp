// pcx_fuzz.cpp -- libFuzzer target: any bytes at all as a picture file for
// readpcx. The loader reads a path, so each input goes to a file in memory
// (/dev/shm) first. A load must either fill the set whole or leave it empty.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gfx/gfx.h"

static char path[64];

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // SDL_MapRGB needs the screen's format, so the dummy display is opened
    // once for the whole run.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    opendisplay(640, 400);
    snprintf(path, sizeof path, "/dev/shm/pagoda-fuzz-%d.pcx", static_cast<int>(getpid()));
    atexit([] { unlink(path); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) abort();
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) abort();
        done += static_cast<size_t>(n);
    }
    close(fd);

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
