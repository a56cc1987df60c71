// xflood.cpp -- floods the X server's focused window with pointer motion
// through XTest, as fast as the server takes it, while pressing and letting
// go of Return now and then: the input storm under which the game must not
// lose track of a key, nor of a request to end.
// Usage: xflood MILLISECONDS PRESSES [clicks]
// Sends motion for MILLISECONDS (none when 0) with PRESSES Return press and
// release pairs spread over its first half, so that the storm goes on well
// after the last release. With clicks the storm is clicks of the first
// button where the pointer is, in place of motion.
// Prints, in milliseconds since 1970 (bash's EPOCHREALTIME in ms), "key T"
// when each press has reached the server, then "end T" when the last event
// has, and "events N" and "rate R" (events a second).
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/xclient.h"

int main(int argc, char **argv) {
    bool clicks = argc == 4 && strcmp(argv[3], "clicks") == 0;
    if (argc != 3 && !clicks) {
        fprintf(stderr, "usage: xflood MILLISECONDS PRESSES [clicks]\n");
        return 2;
    }
    double length = atof(argv[1]);
    int presses = atoi(argv[2]);
    Display *display = xconnect("xflood");
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fprintf(stderr, "xflood: the server has no XTest\n");
        return 1;
    }
    KeyCode enter = XKeysymToKeycode(display, XK_Return);
    long sent = 0, rounds = 0;
    // Motion (or clicks) until the time given; each move a real one, between
    // columns. Synced now and then, so the storm is what the server delivers
    // and not a pile of requests waiting in the socket.
    auto storm = [&](double until) {
        while (epochms() < until) {
            if (clicks) {
                XTestFakeButtonEvent(display, 1, True, 0);
                XTestFakeButtonEvent(display, 1, False, 0);
                sent += 2;
            } else {
                XTestFakeMotionEvent(display, -1, 100 + static_cast<int>(sent & 255), 200, 0);
                sent++;
            }
            if (++rounds % 1024 == 0) XSync(display, False);
        }
    };
    double start = epochms();
    // Each press comes in a short lull, so the game surely takes it in, and
    // its release in the thick of the storm, where SDL's full queue is
    // likely to drop it.
    double gap = presses ? length / 2 / presses : 0;
    for (int k = 0; k < presses; k++) {
        storm(start + gap * k);
        XTestFakeKeyEvent(display, enter, True, 0);
        XSync(display, False);
        double pressed = epochms();
        printf("key %.1f\n", pressed);
        while (epochms() < pressed + 30) {
        }
        storm(pressed + gap / 2);
        // Not synced: the storm goes on around the release without a pause.
        XTestFakeKeyEvent(display, enter, False, 0);
        sent += 2;
    }
    storm(start + length);
    XSync(display, False);
    double finish = epochms();
    printf("end %.1f\nevents %ld\n", finish, sent);
    if (finish > start) printf("rate %.0f\n", static_cast<double>(sent) * 1e3 / (finish - start));
    XCloseDisplay(display);
    return 0;
}
