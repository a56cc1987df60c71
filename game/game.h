// game.h -- the board, its rules, the deal, play and history, the painter and the main loop.
// The game calls gfx and font; they never call back, except nomem.
#pragma once
#include <cstdint>
#include <span>

#include "gfx/gfx.h"

// The game's own screen, SCREENW x SCREENH pixels: what the board is laid
// out on, and the window's size at scale 1.
constexpr int SCREENW = 640, SCREENH = 400;

// ---- layouts (layouts.cpp) ----

// A board layout: its name and a table in the form scanlayout takes ({n, gx, gy} rows: n > 0 a
// stack of n tiles on levels 0..n-1, n < 0 one tile on level ~n; a lone 0 ends the table).
constexpr int MAXTILES = 288;               // the most tiles a layout may hold
constexpr int LAYOUTINTS = 3 * MAXTILES + 1;
constexpr int LAYOUTNAME = 48;              // bytes of a name with its NUL
struct boardlayout {
    char name[LAYOUTNAME];
    int table[LAYOUTINTS];
};

// The built-in pyramid, named "Pyramid": the layout of the bare game.
extern const boardlayout pyramid;
// The layout start-up and Enter deal; the pyramid unless the command line
// chose another, which readylayout must have passed first.
extern boardlayout boardnow;

// The board's verdict on a layout a reader filled: 0 when it can be played,
// with its rows put in the order the painter needs and moved to the place
// they take on the screen layoutscreen gives; -1 with a one-line reason in
// why (whysize bytes, no newline) and the layout as it was otherwise.
int readylayout(boardlayout *l, char *why, int whysize);
// The game screen a table needs, in pixels: 640 x 400 for the pyramid and
// every layout that fits it; for the others a size of their own.
void layoutscreen(const int *table, int *width, int *height);
// The name of boardnow, "" for the pyramid: the name a record and the
// window's title give it.
const char *layoutname();
// A new game on boardnow, at start-up and on Enter: the numbered deal's
// generator first, the deal, then the title and the aids.
void newdeal();

// ---- board model (board.cpp) ----

// One tile. Written by the deal (gx, gy, level, face, flags), the free-tile
// rule (TF_BLOCKED and the TF_OPEN_ bits), play, undo and redo (TF_REMOVED,
// TF_SELECTED) and the painter (px, py at every repaint).
struct tile {
    uint8_t gx;  // half-tile column; the tile covers gx and gx + 1
    uint8_t gy;  // half-tile row; the tile covers gy and gy + 1
    int px;      // screen x of the reference point: tilepx
    int py;      // screen y of the reference point: tilepy
    int level;   // 0 at the bottom
    int face;    // 0..43 but 34 and 35, dealt by whole groups: see scanlayout
    int flags;   // TF_ bits
};

// Written by setfreebits alone: TF_BLOCKED and the five TF_OPEN_ bits.
// TF_REMOVED by the deal, play, undo and redo; TF_SELECTED by play and redo.
constexpr int TF_BLOCKED = 0x001;          // covered from above, or shut in left and right
constexpr int TF_REMOVED = 0x002;          // taken off the board
constexpr int TF_OPEN_RIGHT_UP = 0x004;    // nothing beside the upper half of the right side
constexpr int TF_OPEN_RIGHT_DOWN = 0x008;  // nothing beside the lower half of the right side
constexpr int TF_OPEN_TOP = 0x010;         // nothing against the top edge
constexpr int TF_OPEN_LEFT = 0x020;        // nothing against the left side
constexpr int TF_OPEN_BOTTOM = 0x040;      // nothing against the bottom edge
constexpr int TF_SELECTED = 0x100;         // chosen by the player, shown lightened
constexpr int TF_HINT = 0x200;             // shown lightened for a while by the aids' hint

constexpr int NUMTILES = 144;  // the pyramid's tiles

// Named everywhere by index: its place in the layout. Only the first
// tilecount records are a board's; those after them are never read.
extern tile tiles[MAXTILES];
extern int tilecount;  // records filled by the last deal, even, 2..MAXTILES; written by the deal
inline std::span<tile> boardtiles() { return {tiles, static_cast<size_t>(tilecount)}; }  // the board's records

