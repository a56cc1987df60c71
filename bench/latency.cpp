// latency.cpp -- how long the game takes to show a click, timed from
// outside: a button press and release sent through XTest at a window
// position, then the pixels around it read back from the X server until
// they change. Each sample is one click; the next waits for the picture to
// rest. Clicking a free tile selects it and the next click lets it go, so
// every click changes the picture.
// Usage: latency WINDOW-ID X Y SAMPLES
// Prints each sample in milliseconds, then "median M" and "p95 P".
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/xclient.h"

// FNV-1a over a small square of the window around (x, y): reading the whole
// of a 4K window takes longer than the game does to answer.
static uint64_t around(Display *display, Window window, int x, int y) {
    XImage *image = XGetImage(display, window, std::max(0, x - 16), std::max(0, y - 16), 32, 32, AllPlanes, ZPixmap);
    if (!image) {
        fprintf(stderr, "latency: cannot read the window\n");
        exit(1);
    }
    uint64_t h = 14695981039346656037u;
    for (int row = 0; row < image->height; row++) {
        const auto *p = reinterpret_cast<const uint8_t *>(image->data) + static_cast<long>(row) * image->bytes_per_line;
        for (int i = 0; i < image->width * image->bits_per_pixel / 8; i++) h = (h ^ p[i]) * 1099511628211u;
    }
    XDestroyImage(image);
    return h;
}

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: latency WINDOW-ID X Y SAMPLES\n");
        return 2;
    }
    Window window = strtoul(argv[1], nullptr, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]), samples = atoi(argv[4]);
    Display *display = xconnect("latency");
    int rx, ry;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
    XSync(display, False);
    std::vector<double> times;
    for (int k = 0; k < samples; k++) {
        // At rest: the same pixels for 100 ms.
        uint64_t before = around(display, window, x, y);
        for (double still = monotonicms(); monotonicms() - still < 100;) {
            uint64_t h = around(display, window, x, y);
            if (h != before) {
                before = h;
                still = monotonicms();
            }
        }
        double start = monotonicms();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        while (around(display, window, x, y) == before) {
            if (monotonicms() - start > 5000) {
                fprintf(stderr, "latency: the click changed nothing in 5 s\n");
                return 1;
            }
        }
        times.push_back(monotonicms() - start);
        printf("%.2f\n", times.back());
    }
    std::sort(times.begin(), times.end());
    printf("median %.2f\np95 %.2f\n", times[times.size() / 2], times[(times.size() * 95 + 99) / 100 - 1]);
    XCloseDisplay(display);
    return 0;
}
