// keep.cpp -- the game kept between runs with --keep: the folder and its
// lock, the game in hand written after every change and at the end and
// taken up again at start, a number for every deal, the play of the deal
// (its clock, the pairs taken back, the aids), and the records updated as
// deals are played and cleared. Nothing here runs without --keep.
#include <sys/time.h>

#include <cstdio>
#include <cstring>

#include "game/game.h"

int keepon;
int dailydate;

static int drawn;  // the deal's number was drawn here, not asked for: Enter draws another

static char folder[4096];
static char gamefile[4200], recordsfile[4200];
static int keepinggame;     // the game file is this game's to write
static int keepingrecords;  // and the records file
static records kept;        // the records as last written
static char written[STATESIZE];
static int writtenlength = -1;
static int failing;  // a write failed and was told; told again once one has gone through

// The deal's play: the clock stops at the clear, so that it holds the time
// it took, and a board cleared is counted once, however often redo clears it.
static int playms;           // ms played before playsince
// The clock as the record holds it: the time played up to the last step,
// so that a record changes only when the game does.
static int stampms;
static uint32_t playsince;   // gticks when this run took up the deal
static int playaids;         // the aids were on at some time during the deal
static int playcleared;      // the board was cleared and counted
// A deal counts as started at its first removal: one dealt and left at once
// is not a deal played, and the page takes up its kept game after start-up.
static int playcounted;
static char clearedtext[48];  // the cleared board's prompt: the time and the best

// The records the deal counts for: its board's, or the daily deal's ("daily"
// on the pyramid, "daily NAME" on another board).
static const char *recordname() {
    static char name[BOARDNAME + 8];
    const char *board = layoutname();
    if (!dailydate) return board[0] ? board : pyramid.name;
    snprintf(name, sizeof name, board[0] ? "daily %s" : "daily", board);
    return name;
}

static long drawdeal() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    aidsseed(static_cast<uint64_t>(tv.tv_sec) * 1000000u + static_cast<uint64_t>(tv.tv_usec));
    // Two of the generator's numbers, so that every deal number is as likely.
    uint64_t wide = static_cast<uint64_t>(aidsrand()) << 31 | static_cast<uint64_t>(aidsrand());
    return static_cast<long>(wide % 1000000000u);
}

void keepbeforestart() {
    if (dealnumber >= 0) return;
    dealnumber = drawdeal();
    drawn = 1;
}

// What a step of the game changes, to tell a step from a repaint of the
// same game; taken afresh, without a step, after a deal or a record taken up.
struct stepsign {
    int deal, removed, backed, shuffled, shufflesbacked, selected, tileset, background;  // ints alone: no padding
};
static stepsign sign;
static bool signvalid;

static bool stepped() {
    stepsign now{static_cast<int>(dealnumber), removed, backed, shuffled, shufflesbacked, -1, tilesetnumber, bgsetnumber};
    for (int i = 0; i < tilecount; i++)
        if (tiles[i].flags & TF_SELECTED) now.selected = i;
    bool changed = signvalid && memcmp(&now, &sign, sizeof now) != 0;
    sign = now;
    signvalid = true;
    return changed;
}

// Within what a record holds, however long the game was left open.
static int played() {
    if (playcleared) return playms;
    long long ms = static_cast<long long>(playms) + static_cast<uint32_t>(gticks() - playsince);
    return ms < MAXCLOCK ? static_cast<int>(ms) : MAXCLOCK;
}

void keepplay(gamestate *s) {
    s->deal = dealnumber;
    s->daily = dailydate;
    s->clock = keepon ? stampms : 0;
    s->back = pairsback;
    s->aids = keepon ? playaids : 0;
    s->cleared = keepon ? playcleared : 0;
}

void keepresume(const gamestate &s) {
    dealnumber = s.deal;
    dailydate = s.daily;
    pairsback = s.back;
    playms = stampms = s.clock;
    playsince = gticks();
    signvalid = false;
    playaids = s.aids;
    playcleared = s.cleared;
    playcounted = s.removed > 0 || s.backed > 0;
    clearedtext[0] = '\0';
    if (dealnumber >= 0) dealtitle();
}