// ---- tile geometry ----
// A tile's reference point moves GXSTEP pixels a half-tile column, GYSTEP a
// half-tile row and LEVELSTEP right and up a level. Its face, FACEW x FACEH,
// is drawn 2 pixels left of and 2 below the reference point; the box a click
// must fall in is the same size with its top left corner on the point.
constexpr int GXSTEP = 21, GYSTEP = 24, LEVELSTEP = 4;
constexpr int FACEW = 40, FACEH = 46;
constexpr int NUMFACES = 44;     // 0..33 four times each, 34 and 35 unused, 36..43 once each
constexpr int CELLW = 42, CELLH = 48;  // face cells in the tile set picture,
constexpr int CELLSPERROW = 9;         // face f at column f % 9, row f / 9
// The smallest tile set picture that holds every face cell.
constexpr int TILESETW = (CELLSPERROW - 1) * CELLW + FACEW;
constexpr int TILESETH = (NUMFACES - 1) / CELLSPERROW * CELLH + FACEH;

// The reference point of a tile at gx 0, gy 0 on level 0: the board's corner.
constexpr int BOARDX = 2, BOARDY = 10;
constexpr int tilepx(int gx, int level) { return gx * GXSTEP + level * LEVELSTEP + BOARDX; }
constexpr int tilepy(int gy, int level) { return gy * GYSTEP - level * LEVELSTEP + BOARDY; }
// 1 when the point lies in the tile's click box, as last painted.
constexpr bool inclickbox(const tile &t, int x, int y) {
    return x >= t.px && x < t.px + FACEW && y >= t.py && y < t.py + FACEH;
}

// The pyramid's table: rows {n, gx, gy}: n > 0 a stack of n tiles on levels
// 0..n-1, n < 0 one tile on level ~n; a lone 0 ends the table.
extern const int layout[];

int match(int a, int b);       // 1 when the two faces may be removed together
int bonusmatch(int a, int b);  // 1 when both lie in 36..39 or both in 40..43

extern const char *const clickonatile;        // "Click on a tile"
extern const char *const clickonanothertile;  // "Click on another tile"
// The prompt: one of the two above. Written by start-up, the main loop on
// Enter, play and redo (when it takes a selected tile).
extern const char *msg;
constexpr int PROMPTCHARS = 23;  // the most characters the prompt's corner shows, 140 pixels of 6

// ---- move history (history.cpp) ----

// Tile indices in removal order. The deal writes the whole clearing order
// it found; play records each pair the player removes over it.
extern int solution[MAXTILES];
extern int removed;  // leading entries of solution removed by the player; even
extern int backed;   // pairs undone and redoable, stored after the removed entries
extern int pairsback;  // pairs undo has put back since the deal, redone or not

// A shuffle of the faces (the aids' S) is a step of the history too, made
// after the first at pairs were removed: undo puts the faces before it back,
// redo the faces after it. Steps are undone latest first: a shuffle made
// after the last pair comes back before that pair does.
constexpr int MAXSHUFFLES = 64;
struct shufflestep {
    int at;                   // removed when it was made
    uint8_t before[MAXTILES]; // the faces of every record before it
    uint8_t after[MAXTILES];  // and after it
};
extern shufflestep shuffles[MAXSHUFFLES];
extern int shuffled;        // shuffles in force, in order
extern int shufflesbacked;  // shuffles undone and redoable, stored after them

void resethistory();              // a new deal: nothing removed, nothing to redo
void recordpair(int si, int ti);  // the player removed tiles si and ti; ends the redo history
// The faces become faces[0..tilecount - 1], as a step of the history; ends the redo
// history, clears the selection and sets the prompt to "Click on a tile".
// 0 when MAXSHUFFLES are in force already, and nothing changes.
int recordshuffle(const int *faces);
int undo();  // the last step comes back (a pair, or a shuffle); 1 when there was one
int redo();  // the step undone last is made again; 1 when there was one

// ---- free-tile rule (freebits.cpp) ----

