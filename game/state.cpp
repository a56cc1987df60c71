// state.cpp -- the game as a record of text, kept between runs: the deal,
// the whole history with the pairs taken back, the selection, and the tile
// set and background numbers. A record is read strictly, field by field, and
// checked whole before the game takes any of it: one that is cut, edited or
// from another version is refused with the reason, never half taken.
#include <cstdio>
#include <cstring>

#include "game/game.h"

// The record's lines, in this order, each a keyword, one space before each
// value, and a newline; numbers in decimal without leading zeros.
constexpr const char *MAGIC = "pagoda-game";

void currentstate(gamestate *s) {
    for (int i = 0; i < NUMTILES; i++) {
        s->faces[i] = tiles[i].face;
        s->solution[i] = solution[i];
    }
    s->removed = removed;
    s->backed = backed;
    s->selected = -1;
    for (int i = 0; i < NUMTILES && s->selected < 0; i++)
        if (tiles[i].flags & TF_SELECTED) s->selected = i;
    s->tileset = tilesetnumber;
    s->background = bgsetnumber;
}

int formatstate(const gamestate &s, char *out, int size) {
    int n = 0;
    auto add = [&](const char *format, int value) {
        if (n < 0) return;
        int k = snprintf(out + n, static_cast<size_t>(size - n), format, value);
        n = k >= 0 && k < size - n ? n + k : -1;
    };
    auto line = [&](const char *key, const int *values, int count) {
        add(key, 0);
        for (int i = 0; i < count; i++) add(" %d", values[i]);
        add("\n", 0);
    };
    add(MAGIC, 0);
    add(" %d\n", STATEVERSION);
    line("faces", s.faces, NUMTILES);
    line("solution", s.solution, NUMTILES);
    line("removed", &s.removed, 1);
    line("backed", &s.backed, 1);
    line("selected", &s.selected, 1);
    line("tiles", &s.tileset, 1);
    line("background", &s.background, 1);
    return n;
}

namespace {

// Reads the record from the front; any slip sets bad, after which every read
// fails, so the checks can come at the end.
struct reader {
    const char *at, *end;
    bool bad = false;

    bool literal(const char *word) {
        size_t n = strlen(word);
        if (bad || static_cast<size_t>(end - at) < n || memcmp(at, word, n) != 0) return !(bad = true);
        at += n;
        return true;
    }
    // " N" with N in lo..hi, as formatstate writes it.
    int number(int lo, int hi) {
        if (!literal(" ")) return lo;
        bool negative = at < end && *at == '-';
        if (negative) at++;
        const char *first = at;
        long v = 0;
        while (at < end && *at >= '0' && *at <= '9' && at - first < 4) v = v * 10 + (*at++ - '0');
        bool digits = at > first && !(at - first > 1 && *first == '0') && !(at < end && *at >= '0' && *at <= '9');
        if (negative) v = -v;
        if (!digits || (negative && v == 0) || v < lo || v > hi) {
            bad = true;
            return lo;
        }
        return static_cast<int>(v);
    }
};

// Every face of a deal: 0..33 four times each, 36..43 once each.
bool dealtfaces(const int *faces) {
    int count[NUMFACES] = {};
    for (int i = 0; i < NUMTILES; i++) count[faces[i]]++;
    for (int f = 0; f < NUMFACES; f++)
        if (count[f] != (f < 34 ? 4 : f < 36 ? 0 : 1)) return false;
    return true;
}

// The pairs of the history, played from the full board: each pair two
// different tiles, both free when it was taken, whose faces match. Played on
// the board's own records, which are given back as they were.
bool playable(const gamestate &s, int entries) {
    tile kept[NUMTILES];
    memcpy(kept, tiles, sizeof tiles);
    for (tile &t : tiles) t.flags = 0;
    bool ok = true;
    for (int k = 0; ok && k < entries; k += 2) {
        setfreebits();
        int a = s.solution[k], b = s.solution[k + 1];
        ok = a != b && isfree(tiles[a]) && isfree(tiles[b]) && match(s.faces[a], s.faces[b]);
        tiles[a].flags |= TF_REMOVED;
        tiles[b].flags |= TF_REMOVED;
    }
    memcpy(tiles, kept, sizeof tiles);
    return ok;
}

}  // namespace

int parsestate(const char *text, int length, gamestate *out) {
    reader r{text, text + (length > 0 ? length : 0)};
    gamestate s;
    r.literal(MAGIC);
    int version = r.number(0, 9999);
    r.literal("\n");
    if (r.bad) return ST_FORM;
    if (version != STATEVERSION) return ST_VERSION;
    r.literal("faces");
    for (int &f : s.faces) f = r.number(0, NUMFACES - 1);
    r.literal("\nsolution");
    for (int &t : s.solution) t = r.number(0, NUMTILES - 1);
    r.literal("\nremoved");
    s.removed = r.number(0, NUMTILES);
    r.literal("\nbacked");
    s.backed = r.number(0, NUMTILES / 2);
    r.literal("\nselected");
    s.selected = r.number(-1, NUMTILES - 1);
    r.literal("\ntiles");
    s.tileset = r.number(0, MAXPICTURE);
    r.literal("\nbackground");
    s.background = r.number(-1, MAXPICTURE);
    r.literal("\n");
    if (r.bad || r.at != r.end) return ST_FORM;

    if (!dealtfaces(s.faces)) return ST_FACES;
    // The history: the pairs removed, then the pairs taken back, which a
    // redo removes again in that order.
    int entries = s.removed + 2 * s.backed;
    if (s.removed % 2 != 0 || entries > NUMTILES || !playable(s, entries)) return ST_HISTORY;
    // The selected tile is on the board; an undo may have covered it since.
    for (int k = 0; k < s.removed; k++)
        if (s.solution[k] == s.selected) return ST_SELECTED;
    *out = s;
    return ST_OK;
}

void applystate(const gamestate &s) {
    for (int i = 0; i < NUMTILES; i++) {
        tiles[i].face = s.faces[i];
        tiles[i].flags = 0;
        solution[i] = s.solution[i];
    }
    removed = s.removed;
    backed = s.backed;
    for (int k = 0; k < removed; k++) tiles[solution[k]].flags |= TF_REMOVED;
    if (s.selected >= 0) tiles[s.selected].flags |= TF_SELECTED;
    // The prompt follows the selection, as play keeps it.
    msg = s.selected >= 0 ? clickonanothertile : clickonatile;
    setfreebits();
    // The pictures by number, as F1 and F2 reached them; one that no longer
    // loads gives way to number 0, as F1 and F2 do.
    if (s.tileset != tilesetnumber) {
        tilesetnumber = s.tileset - 1;
        newtileset();
    }
    if (s.background >= 0 && s.background != bgsetnumber) {
        bgsetnumber = s.background - 1;
        newbgset();
    }
}
