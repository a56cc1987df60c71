// page.cpp -- what the web page calls into the game: its buttons put the
// game's own input codes in the queue, it sizes the game's canvas, keeps the
// game in the browser's storage, brings taps onto free tiles and reads the
// prompt out; its tests read the deal and the pixel tables. Compiled only
// into the web build.
#include <emscripten.h>

#include <cstring>

#include "game/game.h"

// The inputs the page gives, by the names its buttons carry: five buttons
// stand for keys that laptops and fullscreen browsers often keep for
// themselves (F1, F2, Escape), so they go in as the keys' own codes; then
// Escape, and the mouse record of a press, which its tests give too; then
// the aids' three buttons.
static const struct {
    const char *name;
    int code;
} inputs[] = {{"undo", KEY_LEFT},  {"redo", KEY_RIGHT},   {"deal", KEY_ENTER},  {"tiles", KEY_F1},
              {"background", KEY_F2}, {"end", KEY_ESCAPE}, {"press", MOUSE_PRESSED}, {"hint", KEY_HINT},
              {"rewind", KEY_REWIND}, {"shuffle", KEY_SHUFFLE}};
constexpr int NUMINPUTS = sizeof inputs / sizeof inputs[0];

// The name and the code of input i of that list; null and -1 outside it.
extern "C" EMSCRIPTEN_KEEPALIVE const char *webinputname(int i) { return i >= 0 && i < NUMINPUTS ? inputs[i].name : nullptr; }
extern "C" EMSCRIPTEN_KEEPALIVE int webinputcode(int i) { return i >= 0 && i < NUMINPUTS ? inputs[i].code : -1; }

// Queued while the main loop may be asleep waiting for input: it is woken
// (gfx/video_web.cpp) to take the code.
extern "C" EMSCRIPTEN_KEEPALIVE void webcode(int code) {
    addcode(code);
    EM_ASM({ if (Module["pagodawake"]) Module["pagodawake"](); });
}

// The page's switch of the aids, and the number of the deal shown, -1 for none.
extern "C" EMSCRIPTEN_KEEPALIVE void webaids(int on) { aidsturn(on != 0); }
extern "C" EMSCRIPTEN_KEEPALIVE int webdeal() { return static_cast<int>(dealnumber); }

// The board's measures as the page needs them, so that it types none of
// them itself: the game's screen (as opened; before that, as it opens
// without a layout), a face's size, which is a tile's click box, the tiles
// of a deal and the largest whole scale.
extern "C" EMSCRIPTEN_KEEPALIVE int webscreenw() { return vxsize ? vxsize : SCREENW; }
extern "C" EMSCRIPTEN_KEEPALIVE int webscreenh() { return vysize ? vysize : SCREENH; }
extern "C" EMSCRIPTEN_KEEPALIVE int webfacew() { return FACEW; }
extern "C" EMSCRIPTEN_KEEPALIVE int webfaceh() { return FACEH; }
extern "C" EMSCRIPTEN_KEEPALIVE int webtiles() { return tilecount ? tilecount : NUMTILES; }
extern "C" EMSCRIPTEN_KEEPALIVE int webmaxscale() { return MAXSCALE; }

// The shipped layouts the page's picker offers, by file name: listing them
// is quick, reading each (the deal's trials with it) is not, so the page
// lists them before the first frame but reads only the one it plays then,
// the others once the game has started. The game played goes on as it was
// while one is read.
static char layoutfiles[64][LAYOUTNAME];
static struct {
    int state;  // 0 not read yet, 1 read, -1 refused
    char name[LAYOUTNAME];
    int screen;  // the game screen the layout gets, width << 16 | height
} layoutsknown[64];
static int nlayoutfiles = -1;
extern "C" EMSCRIPTEN_KEEPALIVE int weblayouts() {
    if (nlayoutfiles < 0) nlayoutfiles = shippedlayouts(layoutfiles, 64);
    return nlayoutfiles;
}
// Reads layout i of those as --layout reads it, once: 1 when it reads, 0
// when the game would refuse it (so the picker never offers it), -1 outside them.
extern "C" EMSCRIPTEN_KEEPALIVE int webreadlayout(int i) {
    if (i < 0 || i >= weblayouts()) return -1;
    auto &known = layoutsknown[i];
    if (known.state == 0) {
        static boardlayout l;
        char why[200];
        known.state = -1;
        if (readlayout(layoutfiles[i], &l, why, sizeof why)) {
            int w, h;
            layoutscreen(l.table, &w, &h);
            memcpy(known.name, l.name, LAYOUTNAME);
            known.screen = w << 16 | h;
            known.state = 1;
        }
    }
    return known.state > 0;
}
// Layout i: its name as ?layout= and --layout take it; once read, its own
// name and its screen (width << 16 | height); null or -1 otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE const char *weblayoutfile(int i) {
    return i >= 0 && i < weblayouts() ? layoutfiles[i] : nullptr;
}
extern "C" EMSCRIPTEN_KEEPALIVE const char *weblayoutname(int i) {
    return i >= 0 && i < weblayouts() && layoutsknown[i].state > 0 ? layoutsknown[i].name : nullptr;
}
extern "C" EMSCRIPTEN_KEEPALIVE int weblayoutscreen(int i) {
    return i >= 0 && i < weblayouts() && layoutsknown[i].state > 0 ? layoutsknown[i].screen : -1;
}
// The pictures the page fetches after the first frame, as the build listed
// them in data/later: a line of name, bytes and SHA-256 each; "" when
// there is no such list.
extern "C" EMSCRIPTEN_KEEPALIVE const char *weblaterpictures() {
    static char list[1024];
    int length = readwholefile("data/later", list, sizeof list - 1);
    list[length > 0 ? length : 0] = '\0';
    return list;
}
// The board played, "" for the pyramid, as the title names it.
extern "C" EMSCRIPTEN_KEEPALIVE const char *webboard() { return layoutname(); }

