// mainloop.cpp -- start-up in its fixed order, and one pass of the main loop:
// the input codes turned into game actions, the repaint, the undo and redo steps.
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "font/font.h"
#include "game/game.h"

static uint8_t redrawnext;  // the next pass repaints; set for the first pass

void randomize() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    srand(static_cast<unsigned>(tv.tv_sec + tv.tv_usec));
}

void startup() {
    tilesetnumber = -1;
    bgsetnumber = -1;
    randomize();
    int w, h;
    layoutscreen(boardnow.table, &w, &h);
    opendisplay(w, h);
    atexit(closedisplay);
    initfont();
    tilesgs.image = nullptr;
    int r = newtileset();
    if (r != 0) {
        char failed[48];
        snprintf(failed, sizeof failed, "Failed to load a tile set, code %d\n", r);
        fputs(failed, stdout);
        // Most often the game was started away from its pictures: say where
        // it looked and what would help.
        char here[4096];
        char name[32];
        tilesetname(0, name, sizeof name);
        const char *dir = getcwd(here, sizeof here) ? here : "a working directory that cannot be named";
        char hint[4400];
        if (r == PCX_NOFILE)
            snprintf(hint, sizeof hint, "pagoda: no %s in %s; %s\n", name, dir, picturehelp());
        else
            snprintf(hint, sizeof hint, "pagoda: %s in %s is not a tile set the game can read; %s\n", name, dir,
                     spoilthelp());
        fputs(hint, stderr);
        char text[sizeof failed + sizeof hint];
        snprintf(text, sizeof text, "%s%s", failed, hint);
        showfatal(text);
        exit(2);
    }
    makeshadowplane();
    solidrect(0, 0, vxsize, vysize, BGRED, BGGREEN, BGBLUE);
    msg = clickonatile;
    copytoback(0);
    newdeal();
    redrawnext = 1;
}

int mainpass() {
    uint8_t redraw = redrawnext;
    redrawnext = 0;
    if (exitflag) return 0;
    workdue(aidsdue());
    delay(1);
    // Only the last history request of a pass counts.
    int histstep = 0;
    for (;;) {
        scaninput();
        int code = nextcode();
        if (code < 0) break;
        if (code & MOUSEBIT) {
            // Mouse records are queued whole, so both coordinates are there.
            int x = nextcode();
            int y = nextcode();
            if (code == MOUSE_PRESSED) redraw |= static_cast<uint8_t>(aidsinput(code));
            redraw |= static_cast<uint8_t>(processmouse(code, x, y));
            continue;
        }
        redraw |= static_cast<uint8_t>(aidsinput(code));
        redraw |= static_cast<uint8_t>(cursorinput(code));
        switch (code) {
        case KEY_ENTER:
            if (!keepnewdeal() && dealnumber >= 0) dealnumber = dealnumber == MAXDEAL ? 0 : dealnumber + 1;
            newdeal();
            keepdealt();
            msg = clickonatile;
            redraw = 1;
            break;
        case KEY_ESCAPE:
            exitflag = 1;  // the rest of the queue is still handled
            break;
        case KEY_F1:
            newtileset();
            redraw = 1;
            break;
        case KEY_F2:
            newbgset();
            redraw = 1;
            break;
        case KEY_LEFT:
            histstep = 1;
            break;
        case KEY_RIGHT:
            histstep = -1;
            break;
        default:
            break;
        }
    }
    redraw |= static_cast<uint8_t>(aidspass());
    if (redraw) {
        keepchanged();
        doit();
        drawcursor();
        copyup();
    }
    // Painted in the next pass, after its sleep and drain.
    if (histstep == 1)
        redrawnext = static_cast<uint8_t>(undo());
    else if (histstep == -1)
        redrawnext = static_cast<uint8_t>(redo());
    return 1;
}
