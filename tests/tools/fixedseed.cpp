// fixedseed.cpp -- preloaded into the game so that every run deals the same
// game: the first time of day the process asks for, which the game takes as
// its random seed, is always the same moment. Later calls get the real time.
#include <dlfcn.h>
#include <sys/time.h>

extern "C" int gettimeofday(struct timeval *__restrict tv, void *__restrict tz) noexcept {
    static bool seeded;
    if (!seeded) {
        seeded = true;
        tv->tv_sec = 1000000000;
        tv->tv_usec = 0;
        return 0;
    }
    using real = int (*)(struct timeval *, void *);
    static real next = reinterpret_cast<real>(dlsym(RTLD_NEXT, "gettimeofday"));
    return next(tv, tz);
}
