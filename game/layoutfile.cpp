// layoutfile.cpp -- board layouts read from files: the game's own text form,
// and the shipped layouts in data/layouts; the other games' forms are read
// by the platform's file of them (layoutread.h). A file is read whole and
// checked whole before the game takes any of it: one the board cannot hold
// is refused with the reason, never half taken.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game.h"
#include "game/layoutread.h"

const char *const layoutsfolder = "data/layouts";

// The largest layout file read: a board of 288 tiles drawn level by level
// with many comments is a few tens of kilobytes, a file of many maps more.
constexpr int MAXLAYOUTFILE = 1 << 20;

namespace {

// ---- the game's own form ----
// pagoda-layout 1
// name Fortress
// level 0
// ..1111..
// ..1111..
// Each level is a picture of half-tile cells, one character a cell: '.' or
// ' ' empty, a digit n the cells of a stack of n tiles standing from that
// level, which fills a square of two by two cells with its digit. Lines
// starting with '#' and blank lines are passed over everywhere.

constexpr int PICTURE = MAXSPAN;

void readown(layoutlines &in, gathered &g) {
    const char *text;
    int length;
    in.next(&text, &length);  // the first line, already known
    bool levelseen[100] = {};
    int level = -1;  // the picture being read, -1 before the first
    int row = 0;     // its next row
    // The cells of the picture's rows so far; claimed marks those a square
    // has taken already, so the next unclaimed digit is a square's corner.
    static char cells[PICTURE][PICTURE];
    static bool claimed[PICTURE][PICTURE];
    static int rowline[PICTURE];  // the line each row was read from
    int width = 0;
    auto finish = [&]() {
        for (int y = 0; y < row; y++)
            for (int x = 0; x < width; x++) {
                char c = cells[y][x];
                if (c == '.' || claimed[y][x]) continue;
                // Squares are taken in reading order, so of this one's cells
                // only its top right can have been taken already, by a
                // square half a tile up and to the right.
                bool whole = x + 1 < width && y + 1 < row && cells[y][x + 1] == c && cells[y + 1][x] == c &&
                             cells[y + 1][x + 1] == c && !claimed[y][x + 1];
                if (!whole) {
                    g.fail("line %d, column %d: a cell of no whole tile (a tile is two by two cells)", rowline[y],
                           x + 1);
                    return;
                }
                claimed[y][x] = claimed[y][x + 1] = claimed[y + 1][x] = claimed[y + 1][x + 1] = true;
                int height = c - '0';
                for (int k = 0; k < height; k++) g.add(x, y, level + k);
            }
    };
    while (!g.failed() && in.next(&text, &length)) {
        bool blank = true;
        for (int k = 0; k < length; k++) blank = blank && text[k] == ' ';
        if (blank || text[0] == '#') continue;
        if (startswith(text, length, "name ")) {
            if (g.name[0] || level >= 0) {
                g.fail("line %d: the name comes once, before the first level", in.number);
                break;
            }
            bool printable = length > 5 && length - 5 < LAYOUTNAME && text[5] != ' ' && text[length - 1] != ' ';
            for (int k = 5; k < length; k++) printable = printable && text[k] >= 32 && text[k] <= 126;
            if (!printable) {
                g.fail("line %d: a name is 1 to %d printable characters", in.number, LAYOUTNAME - 1);
                break;
            }
            setname(g.name, text + 5, length - 5);
            continue;
        }
        if (startswith(text, length, "level ")) {
            if (!g.name[0]) {
                g.fail("line %d: a level before the layout's name", in.number);
                break;
            }
            if (level >= 0) finish();
            level = wholenumber(text + 6, length - 6, 99);
            if (level < 0) {
                g.fail("line %d: levels are numbered 0, 1, 2 ... from the bottom", in.number);
                break;
            }
            if (levelseen[level]) {
                g.fail("line %d: level %d drawn twice", in.number, level);
                break;
            }
            levelseen[level] = true;
            row = width = 0;
            continue;
        }
        if (level < 0) {
            g.fail("line %d: neither a name nor a level", in.number);
            break;
        }
        if (row == PICTURE || length > PICTURE) {
            g.fail("line %d: a level is drawn in at most %d rows of %d cells", in.number, PICTURE, PICTURE);
            break;
        }
        for (int x = 0; x < PICTURE; x++) {
            char c = x < length ? text[x] : '.';
            if (c == ' ') c = '.';
            if (c != '.' && (c < '1' || c > '9')) {
                g.fail("line %d, column %d: a cell is '.', ' ' or a stack's height 1 to 9", in.number, x + 1);
                break;
            }
            cells[row][x] = c;
            claimed[row][x] = false;
        }
        if (length > width) width = length;
        rowline[row++] = in.number;
    }
    if (g.failed()) return;
    if (level < 0) {
        g.fail(g.name[0] ? "no level drawn" : "no name and no level");
        return;
    }
    finish();
}


// ---- the table ----

// The tiles as the board's table, one row a tile, for the board to check
// and order (readylayout).
void tabulate(const gathered &g, boardlayout *out) {
    int *row = out->table;
    for (int i = 0; i < g.count; i++, row += 3) row[0] = ~g.tiles[i].level, row[1] = g.tiles[i].gx, row[2] = g.tiles[i].gy;
    row[0] = 0;
    memcpy(out->name, g.name, sizeof out->name);
}

}  // namespace

