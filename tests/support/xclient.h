// xclient.h -- what the small programs that talk to the X server share (the
// tests' xclose, xflood and xwatch, the benchmarks' firstframe and latency):
// the connection to the server DISPLAY names, and the time in milliseconds.
#pragma once
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// The connection to the X server; without one the program says so under its
// name and ends with status 1.
inline Display *xconnect(const char *program) {
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "%s: no display\n", program);
        exit(1);
    }
    return display;
}

// Milliseconds since 1970, as bash's EPOCHREALTIME counts them, for times a
// script holds against its own; and on the monotonic clock, for spans the
// program measures alone.
inline double epochms() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
inline double monotonicms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