// Recomputes TF_BLOCKED and the five open-side bits of the board's records
// from the tiles not removed; every other bit stays as it was.
void setfreebits();
// A tile that may be taken: on the board and not blocked, as setfreebits left it.
inline bool isfree(const tile &t) { return !(t.flags & (TF_BLOCKED | TF_REMOVED)); }

// ---- deal (deal.cpp) ----

// Fills tiles from table and deals faces by simulating a game that clears
// the board, so every deal can be cleared; leaves that removal order in
// solution, nothing removed or selected, and the history reset. The faces
// come in whole groups of four, in order, as far as the count needs: the
// 34 plain faces 0..33, the flowers 36..39, the seasons 40..43, then the
// same again beyond 144 tiles; the last group may be a pair. The table
// must hold 2..MAXTILES tiles, an even count, that some game can clear
// (the pyramid, or a layout readylayout passed).
void scanlayout(const int *table);
// Simulated games the deal played, counted since the process began; each
// deal plays one, and one more for each restart.
extern long dealattempts;
// Whether one of trials simulated games of the deal's kind, with the
// numbers dealrand gives, clears the table's board; the board, its count
// and solution are left as they were.
bool dealable(const int *table, int trials);
// The random numbers of the deal: rand, or the numbered deals' own generator.
extern int (*dealrand)();
// The face the deal gives value j of the count, 0 <= j < MAXTILES, before
// the shuffle: j / 4 up to 135, then 36..43, then the same from 144 on.
int dealtface(int j);
int intcomp(const void *a, const void *b);  // qsort order of shuffle keys: ascending

// ---- solver (solver.cpp) ----

// Whether the tiles on the board (those not TF_REMOVED in tiles, with their
// faces) can all be taken under the free-tile rule and match.
constexpr int SOLVE_THINKING = 0;  // no verdict yet: call solvestep again
constexpr int SOLVE_WIN = 1;       // they can; solveorder holds an order that takes them
constexpr int SOLVE_LOST = 2;      // no order takes them all

// Begins deciding the board as tiles holds it now; the search keeps its own
// copy, so the records may change before the verdict.
void solvestart();
// After solvestart: pairs in an order that cleared a board like this one
// (the deal's, or the last verdict's), tried first; entries naming tiles
// off the board, or tiles that do not match, are passed over.
void solvesuggest(const int *order, int n);
// Searches for at most about us microseconds; the verdict so far.
int solvestep(int us);
// With SOLVE_WIN: the tiles of the board in an order that takes them, a
// pair at solveorder[2k] and [2k + 1]; solvelength of them.
extern int solveorder[MAXTILES];
extern int solvelength;
extern long solvenodes;  // choices examined since the process began, for the benchmark
// Positions the short plain search looks at before the split search takes
// over; 1500, which decides most small boards alone. The tests set 0 to
// hold the split search alone against the plain search.
extern int solveplainbudget;

// ---- aids (aids.cpp) ----
// Asked for with --aids or PAGODA_AIDS=1; without them none of this acts
// and the game is as it always was. Deal numbers (--deal) work without the
// aids: they only choose the deal.

extern int aidson;       // 1 with the aids; written by main from the command line
extern long dealnumber;  // the numbered deal played, or -1 for deals from rand; Enter adds 1
constexpr long MAXDEAL = 999999999;  // the highest deal number; Enter after it deals deal 0

// The keys of the aids, as the key table gives them.
constexpr int KEY_HINT = 'h', KEY_HINT_SHIFTED = 'H';        // lighten a pair that keeps the deal winnable
constexpr int KEY_SHUFFLE = 's', KEY_SHUFFLE_SHIFTED = 'S';  // deal the faces on the board anew
constexpr int KEY_REWIND = 8;                                // Backspace: back to the last winnable position

