// records.cpp -- the records of play kept with the game: per board and for
// the daily deal, the deals started and cleared, the clearing times, the
// pairs taken back, the aids, the daily streak. Written as text and read as
// strictly as the game record: taken whole or refused.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game.h"
#include "game/textreader.h"

constexpr const char *RECORDSMAGIC = "pagoda-records";
constexpr int MAXSECONDS = 99 * 3600 + 59 * 60 + 59;  // the longest time kept: 99:59:59

boardrecord *recordsof(records *r, const char *name) {
    for (int k = 0; k < r->nboards; k++)
        if (strcmp(r->board[k].name, name) == 0) return &r->board[k];
    if (r->nboards == MAXBOARDS || !goodboardname(name, static_cast<int>(strlen(name)))) return nullptr;
    boardrecord *b = &r->board[r->nboards++];
    *b = boardrecord{};
    snprintf(b->name, sizeof b->name, "%s", name);
    b->best = -1;
    return b;
}

int goodboardname(const char *name, int length) {
    if (length < 1 || length >= BOARDNAME || name[0] == ' ' || name[length - 1] == ' ') return 0;
    for (int i = 0; i < length; i++)
        if (name[i] < 32 || name[i] > 126) return 0;
    return 1;
}

void recordstart(boardrecord *b) {
    if (b->started < MAXCOUNT) b->started++;
}

void recordclear(boardrecord *b, int seconds, int aids, int back, int day) {
    if (seconds > MAXSECONDS) seconds = MAXSECONDS;
    if (b->cleared < MAXCOUNT) b->cleared++;
    // A deal cleared is a deal started, whatever the records held before.
    if (b->started < b->cleared) b->started = b->cleared;
    if (aids && b->withaids < b->cleared) b->withaids++;
    if (back > 0 && b->withback < b->cleared) b->withback++;
    b->back = b->back + back < MAXCOUNT ? b->back + back : MAXCOUNT;
    if (b->best < 0 || seconds < b->best) b->best = seconds;
    if (b->ntimes == MAXTIMES) {
        memmove(b->times, b->times + 1, sizeof(int) * (MAXTIMES - 1));
        b->ntimes--;
    }
    b->times[b->ntimes++] = seconds;
    // The streak counts the days whose own daily deal was cleared that day.
    if (day && day != b->lastday) {
        b->streak = b->lastday && dateafter(b->lastday) == day ? b->streak + 1 : 1;
        if (b->streak > b->longest) b->longest = b->streak;
        b->lastday = day;
    }
}

int mediantime(const boardrecord &b) {
    if (b.ntimes == 0) return -1;
    int sorted[MAXTIMES];
    memcpy(sorted, b.times, sizeof(int) * static_cast<size_t>(b.ntimes));
    qsort(sorted, static_cast<size_t>(b.ntimes), sizeof(int), intcomp);
    // Of an even count, the lower of the two middle times.
    return sorted[(b.ntimes - 1) / 2];
}

int streaknow(const boardrecord &b, int day) {
    if (!b.lastday || !day) return 0;
    return b.lastday == day || dateafter(b.lastday) == day ? b.streak : 0;
}

int formatrecords(const records &r, char *out, int size) {
    int n = 0;
    auto add = [&](const char *format, const char *text, long value) {
        if (n < 0) return;
        int k = text ? snprintf(out + n, static_cast<size_t>(size - n), format, text)
                     : snprintf(out + n, static_cast<size_t>(size - n), format, value);
        n = k >= 0 && k < size - n ? n + k : -1;
    };
    add("%s", RECORDSMAGIC, 0);
    add(" %ld\n", nullptr, RECORDSVERSION);
    for (int k = 0; k < r.nboards; k++) {
        const boardrecord &b = r.board[k];
        add("board %s\n", b.name, 0);
        const int counts[] = {b.started, b.cleared, b.withaids, b.withback, b.back, b.best};
        add("%s", "deals", 0);
        for (int c : counts) add(" %ld", nullptr, c);
        add("\ntimes", nullptr, 0);
        for (int i = 0; i < b.ntimes; i++) add(" %ld", nullptr, b.times[i]);
        add("\n", nullptr, 0);
        // Only a board with a streak has the line.
        if (b.lastday) {
            add("streak %ld", nullptr, b.streak);
            add(" %ld", nullptr, b.longest);
            add(" %ld\n", nullptr, b.lastday);
        }
    }
    // The last line, so that no records cut short read as whole ones.
    add("%s", "end\n", 0);
    return n;
}

