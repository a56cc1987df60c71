// platform.h -- the platform routines: every function that differs from one
// platform to another, each defined once per platform in the files the
// build picks for it (cmake/platforms/NAME.cmake): the system file
// (sys/sys_NAME.cpp), the video file of the platform's SDL
// (gfx/video_NAME.cpp) and the window system's file
// (gfx/windowsystem_NAME.cpp). The game calls the first part, through
// gfx.h; the rest is for gfx/ alone.
#pragma once
#include <csignal>

// ---- the game's: messages (system file) ----

// A message that ends the game, already printed by the caller, shown once
// more where a player sees it when nothing shows standard output and error:
// a message box titled "Pagoda" on Windows, nothing more elsewhere.
void showfatal(const char *text);
// What helps a player whose game found no tile set, the end of the message
// "pagoda: no data/tiles0.pcx in FOLDER; ...": where to start the game so
// that it finds its pictures, or what else can bring them back.
const char *picturehelp();
// "pagoda: data/tiles0.pcx in FOLDER is not a tile set the game can read; ...":
// what brings the shipped picture back.
const char *spoilthelp();
// What --help adds after its own text where the platform's names differ
// from those the text uses: "" on the desktop and the web.
extern const char *const helpnotes;

// ---- the game's: kept files (system file) ----
// The files the game keeps between runs with --keep, whole or not at all.
// Names are whole paths, the folder as keptfolder gives it followed by the
// file's own name.

// The folder of the kept files, made when missing, with its separator at
// the end, into path (size bytes): pagoda/ under $XDG_STATE_HOME, else
// under ~/.local/state; %LOCALAPPDATA%\Pagoda\ on Windows; "" on the web
// page, which keeps them in the browser's storage. 0, or -1 when there is
// none (no home folder, a path too long, a folder that cannot be made).
int keptfolder(char *path, int size);
// 1 where the game in hand is kept in the file "game" of that folder; 0 on
// the web page, whose own script has kept it since before there were files.
extern const int keepsgame;

// What readkept found.
constexpr int KEPT_OK = 0;
constexpr int KEPT_NONE = 1;        // no such file
constexpr int KEPT_NOTAFILE = 2;    // a folder, a device or a FIFO of that name
constexpr int KEPT_UNREADABLE = 3;  // it could not be opened or read (no permission)
constexpr int KEPT_TOOLONG = 4;     // longer than size - 1 bytes
// The whole file into text (size bytes; no NUL added) and its length into
// *length: KEPT_OK, or what stood in the way, *length then 0.
int readkept(const char *name, char *text, int size, int *length);
// The file becomes text (length bytes) or stays as it was: written whole to
// name.tmp, flushed to the disk, then put in name's place in one step. 0,
// or -1 with the file as it was and the reason in why (whysize bytes).
int writekept(const char *name, const char *text, int length, char *why, int whysize);
// Moves file (or folder) name aside to bad, in place of an older one: 0 or -1.
int setasidekept(const char *name, const char *bad);
// Takes the lock file name for the rest of the run: 1 when this game holds
// it, 0 when another game running does (or it cannot be made). The system
// lets go of it when the game ends, however it ends.
int lockkept(const char *name);

// ---- the game's: waiting (video file) ----

// The main loop's pause between passes, ms milliseconds; in a page, until
// input comes when nothing is waiting (inputsettled) and the game has no
// work of its own due (workdue).
void delay(int ms);
// The game's own work that needs no input, told by the main loop before
// each delay: -1 for none, 0 for work now (a search under way), or the
// milliseconds until a timer of its own runs out (the hint's). A page that
// sleeps until input comes wakes by then; the desktop's passes go on anyway.
void workdue(int ms);

// ---- gfx's: the window (video file) ----

// What the platform settles about the window before its first video mode.
struct windowplan {
    int scale;         // windowscale as settled: 1..MAXSCALE, or SCALEFILL
    bool ownscreen;    // the game draws on a 5-6-5 screen of gfx's own (ownscreen)
    int deskw, deskh;  // the desktop's size, 0 x 0 where there is none to fill
    bool resizable;    // the window follows the player: resized by hand, or toggled to the whole desktop
    bool fill;         // the picture takes any size that fits the window, not only whole scales
    int openw, openh;  // the first window's size; 0 x 0 for the game's times scale
    int depth;         // bits per pixel of every video mode; 0 for 16
    bool changesonly;  // copyup on the own screen rebuilds and hands SDL only what changed since the last
};

// Called by opendisplay once SDL has started, before the first video mode,
// with the scale asked for (windowscale: 1..MAXSCALE, SCALEAUTO or
// SCALEFILL): gives the window its icon where windows have one, and says
// what the window is to be. opendisplay writes windowscale and ownscreen
// from it.
windowplan settlewindow(int asked);

// Called after every change of video mode: from then on SDL counts no
// modifier key as held.
void releasemodifiers();

// inputkeys' default: 1 while the platform's SDL counts the key sym as held.
int sdlkeyheld(int sym);

// ---- gfx's: the window system (window system file) ----

// The window's size as the window system has it now, which after a burst
// of resizes need not be the last size SDL reported; false where the
// platform cannot tell.
bool windowsystemsize(int *w, int *h);

// Called by windowresized and togglefullscreen: true when a window manager
// answers the window's resizes, the game's own mode changes among them, in
// turn; false where there is none, or the platform cannot tell.
bool windowsystemmanaged();

// Called by windowresized around reading the window's size and setting a
// mode of that size: from holdwindowsystem until releasewindowsystem no
// other program changes the window (under X with one connection, the server
// serves the game alone), so the size read is still the window's when the
// mode resizes the window to it. Where the platform cannot hold it, both do
// nothing; a second hold or release does nothing either.
void holdwindowsystem();
void releasewindowsystem();

// ---- gfx's: files and end requests (system file) ----

// Opens the picture file name for reading its bytes as they are, into *fd:
// PCX_OK, or PCX_NOFILE when it cannot be opened, or PCX_NOTAFILE, the
// file then closed again, when it is not a regular file. Never waits for a
// writer or a device. *fd is -1 whenever no file is left open.
int openpicture(const char *name, int *fd);

// Called by opendisplay once SDL has started, replacing SDL's own handlers:
// on a POSIX desktop SIGTERM, SIGINT and SIGHUP then end the game as Escape
// does, through exitflag at the next scaninput, however busy the input is.
// Those ignored when the game started (nohup) stay ignored. A web page has
// none.
void catchendsignals();

// Set to 1 when the player or the system asks the game to end (a signal, a
// console's Ctrl+C); scaninput turns it into exitflag on the game's own
// thread. Written only by the system file's handlers and read by input.cpp.
extern volatile sig_atomic_t endasked;

// ---- what the shared code gives the platform files ----

// True when the game has nothing to do until new input comes: no key held,
// nothing queued, and since the last call no code taken from the queue and
// no event or repeat taken by scaninput (input.cpp, for the platform's
// delay; each call starts the count anew).
bool inputsettled();
