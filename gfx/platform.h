// platform.h -- what the shared SDL code of gfx/ asks of the platform it is
// built for. Each function here is defined once per platform, in the video
// file of that platform's SDL (video_desktop.cpp, video_web.cpp) or in its
// system file (sys_posix.cpp, sys_web.cpp); CMake compiles one of each.
// Only gfx/*.cpp include this header.
#pragma once
#include <csignal>

// What the platform settles about the window before its first video mode.
struct windowplan {
    int deskw, deskh;  // the desktop's size, 0 x 0 where there is none to fill
    bool resizable;    // the window follows the player: resized by hand, or toggled to the whole desktop
    bool fill;         // the picture takes any size that fits the window, not only whole scales
    int openw, openh;  // the first window's size; 0 x 0 for the game's times windowscale
    int depth;         // bits per pixel of every video mode; 0 for 16
    bool changesonly;  // copyup on the own screen rebuilds and hands SDL only what changed since the last
};

// Called by opendisplay once SDL has started, before the first video mode:
// settles windowscale (within 1..8, or SCALEFILL) and ownscreen, gives the window its
// icon where windows have one, and says what the window can do.
windowplan planwindow();

// Called after every change of video mode: from then on SDL counts no
// modifier key as held.
void releasemodifiers();

// The window's size as the window system has it now, which after a burst
// of resizes need not be the last size SDL reported; false where the
// platform cannot tell.
bool windowsystemsize(int *w, int *h);

// Called by windowresized around reading the window's size and setting a
// mode of that size: from holdwindowsystem until releasewindowsystem no
// other program changes the window (under X with one connection, the server
// serves the game alone), so the size read is still the window's when the
// mode resizes the window to it. Where the platform cannot hold it, both do
// nothing; a second hold or release does nothing either.
void holdwindowsystem();
void releasewindowsystem();

// True when the game has nothing to do until new input comes: no key held,
// nothing queued, and since the last call no code taken from the queue and
// no event or repeat taken by scaninput (input.cpp, for the platform's
// delay; each call starts the count anew).
bool inputsettled();

// inputkeys' default: 1 while the platform's SDL counts the key sym as held.
int sdlkeyheld(int sym);

// Opens the picture file name for reading its bytes as they are, into *fd:
// PCX_OK, or PCX_NOFILE when it cannot be opened, or PCX_NOTAFILE, the
// file then closed again, when it is not a regular file. Never waits for a
// writer or a device. *fd is -1 whenever no file is left open.
int openpicture(const char *name, int *fd);

// Set to 1 when the player or the system asks the game to end (a signal, a
// console's Ctrl+C); scaninput turns it into exitflag on the game's own
// thread. Written only by the system file's handlers and read by input.cpp.
extern volatile sig_atomic_t endasked;
