// aids.cpp -- the helping hand a player asks for with --aids: the verdict on
// the board kept up to date by the solver, the hint, the dead-end warning,
// the way back to the last winnable position, the shuffle, and the numbered
// deals with their own random numbers. Nothing here runs without the aids
// or a deal number.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "font/font.h"
#include "game/game.h"

int aidson;
long dealnumber = -1;

const char *const aidthinking = "Thinking...";
const char *const aidthinkinglong = "Still thinking: play on";
const char *const aiddeadend = "Dead end: Left undoes";
const char *const aiddeadendback = "Dead end: use Backspace";
const char *const aiddeadendshuffle = "Dead end: S shuffles";
const char *const aidnopair = "No free pair: use Left";
const char *const aidnopairback = "No free pair: Backspace";
const char *const aidnopairshuffle = "No free pair: use S";
const char *const aidhintlost = "Lost: Backspace rewinds";
const char *const aidhintshuffle = "Lost: S shuffles";
const char *const aidwinnable = "Can still be cleared";
const char *const aidnoshuffle = "No shuffle can help";
const char *const aidnoshufflesleft = "No shuffles left";
static char clearedtext[40];  // "Cleared m:ss, n back", or with k shuffles "Cleared m:ss n back k S"

// ---- the numbered deals' own generator: the same numbers on every C
// library, seeded by the deal number ----
static uint64_t aidstate;

void aidsseed(uint64_t seed) { aidstate = seed; }

