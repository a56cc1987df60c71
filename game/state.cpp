// state.cpp -- the game as a record of text, kept between runs: the deal,
// the whole history with the pairs taken back, the selection, the tile set
// and background numbers, and the deal's number and play so far. A record is read strictly, field by field, and
// checked whole before the game takes any of it: one that is cut, edited or
// from another version is refused with the reason, never half taken.
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "game/textreader.h"

// The record's lines, in this order, each a keyword, one space before each
// value, and a newline; numbers in decimal without leading zeros.
constexpr const char *MAGIC = "pagoda-game";


void currentstate(gamestate *s) {
    *s = gamestate{};
    // None for the pyramid, so a record of the bare game is as it always was.
    snprintf(s->layout, sizeof s->layout, "%s", layoutname());
    int steps = shuffled + shufflesbacked;
    for (int i = 0; i < tilecount; i++) {
        s->faces[i] = steps > 0 ? shuffles[0].before[i] : tiles[i].face;
        s->solution[i] = solution[i];
    }
    s->shuffled = shuffled;
    s->shufflesbacked = shufflesbacked;
    for (int k = 0; k < steps; k++) {
        s->shuffleat[k] = shuffles[k].at;
        memcpy(s->shufflefaces[k], shuffles[k].after, static_cast<size_t>(tilecount));
    }
    s->removed = removed;
    s->backed = backed;
    s->selected = -1;
    for (int i = 0; i < tilecount && s->selected < 0; i++)
        if (tiles[i].flags & TF_SELECTED) s->selected = i;
    s->tileset = tilesetnumber;
    s->background = bgsetnumber;
    keepplay(s);
}

int formatstate(const gamestate &s, char *out, int size) {
    int n = 0;
    auto add = [&](const char *format, long value) {
        if (n < 0) return;
        int k = snprintf(out + n, static_cast<size_t>(size - n), format, value);
        n = k >= 0 && k < size - n ? n + k : -1;
    };
    auto line = [&](const char *key, const int *values, int count) {
        add(key, 0);
        for (int i = 0; i < count; i++) add(" %ld", values[i]);
        add("\n", 0);
    };
    add(MAGIC, 0);
    add(" %ld\n", STATEVERSION);
    if (s.layout[0]) {
        add("layout ", 0);
        for (const char *c = s.layout; *c; c++) add("%c", *c);
        add("\n", 0);
    }
    // The deal's own lines come before the board's, so that no record cut
    // short can read as a whole one without them.
    if (s.deal >= 0) add("deal %ld\n", s.deal);
    if (s.daily) add("daily %ld\n", s.daily);
    if (s.clock || s.back || s.aids || s.cleared) {
        int play[4] = {s.clock, s.back, s.aids, s.cleared};
        line("play", play, 4);
    }
    line("faces", s.faces, tilecount);
    line("solution", s.solution, tilecount);
    line("removed", &s.removed, 1);
    line("backed", &s.backed, 1);
    line("selected", &s.selected, 1);
    line("tiles", &s.tileset, 1);
    line("background", &s.background, 1);
    // Only a game with shuffles has these lines, so a record of one
    // without is as it always was.
    if (s.shuffled + s.shufflesbacked > 0) {
        int counts[2] = {s.shuffled, s.shufflesbacked};
        line("shuffles", counts, 2);
        for (int k = 0; k < s.shuffled + s.shufflesbacked; k++) {
            int values[1 + MAXTILES];
            values[0] = s.shuffleat[k];
            for (int i = 0; i < tilecount; i++) values[1 + i] = s.shufflefaces[k][i];
            line("shuffle", values, 1 + tilecount);
        }
    }
    return n;
}

namespace {

// Every face of a deal, as many times as the deal gives each.
bool dealtfaces(const int *faces) {
    int count[NUMFACES] = {}, want[NUMFACES] = {};
    for (int i = 0; i < tilecount; i++) {
        count[faces[i]]++;
        want[dealtface(i)]++;
    }
    return memcmp(count, want, sizeof count) == 0;
}

// A shuffle may deal the faces of the tiles on the board among themselves
// and nothing else: the tiles taken keep theirs.
bool shufflable(const int *faces, const uint8_t *after, const tile *board) {
    int count[NUMFACES] = {};
    for (int i = 0; i < tilecount; i++) {
        if (after[i] >= NUMFACES) return false;
        if (board[i].flags & TF_REMOVED) {
            if (after[i] != faces[i]) return false;
            continue;
        }
        count[faces[i]]++;
        count[after[i]]--;
    }
    for (int c : count)
        if (c != 0) return false;
    return true;
}

// The steps of the history, played from the full board: each pair two
// different tiles, both free when it was taken, whose faces match under the
// shuffles made before it; each shuffle at its place. Played on the board's own
// records, which are given back as they were.
bool playable(const gamestate &s, int entries) {
    tile kept[MAXTILES];
    memcpy(kept, tiles, sizeof tiles);
    for (int i = 0; i < tilecount; i++) tiles[i].flags = 0;
    int faces[MAXTILES];
    memcpy(faces, s.faces, sizeof faces);
    int steps = s.shuffled + s.shufflesbacked, next = 0;
    bool ok = true;
    for (int k = 0; ok && k <= entries; k += 2) {
        for (; ok && next < steps && s.shuffleat[next] == k; next++) {
            ok = shufflable(faces, s.shufflefaces[next], tiles);
            for (int i = 0; i < tilecount; i++) faces[i] = s.shufflefaces[next][i];
        }
        if (k == entries) break;
        setfreebits();
        int a = s.solution[k], b = s.solution[k + 1];
        ok = ok && a != b && isfree(tiles[a]) && isfree(tiles[b]) && match(faces[a], faces[b]);
        tiles[a].flags |= TF_REMOVED;
        tiles[b].flags |= TF_REMOVED;
    }
    memcpy(tiles, kept, sizeof tiles);
    return ok && next == steps;
}

// The shuffles in force stand among the pairs removed, those taken back
// among the pairs taken back, in the order they were made.
bool shufflesinplace(const gamestate &s) {
    for (int k = 0; k < s.shuffled + s.shufflesbacked; k++) {
        int at = s.shuffleat[k];
        if (at % 2 != 0 || (k > 0 && at < s.shuffleat[k - 1])) return false;
        if (k < s.shuffled ? at > s.removed : at < s.removed) return false;
    }
    return true;
}

}  // namespace

