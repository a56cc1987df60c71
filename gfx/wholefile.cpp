// wholefile.cpp -- small files read whole as bytes, for the game's own text
// files (a board layout): opened as the pictures are (openpicture), so a
// name that stands for a folder, a device or a FIFO is told, never waited on.
#include <unistd.h>

#include "gfx/gfx.h"
#include "gfx/platform.h"

int readwholefile(const char *name, char *buf, int size) {
    int fd;
    int code = openpicture(name, &fd);
    if (code != PCX_OK) return code == PCX_NOTAFILE ? WF_NOTAFILE : WF_NOFILE;
    // One byte more than fits is asked for, so that a file just too large
    // is told from one that fills buf exactly.
    int length = 0;
    int result = 0;
    for (;;) {
        char spare;
        char *to = length < size ? buf + length : &spare;
        int want = length < size ? size - length : 1;
        auto n = read(fd, to, static_cast<unsigned>(want));
        if (n < 0) {
            result = WF_READ;
            break;
        }
        if (n == 0) {
            result = length;
            break;
        }
        if (length >= size) {
            result = WF_TOOLARGE;
            break;
        }
        length += static_cast<int>(n);
    }
    close(fd);
    return result;
}