// The aids' own prompts, each short enough for the prompt area.
extern const char *const aidthinking;        // "Thinking..."
extern const char *const aidthinkinglong;    // "Still thinking: play on", after 2 s without a verdict
// On a lost board, by the way out: one Left reaches a winnable board, or
// Backspace must go further back, or there is no step back and S is the way.
extern const char *const aiddeadend;         // "Dead end: Left undoes"
extern const char *const aiddeadendback;     // "Dead end: use Backspace"
extern const char *const aiddeadendshuffle;  // "Dead end: S shuffles"
extern const char *const aidnopair;          // "No free pair: use Left"
extern const char *const aidnopairback;      // "No free pair: Backspace"
extern const char *const aidnopairshuffle;   // "No free pair: use S"
extern const char *const aidhintlost;        // "Lost: Backspace rewinds"
extern const char *const aidhintshuffle;     // "Lost: S shuffles"
extern const char *const aidwinnable;        // "Can still be cleared"
extern const char *const aidnoshuffle;       // "No shuffle can help"
extern const char *const aidnoshufflesleft;  // "No shuffles left": MAXSHUFFLES are in force

void aidsseed(uint64_t seed);  // the numbered deals' generator starts from seed
int aidsrand();                // its next number, 0 .. 2^31 - 1, the same on every platform

// newdeal's, around scanlayout: before it, a numbered deal takes the deal's
// generator seeded by the number; after it the aids start on the new board.
void aidsbeforedeal();
void aidsdealt();
// The window's title: "Pagoda", then the layout unless it is the pyramid,
// then "deal N" or "daily 2027-01-04" for a numbered deal
// ("Pagoda - Fortress - deal 12"); the pyramid with no number keeps the
// window's first title.
void dealtitle();
// Every key code and button press of the drain, before the game acts on
// it: ends a hint or an answer showing, and takes H, S and Backspace. 1
// when the board must be repainted.
int aidsinput(int code);
// Once a pass, before the repaint: follows the board, works the solver
// for one slice, answers what was asked and sets the prompt. 1 when the
// board must be repainted.
int aidspass();
int aidsverdict();  // SOLVE_ verdict on the board as aidspass last saw it
int aidswarning();  // 1 while the prompt warns of a lost board: the painter makes it stand out
// The aids' own work, for the main loop's workdue: 0 while they search or
// have a repaint pending, the milliseconds left of the hint while it is lit,
// else -1.
int aidsdue();
// The page's switch: the aids on or off from the next pass, on the game as
// it stands.
void aidsturn(int on);

// ---- play (play.cpp) ----

// One mouse record from the main loop. On a button press (MOUSE_PRESSED) selects,
// deselects or pairs the free tile under (x, y); 1 when the board must be
// repainted, 0 when nothing changed.
int processmouse(int code, int x, int y);
// What a click on free tile ti does, as judged by setfreebits last: 1 (the
// board must be repainted).
int taketile(int ti);

// ---- the keyboard's cursor (cursor.cpp) ----
// Asked for with --keyboard; without it none of this acts, the keys below
// do nothing and the game is as it always was. A cursor over the free
// tiles, shown as an outline round the face once a cursor key is pressed:
// Tab and Shift+Tab step through them row by row from the top, left to
// right; Up and Down go to the nearest free tile in a row above or below;
// Space does what a click on the tile does.
extern int keyboardon;  // 1 with --keyboard; written by readoptions
extern int cursortile;  // the tile the cursor is on, -1 while it is not shown
constexpr int KEY_TAB = 9, KEY_SPACE = 32, KEY_UP = 402, KEY_DOWN = 403;
constexpr int KEY_LSHIFT = 412, KEY_RSHIFT = 413;
int cursorinput(int code);  // every key code of the drain; 1 when the board must be repainted
void drawcursor();          // after the painter: the outline, when the cursor is shown

// ---- tile sets and backgrounds (sets.cpp) ----

// Written by start-up (-1) and by newtileset and newbgset alone.
extern int tilesetnumber;  // the current tile set; -1 before the first load
extern int bgsetnumber;    // the current background; -1 before the first F2
extern gs tilesgs;         // the tile set picture the faces are drawn from; written by newtileset

void tilesetname(int n, char *name, int size);  // "data/tiles<n>.pcx", relative to the working directory
int newtileset();  // loads the next "data/tiles%d.pcx", falling back to 0; 0 or the loader's code
void newbgset();   // lays the next "data/bg%d.pcx" over the screen into back buffer 0, falling back to 0

// ---- shadow plane (shadow.cpp) ----