int parselayout(const char *text, int length, const char *mapname, const char *stem, boardlayout *out, char *why,
                int whysize) {
    why[0] = '\0';
    static gathered g;
    g = gathered{};
    layoutlines in{text, text + length};
    const char *first = text;  // an empty text's one line, empty
    int firstlength = 0;
    layoutlines peek = in;
    peek.next(&first, &firstlength);
    if (mapname && !(firstlength > 0 && first[0] == '<')) {
        g.fail("a '#' names a map of a GNOME Mahjongg file, which this is not");
    } else if (same(first, firstlength, "pagoda-layout 1")) {
        readown(in, g);
    } else {
        readotherform(text, length, first, firstlength, mapname, stem, g);
    }
    if (!g.failed() && g.toomany) g.fail("more than %d tiles", MAXTILES);
    if (g.failed()) {
        // One line, whatever a map's name asked for held.
        snprintf(why, static_cast<size_t>(whysize), "%s", g.why);
        for (char *c = why; *c; c++)
            if (*c < 32 || *c > 126) *c = '?';
        return 0;
    }
    static boardlayout made;
    tabulate(g, &made);
    if (readylayout(&made, why, whysize) != 0) return 0;
    *out = made;
    return 1;
}

// A shipped layout is asked for by its name alone, any case, spaces as '-':
// "Twin Towers" is data/layouts/twin-towers.layout. Anything with a folder, a
// dot or a '#' in it is a file of the player's.
static bool shippedname(const char *arg, char *file, int size) {
    char stem[LAYOUTNAME];
    int n = 0;
    for (const char *c = arg; *c; c++) {
        if (*c == '/' || *c == '\\' || *c == '.' || *c == '#' || n + 1 == LAYOUTNAME) return false;
        stem[n++] = *c == ' ' ? '-' : *c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c;
    }
    stem[n] = '\0';
    if (n == 0) return false;
    snprintf(file, static_cast<size_t>(size), "%s/%s.layout", layoutsfolder, stem);
    return true;
}


int readlayout(const char *arg, boardlayout *out, char *why, int whysize) {
    char file[4096];
    const char *mapname = nullptr;
    bool shipped = shippedname(arg, file, sizeof file);
    if (!shipped) snprintf(file, sizeof file, "%s", arg);
    char *text = static_cast<char *>(malloc(MAXLAYOUTFILE));
    if (!text) nomem(30);
    int length = readwholefile(file, text, MAXLAYOUTFILE);
    // FILE#MAP, unless the whole of it names a file.
    char *hash = strrchr(file, '#');
    if (length == WF_NOFILE && !shipped && hash) {
        *hash = '\0';
        mapname = hash + 1;
        length = readwholefile(file, text, MAXLAYOUTFILE);
    }
    char reason[200];
    int ok = 0;
    if (length == WF_NOFILE && shipped)
        snprintf(reason, sizeof reason, "no layout of that name is shipped (pagoda --layouts lists them)");
    else if (length == WF_NOFILE)
        snprintf(reason, sizeof reason, "no such file, or it cannot be read");
    else if (length == WF_NOTAFILE)
        snprintf(reason, sizeof reason, "not a file");
    else if (length == WF_TOOLARGE)
        snprintf(reason, sizeof reason, "larger than any layout, %d bytes at most", MAXLAYOUTFILE);
    else if (length < 0)
        snprintf(reason, sizeof reason, "a read failed part way");
    else {
        char name[LAYOUTNAME];
        otherformname(file, text, length, name);
        ok = parselayout(text, length, mapname, name, out, reason, sizeof reason);
    }
    free(text);
    if (!ok) {
        snprintf(why, static_cast<size_t>(whysize), "%s: %s", shipped ? arg : file, reason);
        for (char *c = why; *c; c++)
            if (*c < 32 || *c > 126) *c = '?';
    }
    return ok;
}

int shippedlayouts(char (*names)[LAYOUTNAME], int most) {
    DIR *dir = opendir(layoutsfolder);
    if (!dir) return 0;
    int n = 0;
    while (dirent *entry = readdir(dir)) {
        size_t len = strlen(entry->d_name);
        size_t ext = strlen(".layout");
        if (len <= ext || len - ext >= LAYOUTNAME || strcmp(entry->d_name + len - ext, ".layout") != 0) continue;
        char stem[LAYOUTNAME];
        memcpy(stem, entry->d_name, len - ext);
        stem[len - ext] = '\0';
        // Only names the player can ask for as they are listed.
        bool plain = true;
        for (char *c = stem; *c; c++) plain = plain && ((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '-');
        if (n == most || !plain) continue;
        // Kept in order as they come: a handful of names.
        int k = n++;
        for (; k > 0 && strcmp(names[k - 1], stem) > 0; k--) memcpy(names[k], names[k - 1], LAYOUTNAME);
        memcpy(names[k], stem, LAYOUTNAME);
    }
    closedir(dir);
    return n;
}
