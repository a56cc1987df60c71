// sys_windows.cpp -- the game on Windows: pictures opened as raw bytes, the
// console's Ctrl+C, Ctrl+Break and close asking the game to end, standard
// output on the console the game was started from, and the fatal messages
// in a message box, since a game started from its shortcut has no console;
// the kept files under %LOCALAPPDATA%\Pagoda.
// The game's headers before windows.h, whose console header defines
// MOUSE_MOVED as a macro of its own.
#include "gfx/gfx.h"
#include "gfx/platform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

volatile sig_atomic_t endasked;

// Started in the folder of pagoda.exe itself, as its Start menu shortcut
// starts it, the game has lost its own pictures: only putting them back
// beside it helps. Anywhere else it was started in the wrong folder.
const char *picturehelp() {
    char exe[MAX_PATH], here[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH), m = GetCurrentDirectoryA(MAX_PATH, here);
    char *slash = n > 0 && n < MAX_PATH ? strrchr(exe, '\\') : nullptr;
    if (slash && m > 0 && m < MAX_PATH) {
        *slash = '\0';
        // A drive's root is named with its backslash (C:\ as against C:\Games).
        if (here[m - 1] == '\\') here[m - 1] = '\0';
        if (_stricmp(exe, here) == 0)
            return "the pictures are missing from the game's own folder; install Pagoda again, or unpack its zip again";
    }
    return "run the game from the folder that holds data/, or start it from its shortcut in the Start menu";
}
const char *spoilthelp() { return "put the shipped picture back in its place"; }
const char *const helpnotes =
    "\n"
    "On Windows the Start menu shortcut is the installed pagoda command: it\n"
    "starts the game in its own folder with --scale fill --keep. Ctrl+C,\n"
    "Ctrl+Break or closing the console the game was started from end it with\n"
    "status 0, as SIGTERM, SIGINT and SIGHUP do elsewhere.\n";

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

// ---- kept files ----

const int keepsgame = 1;

int keptfolder(char *path, int size) {
    const char *local = getenv("LOCALAPPDATA");
    if (!local || !local[0]) return -1;
    int n = snprintf(path, static_cast<size_t>(size), "%s\\Pagoda\\", local);
    if (n < 0 || n >= size) return -1;
    path[n - 1] = '\0';
    bool made = CreateDirectoryA(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
    DWORD attributes = GetFileAttributesA(path);
    path[n - 1] = '\\';
    return made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : -1;
}

// Binary, as the pictures: a text-mode read would change the record.
int readkept(const char *name, char *text, int size, int *length) {
    *length = 0;
    struct _stat64 st;
    if (_stat64(name, &st) != 0) return errno == ENOENT ? KEPT_NONE : KEPT_UNREADABLE;
    if (!(st.st_mode & _S_IFREG)) return KEPT_NOTAFILE;
    int fd = _open(name, _O_RDONLY | _O_BINARY);
    if (fd < 0) return KEPT_UNREADABLE;
    int r = KEPT_OK, n = 0;
    for (;;) {
        int got = _read(fd, text + n, static_cast<unsigned>(size - n));
        if (got < 0) r = KEPT_UNREADABLE;
        if (got <= 0) break;
        n += got;
        if (n == size) {
            r = KEPT_TOOLONG;
            break;
        }
    }
    _close(fd);
    if (r == KEPT_OK) *length = n;
    return r;
}

static int writefailed(const char *tmp, int fd, const char *what, char *why, int whysize) {
    snprintf(why, static_cast<size_t>(whysize), "%s", what);
    if (fd >= 0) _close(fd);
    _unlink(tmp);
    return -1;
}

int writekept(const char *name, const char *text, int length, char *why, int whysize) {
    char tmp[MAX_PATH + 8];
    int n = snprintf(tmp, sizeof tmp, "%s.tmp", name);
    if (n < 0 || n >= static_cast<int>(sizeof tmp)) return writefailed(tmp, -1, "the name is too long", why, whysize);
    int fd = _open(tmp, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return writefailed(tmp, fd, strerror(errno), why, whysize);
    for (int done = 0; done < length;) {
        int put = _write(fd, text + done, static_cast<unsigned>(length - done));
        if (put <= 0) return writefailed(tmp, fd, put == 0 ? strerror(ENOSPC) : strerror(errno), why, whysize);
        done += put;
    }
    // On the disk before it takes the old file's place, in one step.
    if (_commit(fd) != 0) return writefailed(tmp, fd, strerror(errno), why, whysize);
    if (_close(fd) != 0) return writefailed(tmp, -1, strerror(errno), why, whysize);
    if (!MoveFileExA(tmp, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return writefailed(tmp, -1, "it could not replace the file before", why, whysize);
    return 0;
}

int setasidekept(const char *name, const char *bad) {
    RemoveDirectoryA(bad);
    return MoveFileExA(name, bad, MOVEFILE_REPLACE_EXISTING) ? 0 : -1;
}

// Opened sharing nothing and never closed: a second game cannot open it
// while this one runs, and Windows closes it when the game ends.
int lockkept(const char *name) {
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h != INVALID_HANDLE_VALUE;
}

// ---- the steady clock ----

uint64_t sysmicros() {
    static LARGE_INTEGER hz;
    if (!hz.QuadPart) QueryPerformanceFrequency(&hz);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    auto ticks = static_cast<uint64_t>(now.QuadPart), rate = static_cast<uint64_t>(hz.QuadPart);
    return ticks / rate * 1000000u + ticks % rate * 1000000u / rate;
}