// One bit per screen pixel marking the pixels in a cast shadow, shadowrowbytes()
// a row. The pointer is written by makeshadowplane alone; the bits by the
// functions below, for the painter.
extern uint8_t *shadowplane;

void makeshadowplane();  // at start-up, once the screen is open; nomem(20) without memory
void clearshadowplane();
void shadowdot(int x, int y, int on);  // sets (on != 0) or clears one bit; outside the screen, nothing
void shadowrect(int x, int y, int w, int h, int on);  // the same over a clipped rectangle
void shadowsolidrect(int x, int y, int w, int h, int rgb);  // solidrect in 0xRRGGBB, then clears its bits

// ---- painter (paint.cpp) ----

// Repaints the whole board into the screen: background, prompt, tiles level
// by level with edges, faces and shadows, the selection lightened. Sets px
// and py of every record. Does not present.
void doit();

// ---- start-up and main loop (mainloop.cpp) ----

// The board's own colour, which start-up lays under the tiles as the
// background until a background picture is chosen.
constexpr int BGRED = 60, BGGREEN = 84, BGBLUE = 12;

void randomize();  // seeds rand from the time of day
void startup();    // brings the layers up and deals the first game; exits on fatal failures
// One pass of the main loop: sleep 1 ms, act on every queued code, repaint
// if needed, then at most one undo or redo step. 0 once exitflag was found set.
int mainpass();

// ---- the game kept between runs (state.cpp) ----

// What a record holds: enough to show the same screen again and to go on
// undoing and redoing as if the game had never stopped.
struct gamestate {
    char layout[LAYOUTNAME];  // the layout's name, empty for the pyramid
    int faces[MAXTILES];     // each tile's face, tilecount of them
    int solution[MAXTILES];  // the removal order, the history at its front
    int removed;             // as the history's removed and backed
    int backed;
    int selected;            // the selected tile, -1 for none
    int tileset;             // tilesetnumber
    int background;          // bgsetnumber, -1 for the board's own colour
    // The shuffles of the history, as shuffled and shufflesbacked count
    // them: each made after the first shuffleat[k] entries were removed,
    // dealing the faces shufflefaces[k]. faces above are those of the deal,
    // before the first of them.
    int shuffled;
    int shufflesbacked;
    int shuffleat[MAXSHUFFLES];
    uint8_t shufflefaces[MAXSHUFFLES][MAXTILES];
    // The deal and its play so far, each line only when it holds something.
    long deal;    // dealnumber, -1 for a deal from rand
    int daily;    // dailydate
    int clock;    // ms played on the deal up to its last step; with cleared, the time it took
    int back;     // pairsback
    int aids;     // 1 when the aids were on at some time during the deal
    int cleared;  // 1 once the board was cleared and counted in the records
};
constexpr int STATEVERSION = 1;  // the record's form; a record of another is refused
// Bytes enough for any record and its NUL: the lines of a game without
// shuffles, the layout's name, and one line of at most 4 + 4 + 3 * MAXTILES
// bytes a shuffle.
constexpr int STATESIZE = 4096 + MAXSHUFFLES * (8 + 3 * MAXTILES);
constexpr int MAXCLOCK = 2147483647;  // the most ms a record's clock holds, 24 days
constexpr int MAXPICTURE = 999;  // the highest picture number a record may name

// Why parsestate refused a record, or ST_OK.
constexpr int ST_OK = 0;
constexpr int ST_FORM = 1;      // not a whole record in the form formatstate writes
constexpr int ST_VERSION = 2;   // a record of another version
constexpr int ST_FACES = 3;     // faces that are not a deal's
constexpr int ST_HISTORY = 4;   // a history that could not have been played on that deal
constexpr int ST_SELECTED = 5;  // a selected tile that is no longer on the board
constexpr int ST_LAYOUT = 6;    // a game on another layout than the board's

void currentstate(gamestate *s);  // the game as it is now
// The record of s as text into out (size bytes, with its NUL): its length,
// or -1 when it does not fit.
int formatstate(const gamestate &s, char *out, int size);
// Reads length bytes of text (not NUL-terminated) as a record: ST_OK and
// *s filled, or the reason and *s as it was. The history is checked against
// the board's layout, so a deal must have filled tiles first; tiles are left
// as they were. Accepts exactly the records formatstate writes.
int parsestate(const char *text, int length, gamestate *s);
// The game becomes s: at start-up, after startup and before the first pass,
// which paints it; loads the tile set and background it names.
void applystate(const gamestate &s);