// A file that cannot be read goes aside as NAME.bad, for the player to look
// at; the game goes on without what it held. 1 when it is out of the way.
static int setaside(const char *name, const char *why) {
    char bad[sizeof gamefile + 4];
    snprintf(bad, sizeof bad, "%s.bad", name);
    if (setasidekept(name, bad) == 0) {
        fprintf(stderr, "pagoda: %s could not be read (%s): kept aside as %s, and the game goes on without it\n", name,
                why, bad);
        return 1;
    }
    fprintf(stderr, "pagoda: %s could not be read (%s) nor moved aside: this game keeps nothing in it\n", name, why);
    return 0;
}

static const char *keptwhy(int r) {
    return r == KEPT_NOTAFILE ? "not a file" : r == KEPT_TOOLONG ? "too long" : "no permission to read it";
}

static void put(const char *name, const char *text, int length) {
    char why[200];
    if (writekept(name, text, length, why, sizeof why) == 0) {
        failing = 0;
        return;
    }
    if (!failing)
        fprintf(stderr, "pagoda: could not write %s (%s); what it held before is still there\n", name, why);
    failing = 1;
}

static void putrecords() {
    if (!keepingrecords) return;
    static char text[RECORDSSIZE];
    int n = formatrecords(kept, text, sizeof text);
    if (n >= 0) put(recordsfile, text, n);
}

static void putgame() {
    if (!keepinggame) return;
    gamestate s;
    currentstate(&s);
    static char text[STATESIZE];
    int n = formatstate(s, text, sizeof text);
    if (n < 0 || (n == writtenlength && memcmp(text, written, static_cast<size_t>(n)) == 0)) return;
    put(gamefile, text, n);
    if (failing) return;
    memcpy(written, text, static_cast<size_t>(n));
    writtenlength = n;
}

static void counted() {
    boardrecord *b = recordsof(&kept, recordname());
    if (b) recordstart(b);
    putrecords();
}

static void readrecords() {
    static char text[RECORDSSIZE];
    int length;
    int r = readkept(recordsfile, text, sizeof text, &length);
    kept.nboards = 0;
    keepingrecords = 1;
    if (r == KEPT_NONE) return;
    if (r == KEPT_OK && parserecords(text, length, &kept)) return;
    keepingrecords = setaside(recordsfile, r == KEPT_OK ? "not records this game can read" : keptwhy(r));
}

// The game kept, when it is the deal asked for: any, without --deal and
// --daily; else the same deal. 1 when the game became it.
static int resume(long asked, int askeddaily) {
    static char text[STATESIZE];
    int length;
    int r = readkept(gamefile, text, sizeof text, &length);
    keepinggame = 1;
    if (r == KEPT_NONE) return 0;
    gamestate s;
    int why = r == KEPT_OK ? parsestate(text, length, &s) : ST_FORM;
    if (r != KEPT_OK || why != ST_OK) {
        char reason[48];
        snprintf(reason, sizeof reason, "not a game this game can read, reason %d", why);
        keepinggame = setaside(gamefile, r == KEPT_OK ? reason : keptwhy(r));
        return 0;
    }
    if (!drawn && (s.deal != asked || s.daily != askeddaily)) return 0;
    applystate(s);
    // As written: the next write is of a change.
    memcpy(written, text, static_cast<size_t>(length));
    writtenlength = length;
    return 1;
}