// The canvas at scale game pixels to a pixel of its own, 1 to MAXSCALE, shown at once.
extern "C" EMSCRIPTEN_KEEPALIVE void webscale(int scale) {
    if (scale >= 1 && scale <= MAXSCALE) windowresized(vxsize * scale, vysize * scale);
}

// Face of tile i of the current deal, or -1 outside the board's tilecount.
extern "C" EMSCRIPTEN_KEEPALIVE int webface(int i) { return i >= 0 && i < tilecount ? tiles[i].face : -1; }

// Where free tile i's click box lies, x << 16 | y in game pixels, as the
// game would judge a click now; -1 when the tile is not free.
extern "C" EMSCRIPTEN_KEEPALIVE int webfreebox(int i) {
    if (i < 0 || i >= tilecount) return -1;
    setfreebits();
    const tile &t = tiles[i];
    return isfree(t) ? tilepx(t.gx, t.level) << 16 | tilepy(t.gy, t.level) : -1;
}
extern "C" EMSCRIPTEN_KEEPALIVE int webtilelevel(int i) { return i >= 0 && i < tilecount ? tiles[i].level : -1; }

// Tile i as the page tells it to a player who cannot see the board: 1 on
// the board, 2 free, 4 selected, 8 lightened by a hint, as webfreebox last
// judged the board; -1 outside the board's tilecount.
extern "C" EMSCRIPTEN_KEEPALIVE int webtilestate(int i) {
    if (i < 0 || i >= tilecount) return -1;
    const tile &t = tiles[i];
    if (t.flags & TF_REMOVED) return 0;
    return 1 | (isfree(t) ? 2 : 0) | (t.flags & TF_SELECTED ? 4 : 0) | (t.flags & TF_HINT ? 8 : 0);
}
// Where tile i stands in the layout, its half-tile column << 8 | row; -1 outside the board's tilecount.
extern "C" EMSCRIPTEN_KEEPALIVE int webtileplace(int i) { return i >= 0 && i < tilecount ? tiles[i].gx << 8 | tiles[i].gy : -1; }

extern "C" EMSCRIPTEN_KEEPALIVE int webremoved() { return removed; }
// Entries of the history: the pairs removed and those taken back.
extern "C" EMSCRIPTEN_KEEPALIVE int webhistory() { return removed + 2 * backed; }
extern "C" EMSCRIPTEN_KEEPALIVE const char *webprompt() { return msg; }
// The seconds the cleared board took as its prompt gives them, for the
// page's words beside it (the page always keeps the game); -1 before.
extern "C" EMSCRIPTEN_KEEPALIVE int webclearedseconds() { return keepclearedseconds(); }

// The record the page stores and reads back, through this one buffer.
static char record[STATESIZE];
extern "C" EMSCRIPTEN_KEEPALIVE char *webrecord() { return record; }
extern "C" EMSCRIPTEN_KEEPALIVE int webrecordsize() { return STATESIZE; }

// The game as it is now, as a record in the buffer.
extern "C" EMSCRIPTEN_KEEPALIVE const char *websave() {
    gamestate s;
    currentstate(&s);
    if (formatstate(s, record, STATESIZE) < 0) record[0] = 0;
    return record;
}

// The game becomes the record in the buffer, before the first pass paints:
// ST_OK, or why the record was refused, the game then as it was.
extern "C" EMSCRIPTEN_KEEPALIVE int webrestore() {
    int length = 0;
    while (length < STATESIZE - 1 && record[length]) length++;
    gamestate s;
    int r = parsestate(record, length, &s);
    if (r == ST_OK) applystate(s);
    return r;
}

// The daily deal's date played, yyyymmdd, or 0 for another deal.
extern "C" EMSCRIPTEN_KEEPALIVE int webdaily() { return dailydate; }

// The records kept in the browser's storage, as the table --records prints:
// "" before the first deal played, null when they cannot be read.
extern "C" EMSCRIPTEN_KEEPALIVE const char *webrecords() {
    static records kept;
    static char text[RECORDSSIZE], table[TABLESIZE];
    int length;
    int r = readkept("records", text, sizeof text, &length);
    if (r == KEPT_NONE) return "";
    if (r != KEPT_OK || !parserecords(text, length, &kept) || recordstable(kept, today(), table, sizeof table) < 0)
        return nullptr;
    return table;
}

// darker (which 0) or lighter (which 1): 65536 screen pixels; null otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE const uint16_t *webtable(int which) {
    return which == 0 ? darker : which == 1 ? lighter : nullptr;
}
