// sys_windows.cpp -- the game on Windows: pictures opened as raw bytes, the
// console's Ctrl+C, Ctrl+Break and close asking the game to end, standard
// output on the console the game was started from, and the fatal messages
// in a message box, since a game started from its shortcut has no console.
// The game's headers before windows.h, whose console header defines
// MOUSE_MOVED as a macro of its own.
#include "gfx/gfx.h"
#include "gfx/platform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>

volatile sig_atomic_t endasked;

const char *const howtostart = "start it from its shortcut in the Start menu";
const char *const helpnotes =
    "\n"
    "On Windows the Start menu shortcut is the installed pagoda command: it\n"
    "starts the game in its own folder with --scale fill. Ctrl+C, Ctrl+Break\n"
    "or closing the console the game was started from end it with status 0,\n"
    "as SIGTERM, SIGINT and SIGHUP do elsewhere.\n";

// Opened in text mode, a picture would end at its first byte 26 and lose
// every byte 13 before a 10. A folder cannot be opened as a file here at
// all, so it is told from a missing file by its name first; what opens is
// then checked again, since a device name (NUL, CON) opens as one.
int openpicture(const char *name, int *fd) {
    *fd = -1;
    struct _stat64 st;
    if (_stat64(name, &st) == 0 && !(st.st_mode & _S_IFREG)) return PCX_NOTAFILE;
    *fd = _open(name, _O_RDONLY | _O_BINARY);
    if (*fd < 0) return PCX_NOFILE;
    if (_fstat64(*fd, &st) == 0 && (st.st_mode & _S_IFREG)) return PCX_OK;
    _close(*fd);
    *fd = -1;
    return PCX_NOTAFILE;
}

// Run by Windows on a thread of its own for each console event. The first
// asks the game to end at the top of its next pass, as Escape does; should
// the game not get there in half a second (or when a second request comes),
// the process ends here, still with status 0. The wait matters for a closed
// console too: Windows ends the process as soon as this returns.
static BOOL WINAPI askend(DWORD) {
    if (!endasked) {
        endasked = 1;
        Sleep(500);
    }
    TerminateProcess(GetCurrentProcess(), 0);
    return TRUE;
}

void catchendsignals() { SetConsoleCtrlHandler(askend, TRUE); }

void showfatal(const char *text) { MessageBoxA(nullptr, text, "Pagoda", MB_OK | MB_ICONERROR | MB_SETFOREGROUND); }

// The game is a windowed program, so Windows gives it no console. Started
// from one (cmd, PowerShell), it writes --help, --version and its messages
// there, and the console's Ctrl+C reaches it; output sent to a file or a
// pipe stays where it was sent. Run before main.
static bool hasoutput(DWORD which) {
    HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

static const bool console = [] {
    if (hasoutput(STD_OUTPUT_HANDLE) || hasoutput(STD_ERROR_HANDLE) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    return freopen("CONOUT$", "w", stdout) && freopen("CONOUT$", "w", stderr);
}();