int parsestate(const char *text, int length, gamestate *out) {
    textreader r{text, text + (length > 0 ? length : 0)};
    gamestate s{};
    r.literal(MAGIC);
    int version = r.number(0, 9999);
    r.literal("\n");
    if (r.bad) return ST_FORM;
    if (version != STATEVERSION) return ST_VERSION;
    // The name as formatstate writes it: printable, and shorter than the field.
    if (r.next("layout ")) {
        int n = 0;
        while (r.at < r.end && *r.at >= ' ' && *r.at <= '~' && n < LAYOUTNAME - 1) s.layout[n++] = *r.at++;
        r.literal("\n");
        if (r.bad || n == 0) return ST_FORM;
    }
    if (strcmp(s.layout, layoutname()) != 0) return ST_LAYOUT;
    s.deal = -1;
    if (r.next("deal")) {
        s.deal = static_cast<long>(r.big(0, 999999999));
        r.literal("\n");
    }
    if (r.next("daily")) {
        s.daily = r.number(1, 99991231);
        r.literal("\n");
        // The daily deal of a day that is, and the deal is that day's.
        if (!validdate(s.daily) || s.deal != dailydeal(s.daily)) r.bad = true;
    }
    if (r.next("play")) {
        s.clock = r.number(0, MAXCLOCK);
        s.back = r.number(0, MAXCOUNT);
        s.aids = r.number(0, 1);
        s.cleared = r.number(0, 1);
        r.literal("\n");
        // Written only when it holds something.
        if (!(s.clock || s.back || s.aids || s.cleared)) r.bad = true;
    }
    r.literal("faces");
    for (int i = 0; i < tilecount; i++) s.faces[i] = r.number(0, NUMFACES - 1);
    r.literal("\nsolution");
    for (int i = 0; i < tilecount; i++) s.solution[i] = r.number(0, tilecount - 1);
    r.literal("\nremoved");
    s.removed = r.number(0, tilecount);
    r.literal("\nbacked");
    s.backed = r.number(0, tilecount / 2);
    r.literal("\nselected");
    s.selected = r.number(-1, tilecount - 1);
    r.literal("\ntiles");
    s.tileset = r.number(0, MAXPICTURE);
    r.literal("\nbackground");
    s.background = r.number(-1, MAXPICTURE);
    r.literal("\n");
    s.shuffled = s.shufflesbacked = 0;
    if (!r.bad && r.at != r.end) {
        r.literal("shuffles");
        s.shuffled = r.number(0, MAXSHUFFLES);
        s.shufflesbacked = r.number(0, MAXSHUFFLES - s.shuffled);
        r.literal("\n");
        // Written only when there is a shuffle.
        if (s.shuffled + s.shufflesbacked == 0) r.bad = true;
        for (int k = 0; k < s.shuffled + s.shufflesbacked && !r.bad; k++) {
            r.literal("shuffle");
            s.shuffleat[k] = r.number(0, tilecount);
            for (int i = 0; i < tilecount; i++) s.shufflefaces[k][i] = static_cast<uint8_t>(r.number(0, NUMFACES - 1));
            r.literal("\n");
        }
    }
    if (r.bad || r.at != r.end) return ST_FORM;

    if (!dealtfaces(s.faces)) return ST_FACES;
    // The history: the pairs removed, then the pairs taken back, which a
    // redo removes again in that order.
    int entries = s.removed + 2 * s.backed;
    if (s.removed % 2 != 0 || entries > tilecount || !shufflesinplace(s) || !playable(s, entries))
        return ST_HISTORY;
    // The selected tile is on the board; an undo may have covered it since.
    for (int k = 0; k < s.removed; k++)
        if (s.solution[k] == s.selected) return ST_SELECTED;
    *out = s;
    return ST_OK;
}

void applystate(const gamestate &s) {
    for (int i = 0; i < tilecount; i++) {
        tiles[i].face = s.faces[i];
        tiles[i].flags = 0;
        solution[i] = s.solution[i];
    }
    removed = s.removed;
    backed = s.backed;
    keepresume(s);
    shuffled = s.shuffled;
    shufflesbacked = s.shufflesbacked;
    for (int k = 0; k < shuffled + shufflesbacked; k++) {
        shuffles[k].at = s.shuffleat[k];
        for (int i = 0; i < tilecount; i++) {
            shuffles[k].before[i] = static_cast<uint8_t>(k == 0 ? s.faces[i] : s.shufflefaces[k - 1][i]);
            shuffles[k].after[i] = s.shufflefaces[k][i];
        }
        if (k < shuffled)
            for (int i = 0; i < tilecount; i++) tiles[i].face = s.shufflefaces[k][i];
    }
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
