// layoutread.h -- what the readers of layout files share: the tiles a reader
// gathers and its first complaint, the text as lines, and the checks of a
// line's words and numbers. Included by layoutfile.cpp, which reads the
// game's own form, and by the file of the other games' forms that the
// platform's build chooses: otherlayouts.cpp (KMahjongg's layouts and GNOME
// Mahjongg's maps) on the desktop, otherlayouts_none.cpp on the page, which
// reads only the layouts shipped with it.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/game.h"

// A row or a column of a file no board could hold is refused as it is met,
// before anything is counted over it.
constexpr int MAXSPAN = 256;

struct layoutplace {
    int gx, gy, level;
};

// What a reader gathers: the tiles in the order met, and the first
// complaint, which ends the reading.
struct gathered {
    layoutplace tiles[MAXTILES];
    int count = 0;
    bool toomany = false;  // a tile more than the table holds was met
    char why[160] = "";
    char name[LAYOUTNAME] = "";

    bool failed() const { return why[0] != '\0'; }
    __attribute__((format(printf, 2, 3))) bool fail(const char *format, ...) {
        if (failed()) return false;
        va_list args;
        va_start(args, format);
        vsnprintf(why, sizeof why, format, args);
        va_end(args);
        return false;
    }
    void add(int gx, int gy, int level) {
        if (count == MAXTILES) toomany = true;
        else tiles[count++] = {gx, gy, level};
    }
};

// The text as lines, "\n" or "\r\n" ended; the last may lack its newline.
struct layoutlines {
    const char *at, *end;
    int number = 0;  // of the line last taken, from 1

    // The next line into *text and *length; false at the end of the text.
    bool next(const char **text, int *length) {
        if (at >= end) return false;
        const char *start = at;
        while (at < end && *at != '\n') at++;
        const char *stop = at;
        if (at < end) at++;
        if (stop > start && stop[-1] == '\r') stop--;
        *text = start;
        *length = static_cast<int>(stop - start);
        number++;
        return true;
    }
};

inline bool startswith(const char *text, int length, const char *word) {
    int n = static_cast<int>(strlen(word));
    return length >= n && memcmp(text, word, static_cast<size_t>(n)) == 0;
}

inline bool same(const char *text, int length, const char *word) {
    return length == static_cast<int>(strlen(word)) && memcmp(text, word, static_cast<size_t>(length)) == 0;
}

// Digits only, no sign and no leading zero, at most hi: the value, or -1.
inline int wholenumber(const char *text, int length, int hi) {
    if (length < 1 || length > 6 || (length > 1 && text[0] == '0')) return -1;
    int v = 0;
    for (int k = 0; k < length; k++) {
        if (text[k] < '0' || text[k] > '9') return -1;
        v = v * 10 + (text[k] - '0');
    }
    return v <= hi ? v : -1;
}

// A name as a title can show it: printable ASCII, others made '?', cut to
// what a name holds.
inline void setname(char *name, const char *text, int length) {
    int n = length < LAYOUTNAME - 1 ? length : LAYOUTNAME - 1;
    for (int k = 0; k < n; k++) name[k] = text[k] >= 32 && text[k] <= 126 ? text[k] : '?';
    name[n] = '\0';
}


// ---- the other games' forms (otherlayouts.cpp, otherlayouts_none.cpp) ----

// Reads text into g, whose first line (first, firstlength) is not the
// game's own form: a KMahjongg layout, named stem, or GNOME Mahjongg's map
// mapname (the file's first map when null). A form the build does not read
// fails g with the forms it does. Called by parselayout.
void readotherform(const char *text, int length, const char *first, int firstlength, const char *mapname,
                   const char *stem, gathered &g);

// The name, into name (LAYOUTNAME bytes), that a layout file whose form
// holds none is shown by (KMahjongg's), from the file's name and its
// text; empty where the build reads no such form. Called by readlayout.
void otherformname(const char *file, const char *text, int length, char *name);
