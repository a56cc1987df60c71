// sys_web.cpp -- the game as a web page: the pictures come from the page's
// own package, and a page is sent no signals, so nothing asks the game to
// end but its own Escape.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gfx/gfx.h"
#include "gfx/platform.h"

volatile sig_atomic_t endasked;

const char *const howtostart = "use the installed pagoda command";
const char *const helpnotes = "";

// Every file of the package is a regular file in memory, which never makes
// a reader wait; anything else is refused all the same.
int openpicture(const char *name, int *fd) {
    *fd = open(name, O_RDONLY);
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
