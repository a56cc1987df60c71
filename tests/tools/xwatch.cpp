// xwatch.cpp -- watches a window's picture from outside: reads it back from
// the X server as fast as it can and prints a line each time it changes, so
// a test can tell when the game paints and when it has stopped.
// Usage: xwatch WINDOW-ID MILLISECONDS
// Prints "T HASH" for the picture at the start and after every change, T in
// milliseconds since 1970 (bash's EPOCHREALTIME in ms) and HASH a checksum
// of the pixels; with MILLISECONDS 0 only the first line.
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/xclient.h"

// FNV-1a over the rows' pixels, leaving out any padding at a row's end.
static uint64_t picturehash(XImage *image) {
    uint64_t h = 14695981039346656037u;
    int rowbytes = image->width * image->bits_per_pixel / 8;
    for (int y = 0; y < image->height; y++) {
        const auto *row = reinterpret_cast<const uint8_t *>(image->data) + static_cast<long>(y) * image->bytes_per_line;
        for (int i = 0; i < rowbytes; i++) h = (h ^ row[i]) * 1099511628211u;
    }
    return h;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: xwatch WINDOW-ID MILLISECONDS\n");
        return 2;
    }
    Window window = strtoul(argv[1], nullptr, 0);
    double length = atof(argv[2]);
    Display *display = xconnect("xwatch");
    XWindowAttributes at;
    if (!XGetWindowAttributes(display, window, &at)) {
        fprintf(stderr, "xwatch: no such window\n");
        return 1;
    }
    double end = epochms() + length;
    uint64_t last = 0;
    bool first = true;
    do {
        XImage *image = XGetImage(display, window, 0, 0, static_cast<unsigned>(at.width),
                                  static_cast<unsigned>(at.height), AllPlanes, ZPixmap);
        if (!image) {
            fprintf(stderr, "xwatch: cannot read the window\n");
            return 1;
        }
        uint64_t h = picturehash(image);
        XDestroyImage(image);
        if (first || h != last) {
            printf("%.1f %016llx\n", epochms(), static_cast<unsigned long long>(h));
            fflush(stdout);
        }
        first = false;
        last = h;
    } while (epochms() < end);
    XCloseDisplay(display);
    return 0;
}