int aidsrand() {
    uint64_t z = (aidstate += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return static_cast<int>((z ^ (z >> 31)) >> 33);
}

// ---- the verdict on the board ----

// The board the verdict is about: which tiles are on it, and the faces.
struct boardstate {
    uint8_t on[MAXTILES];
    uint8_t face[MAXTILES];
};

static boardstate known;       // the board of the verdict below
static int verdict;            // SOLVE_ of known; SOLVE_THINKING while the solver works
static uint32_t searchsince;   // gticks when the solver began on known
static int order[MAXTILES];    // with SOLVE_WIN, an order that clears known
static int orderlength;

// Positions already decided, for the way back: a slot for each hash, holding
// the whole board, so that two boards of one hash never share a verdict.
constexpr int MEMORY = 256;
struct rememberedboard {
    boardstate board;
    uint8_t verdict;  // SOLVE_THINKING for an empty slot
};
static rememberedboard remembered[MEMORY];

static size_t slotof(const boardstate &b) {
    uint64_t h = 1469598103934665603u;
    for (int i = 0; i < tilecount; i++) {
        h = (h ^ (b.on[i] ? 64u + b.face[i] : 0u)) * 1099511628211u;
    }
    return static_cast<size_t>((h >> 32) % MEMORY);  // the low bits of this hash mix least
}

static void remember(const boardstate &b, int v) {
    rememberedboard &r = remembered[slotof(b)];
    r.board = b;
    r.verdict = static_cast<uint8_t>(v);
}

static int recall(const boardstate &b) {
    const rememberedboard &r = remembered[slotof(b)];
    return memcmp(&r.board, &b, sizeof b) == 0 ? r.verdict : SOLVE_THINKING;
}

static void readboard(boardstate &b) {
    b = boardstate{};  // the records past the board's compare equal
    for (int i = 0; i < tilecount; i++) {
        b.on[i] = !(tiles[i].flags & TF_REMOVED);
        b.face[i] = static_cast<uint8_t>(tiles[i].face);
    }
}

static void setverdict(int v, const int *o, int n) {
    verdict = v;
    orderlength = v == SOLVE_WIN ? n : 0;
    if (v == SOLVE_WIN) memmove(order, o, sizeof(int) * static_cast<size_t>(n));
    remember(known, v);
}

// The board changed from known to now. Taking a pair of the order in hand,
// or putting back a pair onto a winnable board, keeps a verdict without a
// search; a lost board stays lost whatever is taken from it.
static void newboard(const boardstate &now) {
    int gone[MAXTILES], ngone = 0, back[MAXTILES], nback = 0;
    bool samefaces = true;
    for (int i = 0; i < tilecount; i++) {
        if (known.on[i] && !now.on[i]) gone[ngone++] = i;
        if (!known.on[i] && now.on[i]) back[nback++] = i;
        if (now.on[i] && known.face[i] != now.face[i]) samefaces = false;
    }
    int was = verdict;
    int wasorder[MAXTILES], waslength = orderlength;
    memcpy(wasorder, order, sizeof order);
    known = now;
    if (samefaces && nback == 0 && was == SOLVE_LOST) {
        setverdict(SOLVE_LOST, nullptr, 0);
        return;
    }
    if (samefaces && ngone == 2 && nback == 0 && was == SOLVE_WIN) {
        for (int k = 0; k + 1 < waslength; k += 2) {
            int a = wasorder[k], b = wasorder[k + 1];
            if ((a == gone[0] && b == gone[1]) || (a == gone[1] && b == gone[0])) {
                memmove(wasorder + k, wasorder + k + 2, sizeof(int) * static_cast<size_t>(waslength - k - 2));
                setverdict(SOLVE_WIN, wasorder, waslength - 2);
                return;
            }
        }
    }
    if (samefaces && nback == 2 && ngone == 0 && was == SOLVE_WIN && match(now.face[back[0]], now.face[back[1]])) {
        // The pair put back can go first again.
        setfreebits();
        if (isfree(tiles[back[0]]) && isfree(tiles[back[1]])) {
            int o[MAXTILES];
            o[0] = back[0];
            o[1] = back[1];
            memcpy(o + 2, wasorder, sizeof(int) * static_cast<size_t>(waslength));
            setverdict(SOLVE_WIN, o, waslength + 2);
            return;
        }
    }
    verdict = SOLVE_THINKING;
    searchsince = gticks();
    solvestart();
    // The last order, or the deal's, is where the search looks first.
    if (was == SOLVE_WIN)
        solvesuggest(wasorder, waslength);
    else
        solvesuggest(solution, tilecount);
}

// ---- what the player asked for ----
// The solver's share of a pass of the main loop, in microseconds: the
// page has no threads, and the game must keep answering.
constexpr int SLICE = 2000;
constexpr int ASKNOTHING = 0, ASKHINT = 1, ASKREWIND = 2;
static int asked;
static int rewound;              // pairs the way back has taken so far
static const char *note;         // a passing answer, until the next key or click
static uint32_t hintuntil;       // gticks when the hint goes out
static uint32_t dealtat;         // gticks of the deal
static int takenback;            // pairs undone since the deal
// A search still without a verdict after this long is no answer to wait for.
constexpr uint32_t THINKINGLONG = 2000;

static void endhint() {
    for (int i = 0; i < tilecount; i++) tiles[i].flags &= ~TF_HINT;
    hintuntil = 0;
}

static bool freepairleft() {
    setfreebits();
    for (int i = 0; i < tilecount; i++)
        for (int j = i + 1; j < tilecount; j++)
            if (isfree(tiles[i]) && isfree(tiles[j]) && match(tiles[i].face, tiles[j].face)) return true;
    return false;
}

// The warning or the news that stands while the board stays as it is.
static const char *standing;

static bool boardempty() {
    bool empty = true;
    for (int i = 0; i < tilecount; i++) empty = empty && (tiles[i].flags & TF_REMOVED);
    return empty;
}

// The way out of a lost board: 0 when one Left reaches a board known to be
// winnable, 1 when Backspace must go further back, 2 when there is no step
// to take back (a kept record can start lost) and only a shuffle helps.
static int wayout() {
    boardstate b;
    readboard(b);
    if (shuffled > 0 && shuffles[shuffled - 1].at == removed) {
        memcpy(b.face, shuffles[shuffled - 1].before, sizeof b.face);
    } else if (removed >= 2) {
        b.on[solution[removed - 1]] = 1;
        b.on[solution[removed - 2]] = 1;
    } else {
        return 2;
    }
    return recall(b) == SOLVE_WIN ? 0 : 1;
}


static void setclearedtext() {
    uint32_t s = (gticks() - dealtat) / 1000, m = s / 60;
    s %= 60;
    // The shuffles that stand in the game cleared: one taken back did not help.
    if (shuffled == 0) {
        snprintf(clearedtext, sizeof clearedtext, "Cleared %u:%02u, %d back", m, s, takenback);
        return;
    }
    int n = snprintf(clearedtext, sizeof clearedtext, "Cleared %u:%02u %d back %d S", m, s, takenback, shuffled);
    if (n > PROMPTCHARS) snprintf(clearedtext, sizeof clearedtext, "Cleared %u:%02u %db %dS", m, s, takenback, shuffled);
}

static void setstanding() {
    if (boardempty()) {
        setclearedtext();
        standing = clearedtext;
    } else if (!freepairleft()) {
        const char *const words[] = {aidnopair, aidnopairback, aidnopairshuffle};
        standing = words[wayout()];
    } else if (verdict == SOLVE_LOST) {
        const char *const words[] = {aiddeadend, aiddeadendback, aiddeadendshuffle};
        standing = words[wayout()];
    } else {
        standing = nullptr;
    }
}

static bool isaidtext(const char *m) {
    return m == clickonatile || m == aidthinking || m == aidthinkinglong || m == aiddeadend || m == aiddeadendback ||
           m == aiddeadendshuffle || m == aidnopair || m == aidnopairback || m == aidnopairshuffle ||
           m == aidhintlost || m == aidhintshuffle || m == aidwinnable || m == aidnoshuffle ||
           m == aidnoshufflesleft || m == clearedtext;
}

int aidswarning() {
    return aidson && (msg == aiddeadend || msg == aiddeadendback || msg == aiddeadendshuffle || msg == aidnopair ||
                      msg == aidnopairback || msg == aidnopairshuffle);
}

// Deals the faces of the tiles on the board anew: a game played on them
// without faces, two random free tiles at a time, gives each pair it takes
// the next pair of matching faces from those on the board. The order it
// played is the verdict. False when no such game clears them.
static bool shuffle() {
    int saved[MAXTILES];
    for (int i = 0; i < tilecount; i++) saved[i] = tiles[i].flags;
    int onboard[MAXTILES], n = 0;
    for (int i = 0; i < tilecount; i++)
        if (!(saved[i] & TF_REMOVED)) onboard[n++] = i;
    // The faces on the board paired as the deal pairs them.
    int pairs[MAXTILES], npairs = 0;
    bool used[MAXTILES] = {};
    for (int a = 0; a < n; a++) {
        if (used[a]) continue;
        for (int b = a + 1; b < n; b++) {
            if (!used[b] && match(tiles[onboard[a]].face, tiles[onboard[b]].face)) {
                pairs[npairs++] = tiles[onboard[a]].face;
                pairs[npairs++] = tiles[onboard[b]].face;
                used[a] = used[b] = true;
                break;
            }
        }
    }
    if (npairs != n) return false;
    // The pairs in a random order.
    for (int k = npairs / 2 - 1; k > 0; k--) {
        int j = aidsrand() % (k + 1);
        for (int m = 0; m < 2; m++) {
            int t = pairs[2 * k + m];
            pairs[2 * k + m] = pairs[2 * j + m];
            pairs[2 * j + m] = t;
        }
    }
    int played[MAXTILES];
    bool cleared = false;
    for (int attempt = 0; attempt < 200 && !cleared; attempt++) {
        for (int i = 0; i < tilecount; i++) tiles[i].flags = saved[i];
        cleared = true;
        for (int s = 0; s < n && cleared; s += 2) {
            setfreebits();
            int open[MAXTILES], nopen = 0;
            for (int i = 0; i < tilecount; i++)
                if (isfree(tiles[i])) open[nopen++] = i;
            if (nopen < 2) {
                cleared = false;
                break;
            }
            for (int k = 0; k < 2; k++) {
                int j = k + aidsrand() % (nopen - k);
                int t = open[k];
                open[k] = open[j];
                open[j] = t;
                played[s + k] = open[k];
                tiles[open[k]].flags |= TF_REMOVED;
            }
        }
    }
    for (int i = 0; i < tilecount; i++) tiles[i].flags = saved[i];
    if (!cleared) return false;
    int faces[MAXTILES];
    for (int i = 0; i < tilecount; i++) faces[i] = tiles[i].face;
    for (int s = 0; s < n; s++) faces[played[s]] = pairs[s];
    if (!recordshuffle(faces)) return false;
    readboard(known);
    setverdict(SOLVE_WIN, played, n);
    return true;
}

// ---- the main loop's calls ----

void dealtitle() {
    if (!layoutname()[0] && dealnumber < 0) return;  // the window keeps its first title
    char title[LAYOUTNAME + 48] = "Pagoda";
    size_t n = strlen(title);
    if (layoutname()[0]) n += static_cast<size_t>(snprintf(title + n, sizeof title - n, " - %s", layoutname()));
    if (dailydate)
        snprintf(title + n, sizeof title - n, " - daily %04d-%02d-%02d", dailydate / 10000, dailydate / 100 % 100,
                 dailydate % 100);
    else if (dealnumber >= 0)
        snprintf(title + n, sizeof title - n, " - deal %ld", dealnumber);
    settitle(title);
}

void aidsbeforedeal() {
    if (dealnumber < 0) return;
    dealrand = aidsrand;
    aidsseed(static_cast<uint64_t>(dealnumber));
}

void aidsdealt() {
    dealtitle();
    if (!aidson) return;
    endhint();
    asked = ASKNOTHING;
    note = nullptr;
    takenback = 0;
    dealtat = gticks();
    for (rememberedboard &r : remembered) r.verdict = SOLVE_THINKING;
    readboard(known);
    setverdict(SOLVE_WIN, solution, tilecount);
    setstanding();
    // Shuffles take their numbers from the same generator: a numbered deal
    // shuffles the same way everywhere.
    if (dealnumber < 0) aidsseed(static_cast<uint64_t>(rand()));
}

int aidsinput(int code) {
    if (!aidson) return 0;
    int repaint = 0;
    if (hintuntil) {
        endhint();
        repaint = 1;
    }
    if (note) {
        note = nullptr;
        repaint = 1;
    }
    switch (code) {
    case KEY_HINT:
    case KEY_HINT_SHIFTED:
        asked = ASKHINT;
        return 1;
    case KEY_REWIND:
        asked = ASKREWIND;
        rewound = 0;
        return 1;
    case KEY_SHUFFLE:
    case KEY_SHUFFLE_SHIFTED:
        asked = ASKNOTHING;
        if (boardempty()) return repaint;  // nothing to deal anew
        if (shuffled == MAXSHUFFLES) {
            note = aidnoshufflesleft;
        } else if (!shuffle()) {
            note = aidnoshuffle;
        } else {
            setstanding();
        }
        return 1;
    default:
        return repaint;
    }
}

int aidsverdict() { return verdict; }

static int switched;  // the aids were switched off and the next pass repaints

void aidsturn(int on) {
    if (on == aidson) return;
    aidson = on;
    endhint();
    asked = ASKNOTHING;
    note = nullptr;
    if (!on) {
        if (isaidtext(msg)) msg = clickonatile;
        switched = 1;
        return;
    }
    // Switched on mid-game: the time and the pairs taken back count from
    // here, and the board is decided as it stands.
    takenback = 0;
    dealtat = gticks();
    known = boardstate{};
    verdict = SOLVE_THINKING;
    orderlength = 0;
}

int aidspass() {
    if (!aidson) {
        int r = switched;
        switched = 0;
        return r;
    }
    int repaint = 0;
    boardstate now;
    readboard(now);
    if (memcmp(&now, &known, sizeof now) != 0) {
        int before = 0, after = 0;
        for (int i = 0; i < tilecount; i++) {
            before += known.on[i];
            after += now.on[i];
        }
        if (after == before + 2) takenback++;
        newboard(now);
        if (verdict == SOLVE_THINKING && recall(now) == SOLVE_LOST) setverdict(SOLVE_LOST, nullptr, 0);
        setstanding();
    }
    // A verdict shows only through the prompt, below: the board is painted
    // again only when something on it changes.
    if (verdict == SOLVE_THINKING) {
        int v = solvestep(SLICE);
        if (v != SOLVE_THINKING) {
            setverdict(v, solveorder, solvelength);
            setstanding();
        }
    }
    if (hintuntil && gticks() >= hintuntil) {
        endhint();
        repaint = 1;
    }
    if (asked != ASKNOTHING) {
        if (verdict == SOLVE_THINKING) {
            note = gticks() - searchsince >= THINKINGLONG ? aidthinkinglong : aidthinking;
        } else {
            if (note == aidthinkinglong) note = nullptr;
            if (note == aidthinking) note = nullptr;
            if (asked == ASKHINT) {
                asked = ASKNOTHING;
                if (verdict == SOLVE_LOST) {
                    note = wayout() == 2 ? aidhintshuffle : aidhintlost;
                } else if (orderlength >= 2) {
                    tiles[order[0]].flags |= TF_HINT;
                    tiles[order[1]].flags |= TF_HINT;
                    repaint = 1;
                    hintuntil = gticks() + 1500;
                    if (!hintuntil) hintuntil = 1;
                }
            } else if (verdict == SOLVE_WIN) {
                asked = ASKNOTHING;
                if (rewound == 0) note = aidwinnable;
            } else if (undo()) {
                rewound++;
                repaint = 1;
            } else {
                asked = ASKNOTHING;
            }
        }
    }
    if (isaidtext(msg)) {
        const char *m = note ? note : standing ? standing : clickonatile;
        if (m != msg) repaint = 1;
        msg = m;
    }
    return repaint;
}

int aidsdue() {
    if (switched || (aidson && verdict == SOLVE_THINKING)) return 0;
    if (!aidson || !hintuntil) return -1;
    auto left = static_cast<int32_t>(hintuntil - gticks());
    return left > 0 ? left : 0;
}