void keepstarted() {
    playms = stampms = 0;
    signvalid = false;
    playsince = gticks();
    playaids = aidson;
    playcleared = 0;
    playcounted = 0;
    if (keptfolder(folder, sizeof folder) != 0) {
        fputs("pagoda: there is no folder to keep the game in (HOME or XDG_STATE_HOME); this game is not kept\n", stderr);
        return;
    }
    char lock[sizeof gamefile];
    snprintf(lock, sizeof lock, "%slock", folder);
    if (!lockkept(lock)) {
        fprintf(stderr, "pagoda: another game keeps its game in %s; this one is not kept\n", folder);
        return;
    }
    // Each board has a game of its own: "game" for the pyramid, "game-NAME"
    // for another, its name kept to letters, digits, '.', '-' and '_'.
    int n = snprintf(gamefile, sizeof gamefile, "%sgame", folder);
    const char *board = layoutname();
    if (board[0] && n > 0 && n + 1 < static_cast<int>(sizeof gamefile)) gamefile[n++] = '-';
    for (const char *c = board; *c && n > 0 && n + 1 < static_cast<int>(sizeof gamefile); c++) {
        bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '.' ||
                     *c == '-' || *c == '_';
        gamefile[n++] = plain ? *c : '_';
        gamefile[n] = '\0';
    }
    snprintf(recordsfile, sizeof recordsfile, "%srecords", folder);
    readrecords();
    // The first pass, which paints, writes the game.
    if (keepsgame) resume(dealnumber, dailydate);
}

int keepnewdeal() {
    // The daily deal is left for a fresh one, with --keep or without.
    if (!dailydate && (!keepon || (dealnumber >= 0 && !drawn))) return 0;
    dealnumber = drawdeal();
    drawn = 1;
    dailydate = 0;
    return 1;
}

void keepdealt() {
    if (!keepon) return;
    playms = stampms = 0;
    playsince = gticks();
    signvalid = false;
    playaids = aidson;
    playcleared = 0;
    playcounted = 0;
    clearedtext[0] = '\0';
    putgame();
}

int keepchanged() {
    if (!keepon) return 0;
    const char *was = msg;
    if (aidson) playaids = 1;
    if (stepped()) stampms = played();
    bool empty = removed == tilecount;
    // The streak is of days whose own daily deal was cleared that day.
    int day = dailydate && dailydate == today() ? dailydate : 0;
    if (removed > 0 && !playcounted) {
        playcounted = 1;
        counted();
    }
    if (empty && !playcleared) {
        playms = stampms;
        playcleared = 1;
        boardrecord *b = recordsof(&kept, recordname());
        if (b) {
            recordclear(b, playms / 1000, playaids, pairsback, day);
            putrecords();
            clearedline(playms / 1000, *b, streaknow(*b, day), clearedtext, sizeof clearedtext);
        }
    }
    // A cleared board taken up again says so again, with the records as now.
    boardrecord *b = empty && playcleared && !clearedtext[0] ? recordsof(&kept, recordname()) : nullptr;
    if (b) clearedline(playms / 1000, *b, streaknow(*b, day), clearedtext, sizeof clearedtext);
    if (empty && playcleared && clearedtext[0]) msg = clearedtext;
    if (!empty && msg == clearedtext) msg = clickonatile;
    putgame();
    return msg != was;
}

void keepend() {
    if (keepon) putgame();
}

int keepclearedseconds() { return keepon && playcleared ? playms / 1000 : -1; }

int showrecords() {
    if (keptfolder(folder, sizeof folder) != 0) {
        fputs("pagoda: there is no folder for the records (HOME or XDG_STATE_HOME)\n", stderr);
        return 3;
    }
    snprintf(recordsfile, sizeof recordsfile, "%srecords", folder);
    static char text[RECORDSSIZE];
    int length;
    int r = readkept(recordsfile, text, sizeof text, &length);
    if (r == KEPT_NONE) {
        printf("No records yet: they are kept in %s by a game started with --keep.\n", recordsfile);
        return 0;
    }
    if (r != KEPT_OK || !parserecords(text, length, &kept)) {
        fprintf(stderr, "pagoda: %s could not be read (%s)\n", recordsfile,
                r == KEPT_OK ? "not records this game can read" : keptwhy(r));
        return 3;
    }
    static char table[TABLESIZE];
    if (recordstable(kept, today(), table, sizeof table) >= 0) fputs(table, stdout);
    return 0;
}
