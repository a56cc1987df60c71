// xflood.cpp -- floods the X server's focused window with pointer motion
// through XTest, as fast as the server takes it, while pressing and letting
// go of Return now and then: the input storm under which the game must not
// lose track of a key, nor of a request to end.
// Usage: xflood MILLISECONDS PRESSES
// Sends motion for MILLISECONDS (none when 0) with PRESSES Return press and
// release pairs spread over its first half (right after each other when
// MILLISECONDS is 0), so that the storm goes on well after the last release.
// Prints, on the monotonic clock in milliseconds, "key T" when each press has
// reached the server, then "end T" when the last event has, and "events N"
// and "rate R" (events a second).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

static double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: xflood MILLISECONDS PRESSES\n");
        return 2;
    }
    double length = atof(argv[1]);
    int presses = atoi(argv[2]);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "xflood: no display\n");
        return 1;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fprintf(stderr, "xflood: the server has no XTest\n");
        return 1;
    }
    KeyCode enter = XKeysymToKeycode(display, XK_Return);
    long sent = 0;
    int pressed = 0;
    double start = now(), end = start + length;
    // Each press is held for a tenth of the gap between presses, so both its
    // press and its release land in the thick of the storm.
    double gap = presses ? length / 2 / presses : 0;
    for (;;) {
        double t = now();
        if (pressed < presses && t - start >= gap * pressed) {
            XTestFakeKeyEvent(display, enter, True, 0);
            XSync(display, False);
            printf("key %.1f\n", now());
            double hold = start + gap * pressed + gap / 10;
            while (now() < hold) {
                XTestFakeMotionEvent(display, -1, 100 + static_cast<int>(sent & 255), 200, 0);
                sent++;
                if (sent % 64 == 0) XFlush(display);
            }
            XTestFakeKeyEvent(display, enter, False, 0);
            XSync(display, False);
            sent += 2;
            pressed++;
            continue;
        }
        if (t >= end) break;
        // Moving between two columns, each event is a real move.
        XTestFakeMotionEvent(display, -1, 100 + static_cast<int>(sent & 255), 200, 0);
        sent++;
        // Synced now and then, so the storm is what the server delivers and
        // not a pile of requests waiting in the socket.
        if (sent % 1024 == 0) XSync(display, False);
    }
    XSync(display, False);
    double finish = now();
    printf("end %.1f\nevents %ld\n", finish, sent);
    if (finish > start) printf("rate %.0f\n", static_cast<double>(sent) * 1e3 / (finish - start));
    XCloseDisplay(display);
    return 0;
}