// What a board's lines must agree on: each count within the one it is part
// of, a time for every clear kept, the best no slower than any kept.
static bool consistent(const boardrecord &b) {
    if (b.cleared > b.started || b.withaids > b.cleared || b.withback > b.cleared) return false;
    if (b.ntimes != (b.cleared < MAXTIMES ? b.cleared : MAXTIMES)) return false;
    if ((b.best < 0) != (b.cleared == 0)) return false;
    for (int i = 0; i < b.ntimes; i++)
        if (b.times[i] < b.best) return false;
    if (b.lastday && (!validdate(b.lastday) || b.streak < 1 || b.streak > b.longest)) return false;
    return true;
}

int parserecords(const char *text, int length, records *out) {
    textreader r{text, text + (length > 0 ? length : 0)};
    static records s;  // too large for the stack of the page's game
    s.nboards = 0;
    r.literal(RECORDSMAGIC);
    if (r.number(0, 9999) != RECORDSVERSION) r.bad = true;
    r.literal("\n");
    while (!r.bad && !r.next("end\n")) {
        if (s.nboards == MAXBOARDS) return 0;
        boardrecord &b = s.board[s.nboards++];
        b = boardrecord{};
        r.literal("board ");
        const char *name = r.at;
        while (r.at < r.end && *r.at != '\n') r.at++;
        int namelength = static_cast<int>(r.at - name);
        if (!goodboardname(name, namelength)) return 0;
        memcpy(b.name, name, static_cast<size_t>(namelength));
        for (int k = 0; k + 1 < s.nboards; k++)
            if (strcmp(s.board[k].name, b.name) == 0) return 0;
        r.literal("\ndeals");
        int *counts[] = {&b.started, &b.cleared, &b.withaids, &b.withback, &b.back};
        for (int *c : counts) *c = r.number(0, MAXCOUNT);
        b.best = r.number(-1, MAXSECONDS);
        r.literal("\ntimes");
        while (!r.bad && r.at < r.end && *r.at == ' ' && b.ntimes < MAXTIMES) b.times[b.ntimes++] = r.number(0, MAXSECONDS);
        r.literal("\n");
        if (r.next("streak")) {
            b.streak = r.number(1, MAXCOUNT);
            b.longest = r.number(1, MAXCOUNT);
            b.lastday = r.number(1, 99991231);
            r.literal("\n");
        }
        if (r.bad || !consistent(b)) return 0;
    }
    if (r.bad || r.at != r.end) return 0;
    *out = s;
    return 1;
}

// "m:ss", or "h:mm:ss" from an hour on.
static void clocktext(int seconds, char *out, int size) {
    if (seconds < 3600)
        snprintf(out, static_cast<size_t>(size), "%d:%02d", seconds / 60, seconds % 60);
    else
        snprintf(out, static_cast<size_t>(size), "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void clearedline(int seconds, const boardrecord &b, int streak, char *out, int size) {
    char now[16], tail[24];
    clocktext(seconds, now, sizeof now);
    if (streak > 0) {
        snprintf(tail, sizeof tail, "streak %d", streak);
    } else if (b.best == seconds) {
        snprintf(tail, sizeof tail, "a best!");
    } else {
        char best[16];
        clocktext(b.best, best, sizeof best);
        snprintf(tail, sizeof tail, "best %s", best);
    }
    // The longest line the prompt's corner holds: shorter forms when the
    // times are long.
    const char *forms[] = {"Cleared %s, %s", "Clear %s, %s", "%s, %s"};
    for (const char *form : forms) {
        snprintf(out, static_cast<size_t>(size), form, now, tail);
        if (static_cast<int>(strlen(out)) <= PROMPTCHARS) return;
    }
}

int recordstable(const records &r, int day, char *out, int size) {
    int n = 0;
    auto add = [&](const char *format, auto... values) {
        int k = n < 0 ? -1 : snprintf(out + n, static_cast<size_t>(size - n), format, values...);
        n = k >= 0 && k < size - n ? n + k : -1;
    };
    add("%-20s %7s %7s %9s %9s %6s %6s %6s %8s %7s\n", "board", "started", "cleared", "with aids", "with back", "back",
        "best", "median", "streak", "longest");
    for (int k = 0; k < r.nboards; k++) {
        const boardrecord &b = r.board[k];
        char best[16] = "-", median[16] = "-", streak[16] = "-", longest[16] = "-";
        if (b.best >= 0) clocktext(b.best, best, sizeof best);
        if (b.ntimes > 0) clocktext(mediantime(b), median, sizeof median);
        if (b.lastday) {
            snprintf(streak, sizeof streak, "%d", streaknow(b, day));
            snprintf(longest, sizeof longest, "%d", b.longest);
        }
        add("%-20s %7d %7d %9d %9d %6d %6s %6s %8s %7s\n", b.name, b.started, b.cleared, b.withaids, b.withback, b.back,
            best, median, streak, longest);
    }
    return n;
}