// ---- the game kept between runs and the records of play (keep.cpp) ----
// Asked for with --keep or PAGODA_KEEP=1; without it none of this acts, the
// game reads no file and writes none, and is as it always was.

extern int keepon;     // 1 with --keep; written by readoptions and main
extern int dailydate;  // the daily deal's date played, yyyymmdd, or 0; written by readoptions, Enter and a record

// Main, with keepon, before startup: a deal of no number asked for gets one.
void keepbeforestart();
// Main, with keepon, after startup: takes the folder and its lock, reads the
// records, and takes up the game kept unless another deal was asked for;
// the messages of files that could not be read or written on standard error.
void keepstarted();
// Enter, before its deal: with keepon, a deal whose number was drawn (or the
// daily deal) is followed by a fresh number; 1 when dealnumber was chosen
// here, 0 when --deal's N + 1 follows.
int keepnewdeal();
void keepdealt();   // Enter, after its deal: the play of the new deal begins
// The main loop, before a repaint: the game written when it changed; a
// deal counted as started at its first removal, a board cleared counted
// and the prompt saying its time and the best. 1 when the prompt changed.
int keepchanged();
void keepend();  // main, at the end of the game, however it was asked for: the game written
// With keepon, once the board is cleared: the seconds it took, as the
// prompt gives them; -1 before, or without keepon.
int keepclearedseconds();
// The deal's play into a record, and back from one (state.cpp).
void keepplay(gamestate *s);
void keepresume(const gamestate &s);
// --records: the table of the records on standard output; the exit status.
int showrecords();

// ---- the daily deal's calendar (daily.cpp) ----
// Dates are yyyymmdd, from FIRSTYEAR on.
constexpr int FIRSTYEAR = 2000;
int validdate(int date);   // 1 for a real date from 2000-01-01 to 9999-12-31
long dayof(int date);      // days from 2000-01-01 to a valid date
int dateafter(int date);   // the next day
// The daily deal of a valid date: deal number 387420489 * dayof(date)
// modulo 1000000000, the same everywhere.
long dailydeal(int date);
int today();               // the local date, or 0 when the system cannot tell

// ---- records of play (records.cpp) ----

constexpr int MAXBOARDS = 64;      // boards with records; a board past them is not recorded
constexpr int MAXTIMES = 100;      // clearing times kept a board, the latest, for the median
constexpr int BOARDNAME = 48;      // bytes of a board's name with its NUL
constexpr int MAXCOUNT = 999999999;  // where every count stops
struct boardrecord {
    char name[BOARDNAME];  // the layout's name, or "daily" for the daily deals
    int started;           // deals played on it (a pair removed), in every run
    int cleared;           // of those, cleared
    int withaids;          // of those cleared, with the aids on at some time
    int withback;          // of those cleared, with pairs taken back
    int back;              // pairs taken back in the deals cleared
    int best;              // the fastest clear in seconds, -1 before the first
    int ntimes;            // times[0..ntimes-1]: the latest clears in seconds, oldest first
    int times[MAXTIMES];
    int streak, longest;   // daily deals cleared on their own day, days in a row: the run to lastday, and the longest
    int lastday;           // the day of the last of them, yyyymmdd; 0 for none
};
struct records {
    int nboards;
    boardrecord board[MAXBOARDS];
};
constexpr int RECORDSVERSION = 1;
// Bytes enough for the records of MAXBOARDS boards and the NUL.
constexpr int RECORDSSIZE = 16 + MAXBOARDS * (64 + 6 * 11 + 6 + MAXTIMES * 7 + 40);

