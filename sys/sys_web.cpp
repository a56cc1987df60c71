// sys_web.cpp -- the game as a web page: the pictures come from the page's
// own package, or after the first frame from the page, a page is sent no
// signals, so nothing asks the game to end but its own Escape, the kept
// files are items of the browser's storage, and the steady clock of the
// solver's slices is the page's.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "gfx/gfx.h"
#include "gfx/platform.h"

volatile sig_atomic_t endasked;

// The pictures come in the page's own package, so a page without them was
// cut off while loading or is an incomplete copy of the game.
const char *picturehelp() {
    return "reload the page, and if the picture is still missing, the site's copy of the game is incomplete";
}
// Nor can a page player put a picture back: the same page again may bring
// a sound copy, and nothing else can.
const char *spoilthelp() {
    return "reload the page, and if the picture is still spoilt, the site's copy of the game is damaged";
}
const char *const helpnotes = "";

// The pictures the first frame does not need come after it: the page
// fetches them once the game has started (web/page.js). One a key asks for
// while still on its way is waited for, the game's input held in its queue
// meanwhile, so that the key does what it does with every picture there.
// One that will not come (not among them, or its fetch failed) is missing,
// as any file. The page's field is named in brackets, which the Closure
// Compiler keeps.
EM_JS(void, waitforpicture, (const char *name), {
    Asyncify.handleSleep(function(wakeUp) {
        var coming = Module["pagodapicture"] ? Module["pagodapicture"](UTF8ToString(name)) : null;
        if (coming)
            coming.then(function() { wakeUp(); });
        else
            wakeUp();
    });
});

// Every file of the package is a regular file in memory, which never makes
// a reader wait; anything else is refused all the same.
int openpicture(const char *name, int *fd) {
    *fd = open(name, O_RDONLY);
    if (*fd < 0) {
        waitforpicture(name);
        *fd = open(name, O_RDONLY);
    }
    if (*fd < 0) return PCX_NOFILE;
    struct stat st;
    if (fstat(*fd, &st) == 0 && S_ISREG(st.st_mode)) return PCX_OK;
    close(*fd);
    *fd = -1;
    return PCX_NOTAFILE;
}

// The browser's console has what was printed.
void showfatal(const char *) {}

void catchendsignals() {}

// ---- kept files ----
// File NAME is the storage item "pagoda-NAME", beside the page's own
// "pagoda-game". Storage switched off reads as no file, and fails a write.

const int keepsgame = 0;

int keptfolder(char *path, int size) {
    if (size < 1) return -1;
    path[0] = '\0';
    return 0;
}

// The item of file name into text, at most size - 1 bytes: its length, -1
// when there is none, -2 when it is longer.
EM_JS(int, readitem, (const char *name, char *text, int size), {
    let item = null;
    try { item = window.localStorage.getItem("pagoda-" + UTF8ToString(name)); } catch (e) {}
    if (item === null) return -1;
    if (item.length >= size) return -2;
    for (let i = 0; i < item.length; i++) HEAPU8[text + i] = item.charCodeAt(i) & 0xff;
    return item.length;
});

// One setItem: the item is the new text whole, or the old one. 1 when it took.
EM_JS(int, writeitem, (const char *name, const char *text, int length), {
    let value = "";
    for (let i = 0; i < length; i++) value += String.fromCharCode(HEAPU8[text + i]);
    try { window.localStorage.setItem("pagoda-" + UTF8ToString(name), value); return 1; } catch (e) { return 0; }
});

EM_JS(int, moveitem, (const char *name, const char *bad), {
    try {
        const s = window.localStorage, from = "pagoda-" + UTF8ToString(name);
        s.setItem("pagoda-" + UTF8ToString(bad), s.getItem(from));
        s.removeItem(from);
        return 0;
    } catch (e) { return -1; }
});

int readkept(const char *name, char *text, int size, int *length) {
    *length = 0;
    int n = readitem(name, text, size);
    if (n == -1) return KEPT_NONE;
    if (n == -2) return KEPT_TOOLONG;
    *length = n;
    return KEPT_OK;
}

int writekept(const char *name, const char *text, int length, char *why, int whysize) {
    if (writeitem(name, text, length)) return 0;
    snprintf(why, static_cast<size_t>(whysize), "the browser's storage refused it");
    return -1;
}

int setasidekept(const char *name, const char *bad) { return moveitem(name, bad); }

// Two tabs of one game are the page's own to settle.
int lockkept(const char *) { return 1; }

// ---- the steady clock ----

uint64_t sysmicros() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}
