// firstframe.cpp -- watches one program start from outside, the same way for
// the game and for the bare window: the time from exec until a pixel of the
// screen turns the colour of a tile's dark edge (which the game shows only
// in its first presented frame, all of it at once), then the peak resident
// memory once it has settled, then Escape through xdotool and the exit.
// Usage: firstframe X Y R G B NAME PROGRAM [ARGS...]
//   X Y    the screen pixel to watch; R G B its colour once painted
//   NAME   the window's title, for sending Escape
// Prints one line: startup_ms peak_kib exit_status. Runs inside an X server.
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/xclient.h"

// A 16-bit frame shown on a 24-bit screen loses the low bits of each
// component, so the colour is matched to within the steps of 565.
static bool near(unsigned long pixel, const XVisualInfo &v, int r, int g, int b) {
    auto component = [&](unsigned long mask) {
        int shift = __builtin_ctzl(mask);
        return static_cast<int>((pixel & mask) >> shift);
    };
    return abs(component(v.red_mask) - r) <= 8 && abs(component(v.green_mask) - g) <= 4 && abs(component(v.blue_mask) - b) <= 8;
}

// VmHWM of the process, in KiB: its resident set at its largest so far.
static long peakkib(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0) kib = strtol(line + 6, nullptr, 10);
    fclose(f);
    return kib;
}

int main(int argc, char **argv) {
    if (argc < 8) {
        fprintf(stderr, "usage: firstframe X Y R G B NAME PROGRAM [ARGS...]\n");
        return 2;
    }
    int x = atoi(argv[1]), y = atoi(argv[2]);
    int r = atoi(argv[3]), g = atoi(argv[4]), b = atoi(argv[5]);
    const char *name = argv[6];
    Display *display = xconnect("firstframe");
    Window root = DefaultRootWindow(display);
    XVisualInfo want = {}, *got;
    int n;
    want.visualid = XVisualIDFromVisual(DefaultVisual(display, DefaultScreen(display)));
    got = XGetVisualInfo(display, VisualIDMask, &want, &n);
    if (!got || n < 1) return 1;
    XVisualInfo visual = *got;
    XFree(got);

    double start = monotonicms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[7], argv + 7);
        _exit(127);
    }
    double painted = -1;
    while (monotonicms() - start < 20000) {
        XImage *image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        bool seen = image && near(XGetPixel(image, 0, 0), visual, r, g, b);
        if (image) XDestroyImage(image);
        if (seen) {
            painted = monotonicms() - start;
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            fprintf(stderr, "firstframe: %s ended before it painted\n", argv[7]);
            return 1;
        }
        usleep(200);
    }
    if (painted < 0) {
        kill(pid, SIGKILL);
        fprintf(stderr, "firstframe: %s painted nothing in 20 s\n", argv[7]);
        return 1;
    }
    // Let it reach its resting state before its peak is read.
    usleep(300000);
    long kib = peakkib(pid);
    std::string escape = std::string("xdotool search --sync --limit 1 --name '^") + name + "$' windowfocus --sync key Escape >/dev/null 2>&1";
    int status = -1;
    if (system(escape.c_str()) == 0) {
        for (int k = 0; k < 1000 && waitpid(pid, &status, WNOHANG) == 0; k++) usleep(10000);
    }
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    printf("%.2f %ld %d\n", painted, kib, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    XCloseDisplay(display);
    return 0;
}