// The board's records, added (counts at 0) when it has none: null when
// MAXBOARDS have records already or the name cannot be kept.
boardrecord *recordsof(records *r, const char *name);
int goodboardname(const char *name, int length);  // 1 for 1..47 printable ASCII bytes, no space at either end
void recordstart(boardrecord *b);  // a deal played: its first pair removed
// A deal cleared in seconds, with the aids or not, with back pairs taken
// back; day, for a daily deal cleared on its own day, extends the streak.
void recordclear(boardrecord *b, int seconds, int aids, int back, int day);
int mediantime(const boardrecord &b);         // of the kept times, the lower middle; -1 with none
int streaknow(const boardrecord &b, int day);  // the streak as of day: 0 once a day was missed
// The records as text into out (size bytes with the NUL): the length, or -1.
int formatrecords(const records &r, char *out, int size);
// Reads exactly the text formatrecords writes: 1 and *r filled, or 0 and *r
// as it was.
int parserecords(const char *text, int length, records *r);
// The cleared board's prompt, at most PROMPTCHARS: "Cleared 4:12, best
// 3:50", "Cleared 3:50, a best!", or for a daily deal cleared on its day
// with a streak of days, "Cleared 4:12, streak 3".
void clearedline(int seconds, const boardrecord &b, int streak, char *out, int size);
// The table --records prints and the page shows, one board a line, the
// streak as of day, into out (size bytes with the NUL): its length, or -1.
constexpr int TABLESIZE = 160 * (MAXBOARDS + 1);
int recordstable(const records &r, int day, char *out, int size);

// ---- layout files (layoutfile.cpp) ----
// A layout from a file: the game's own text form (docs/layouts.md),
// KMahjongg's layout files (kmahjongg-layout-v1.0 and v1.1) and GNOME
// Mahjongg's maps (XML, several maps a file). The shipped layouts are files
// of the game's own form in data/layouts, named NAME.layout.

extern const char *const layoutsfolder;  // "data/layouts", relative to the working directory

// Reads text (length bytes, not NUL-terminated) as a layout file: 1 and *out
// filled and made ready for the board (readylayout), or 0, *out as it was,
// and why (whysize bytes) one line of the reason. mapname picks the map of a
// GNOME file by its name or scorename, without case (null: the first map);
// stem names the layout of a KMahjongg file, which holds no name.
int parselayout(const char *text, int length, const char *mapname, const char *stem, boardlayout *out, char *why,
                int whysize);
// The layout arg names, from the command line or PAGODA_LAYOUT: a shipped
// one's name (any case, spaces as '-'), or FILE, or FILE#MAP. As parselayout,
// the reason naming the file first. nomem(30) without memory for the file.
int readlayout(const char *arg, boardlayout *out, char *why, int whysize);
// The shipped layouts' names, as --layout takes them, sorted: how many there
// are, at most most of them written to names.
int shippedlayouts(char (*names)[LAYOUTNAME], int most);

// ---- command line (options.cpp) ----

constexpr int OPT_PLAY = 0;     // play at *scale
constexpr int OPT_HELP = 1;     // print helptext on standard output, status 0
constexpr int OPT_VERSION = 2;  // print the name and version, status 0
constexpr int OPT_USAGE = 3;    // print why on standard error, status 64
constexpr int OPT_RECORDS = 4;  // print the records of play kept with --keep (showrecords)
constexpr int OPT_LAYOUTS = 5;  // list the shipped layouts, status 0 (2 when there are none)

// usage, keys, where the pictures are, exit statuses (helptext.cpp; on the
// page, where a player has no command line, helptext_none.cpp)
extern const char *const helptext;
extern const char *layoutarg;       // the layout --layout asks for, null for none; read by main

// Reads the arguments after argv[0] and the value of PAGODA_SCALE (null when
// it is not set); --scale wins over PAGODA_SCALE, which wins over scale 1.
// Sets aidson (1 for --aids, else 0), keepon (1 for --keep, else 0),
// keyboardon (1 for --keyboard, else 0),
// dailydate (--daily: today, or --daily=DATE's, else 0), dealnumber
// (--deal N, the daily deal's, else -1) and layoutarg (--layout's value,
// else null).
// For OPT_PLAY sets *scale to 1..8, SCALEAUTO or SCALEFILL; for OPT_USAGE writes a
// one-line complaint, without newline, into why (whysize bytes).
int readoptions(int argc, const char *const *argv, const char *envscale, int *scale, char *why, int whysize);
