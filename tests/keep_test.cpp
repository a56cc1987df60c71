// keep_test.cpp -- the game kept between runs with --keep, in process: the
// records after a scripted set of deals and the line a cleared board shows,
// the records and the game record refused when cut at any byte or edited,
// the daily deal's calendar, and the game started on every kind of bad
// file in the state folder: a fresh deal, one message naming the file, the
// file kept aside byte for byte and a good record written in its place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/game_start.h"
#include "support/scratch.h"

namespace {

std::string recordstext(const records &r) {
    static char text[RECORDSSIZE];
    int n = formatrecords(r, text, sizeof text);
    EXPECT_GT(n, 0);
    return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

// ---- the records ----

// A deal dealt (seconds < 0) or cleared in seconds, on board, with the aids
// or not, back pairs taken back; day for a daily deal cleared on its day.
struct event {
    const char *board;
    int seconds, aids, back, day;
};

records scripted(const std::vector<event> &events) {
    static records r;
    r.nboards = 0;
    for (const event &e : events) {
        boardrecord *b = recordsof(&r, e.board);
        if (!b) continue;
        if (e.seconds < 0)
            recordstart(b);
        else
            recordclear(b, e.seconds, e.aids, e.back, e.day);
    }
    return r;
}

TEST(Records, AScriptedSetOfDeals) {
    // Six deals on the pyramid: four cleared (one with the aids, two with
    // pairs taken back), two left; daily deals on the 30th and 31st of
    // January, the 1st and the 3rd of February, the 30th cleared twice.
    const std::vector<event> events = {
        {"Pyramid", -1, 0, 0, 0}, {"Pyramid", 300, 0, 0, 0}, {"Pyramid", -1, 0, 0, 0}, {"Pyramid", 250, 1, 3, 0},
        {"Pyramid", -1, 0, 0, 0}, {"Pyramid", -1, 0, 0, 0},  {"Pyramid", 410, 0, 1, 0}, {"Pyramid", -1, 0, 0, 0},
        {"Pyramid", -1, 0, 0, 0}, {"Pyramid", 275, 0, 0, 0}, {"daily", -1, 0, 0, 0},    {"daily", 200, 0, 0, 20270130},
        {"daily", 190, 0, 0, 20270130}, {"daily", 180, 0, 0, 20270131}, {"daily", 170, 0, 2, 20270201},
        {"daily", 500, 0, 0, 0}, {"daily", 160, 1, 0, 20270203}};
    records r = scripted(events);
    ASSERT_EQ(r.nboards, 2);
    const boardrecord &p = r.board[0], &d = r.board[1];
    EXPECT_STREQ(p.name, "Pyramid");
    EXPECT_EQ(p.started, 6);
    EXPECT_EQ(p.cleared, 4);
    EXPECT_EQ(p.withaids, 1) << "a clear with the aids is counted, and as such";
    EXPECT_EQ(p.withback, 2);
    EXPECT_EQ(p.back, 4);
    EXPECT_EQ(p.best, 250) << "the best is the best whatever helped";
    EXPECT_EQ(mediantime(p), 275) << "of 250, 275, 300, 410 the lower middle";
    EXPECT_EQ(p.lastday, 0) << "no streak on a board";
    // The daily: six clears, a deal cleared is a deal started.
    EXPECT_EQ(d.started, 6);
    EXPECT_EQ(d.cleared, 6);
    EXPECT_EQ(d.best, 160);
    EXPECT_EQ(d.longest, 3) << "the 30th, the 31st and the 1st";
    EXPECT_EQ(d.streak, 1) << "the 2nd was missed";
    EXPECT_EQ(d.lastday, 20270203);
    struct { int day, want; } const now[] = {{20270203, 1}, {20270204, 1}, {20270205, 0}, {20270202, 0}};
    for (auto c : now) EXPECT_EQ(streaknow(d, c.day), c.want) << "streak as of " << c.day;

    // Written and read back the same.
    std::string text = recordstext(r);
    static records back;
    ASSERT_EQ(parserecords(text.data(), static_cast<int>(text.size()), &back), 1) << text;
    EXPECT_EQ(recordstext(back), text);
    EXPECT_EQ(memcmp(&back.board[0], &r.board[0], sizeof(boardrecord)), 0);

    // The table: a header and one line a board.
    static char out[TABLESIZE];
    int n = recordstable(r, 20270204, out, sizeof out);
    ASSERT_GT(n, 0);
    std::string table(out, static_cast<size_t>(n));
    EXPECT_NE(table.find("\nPyramid                    6       4         1         2      4   4:10   4:35        -       -\n"),
              std::string::npos) << table;
    EXPECT_NE(table.find("\ndaily                      6       6         1         1      2   2:40   3:00        1       3\n"),
              std::string::npos) << table;
}

TEST(Records, TheLatestTimesAreKeptAndCountsStop) {
    static records r;
    r.nboards = 0;
    boardrecord *b = recordsof(&r, "Pyramid");
    ASSERT_NE(b, nullptr);
    // 150 clears of 1000, 999, ... seconds: the oldest 50 go, the best stays.
    for (int k = 0; k < 150; k++) recordclear(b, 1000 - k, 0, 0, 0);
    EXPECT_EQ(b->ntimes, MAXTIMES);
    EXPECT_EQ(b->times[0], 950);
    EXPECT_EQ(b->best, 851);
    EXPECT_EQ(mediantime(*b), 900);
    recordclear(b, 400 * 3600, 0, MAXCOUNT, 0);
    EXPECT_EQ(b->times[MAXTIMES - 1], 99 * 3600 + 59 * 60 + 59) << "times stop at 99:59:59";
    EXPECT_EQ(b->back, MAXCOUNT);
    std::string text = recordstext(r);
    static records back;
    EXPECT_EQ(parserecords(text.data(), static_cast<int>(text.size()), &back), 1) << "what the game writes it reads";
    // Boards past the last that can be kept are not recorded.
    for (int k = 1; k < MAXBOARDS; k++) EXPECT_NE(recordsof(&r, ("board " + std::to_string(k)).c_str()), nullptr);
    EXPECT_EQ(recordsof(&r, "one too many"), nullptr);
    EXPECT_EQ(recordsof(&r, "Pyramid"), &r.board[0]);
    EXPECT_EQ(recordsof(&r, " padded"), nullptr);
}

TEST(Records, TheClearedLineFitsThePrompt) {
    struct { int seconds, best, streak; const char *want; } const cases[] = {
        {252, 230, 0, "Cleared 4:12, best 3:50"},
        {230, 230, 0, "Cleared 3:50, a best!"},
        {754, 605, 0, "Clear 12:34, best 10:05"},
        {4000, 3725, 0, "1:06:40, best 1:02:05"},
        {4000, 4000, 0, "Clear 1:06:40, a best!"},
        {252, 230, 3, "Cleared 4:12, streak 3"},
        {230, 230, 1, "Cleared 3:50, streak 1"},
        {754, 605, 12, "Clear 12:34, streak 12"},
        {4000, 605, 365, "1:06:40, streak 365"},
    };
    for (auto c : cases) {
        boardrecord b{};
        b.best = c.best;
        char line[48];
        clearedline(c.seconds, b, c.streak, line, sizeof line);
        EXPECT_STREQ(line, c.want) << c.seconds << " s, best " << c.best << ", streak " << c.streak;
        EXPECT_LE(static_cast<int>(strlen(line)), PROMPTCHARS) << line;
    }
}

// Line number k (from 0) of text replaced by line.
std::string withline(const std::string &text, int k, const std::string &line) {
    std::istringstream in(text);
    std::string out, l;
    for (int i = 0; std::getline(in, l); i++) out += (i == k ? line : l) + "\n";
    return out;
}

TEST(Records, CutOrEditedRecordsAreRefusedWhole) {
    records r = scripted({{"Pyramid", -1, 0, 0, 0}, {"Pyramid", 300, 1, 2, 0}, {"daily", 200, 0, 0, 20270104}});
    std::string good = recordstext(r);
    // pagoda-records 1 / board Pyramid / deals ... / times 300 / board daily / deals / times 200 / streak / end
    ASSERT_EQ(withline(good, 0, "pagoda-records 1"), good);
    static records out, untouched;
    memset(&out, 0x5a, sizeof out);
    untouched = out;
    for (size_t n = 0; n < good.size(); n++) {
        EXPECT_EQ(parserecords(good.data(), static_cast<int>(n), &out), 0) << "cut to " << n << " bytes";
        ASSERT_EQ(memcmp(&out, &untouched, sizeof out), 0) << "cut to " << n << " bytes: answer touched";
    }
    const struct { const char *name; std::string text; } bad[] = {
        {"another version", withline(good, 0, "pagoda-records 2")},
        {"more cleared than started", withline(good, 2, "deals 0 1 1 1 2 300")},
        {"more with aids than cleared", withline(good, 2, "deals 1 1 2 1 2 300")},
        {"a time short", withline(good, 3, "times")},
        {"a time too many", withline(good, 3, "times 300 300")},
        {"a best slower than a time", withline(good, 2, "deals 1 1 1 1 2 301")},
        {"a best with no clear", withline(withline(good, 2, "deals 1 0 0 0 0 300"), 3, "times")},
        {"no best with a clear", withline(good, 2, "deals 1 1 1 1 2 -1")},
        {"a leading zero", withline(good, 3, "times 0300")},
        {"the same board twice", withline(good, 4, "board Pyramid")},
        {"a name with a control byte", withline(good, 1, "board Pyr\tamid")},
        {"a name with a space at its end", withline(good, 1, "board Pyramid ")},
        {"an empty name", withline(good, 1, "board ")},
        {"a day that never was", withline(good, 7, "streak 1 1 20270230")},
        {"a streak past the longest", withline(good, 7, "streak 2 1 20270104")},
        {"a streak of none", withline(good, 7, "streak 0 1 20270104")},
        {"a line after the end", good + "end\n"},
        {"no end", good.substr(0, good.size() - 4) + "board more\n"},
        {"a carriage return", withline(good, 3, "times 300\r")},
    };
    for (const auto &c : bad) {
        ASSERT_NE(c.text, good) << c.name;
        EXPECT_EQ(parserecords(c.text.data(), static_cast<int>(c.text.size()), &out), 0) << c.name << "\n" << c.text;
        ASSERT_EQ(memcmp(&out, &untouched, sizeof out), 0) << c.name << ": answer touched";
    }
    EXPECT_EQ(parserecords(good.data(), static_cast<int>(good.size()), &out), 1);
}

// ---- the daily deal's calendar ----

TEST(Daily, TheCalendar) {
    struct { int date, valid; } const dates[] = {
        {20000101, 1}, {19991231, 0}, {20000229, 1}, {21000229, 0}, {20240229, 1}, {20270229, 0},
        {20270431, 0}, {20271301, 0}, {20270100, 0}, {20271231, 1}, {99991231, 1}};
    for (auto c : dates) EXPECT_EQ(validdate(c.date), c.valid) << c.date;
    struct { int date, after; long day; } const days[] = {
        {20000101, 20000102, 0}, {20000228, 20000229, 58}, {20000229, 20000301, 59}, {20001231, 20010101, 365},
        {20270104, 20270105, 9865}, {21000228, 21000301, 36583}};
    for (auto c : days) {
        EXPECT_EQ(dateafter(c.date), c.after) << c.date;
        EXPECT_EQ(dayof(c.date), c.day) << c.date;
    }
    // Every day from 2000 to 2199 follows the one before by one day and has
    // a deal of its own.
    std::set<long> deals;
    int date = 20000101;
    for (long day = 0; date < 22000101; day++, date = dateafter(date)) {
        ASSERT_TRUE(validdate(date)) << date;
        ASSERT_EQ(dayof(date), day) << date;
        long deal = dailydeal(date);
        ASSERT_TRUE(deal >= 0 && deal <= 999999999) << date;
        ASSERT_TRUE(deals.insert(deal).second) << date << " shares deal " << deal;
    }
    EXPECT_EQ(dailydeal(20270104), 9865L * 387420489 % 1000000000);
}

// ---- the game record's lines of the deal ----

std::string staterecord() {
    gamestate s;
    currentstate(&s);
    static char text[STATESIZE];
    int n = formatstate(s, text, sizeof text);
    EXPECT_GT(n, 0);
    return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

TEST(KeptRecord, TheDealsLinesReadBackAndNoCutRecordReads) {
    srand(3);
    scanlayout(layout);
    dailydate = 20270104;
    dealnumber = dailydeal(dailydate);
    keepon = 1;
    for (int k = 0; k < 4; k += 2) {
        recordpair(solution[k], solution[k + 1]);
        tiles[solution[k]].flags |= TF_REMOVED;
        tiles[solution[k + 1]].flags |= TF_REMOVED;
    }
    undo();
    gamestate s;
    std::string good = staterecord();
    ASSERT_EQ(good.rfind("pagoda-game 1\ndeal 903123985\ndaily 20270104\nplay ", 0), 0u) << good.substr(0, 80);
    ASSERT_EQ(parsestate(good.data(), static_cast<int>(good.size()), &s), ST_OK);
    EXPECT_EQ(s.deal, dealnumber);
    EXPECT_EQ(s.daily, 20270104);
    EXPECT_EQ(s.back, 1);
    for (size_t n = 0; n < good.size(); n++)
        EXPECT_NE(parsestate(good.data(), static_cast<int>(n), &s), ST_OK) << "cut to " << n << " bytes";
    const struct { const char *name, *from, *to; } bad[] = {
        {"a daily deal of another deal", "\ndeal 903123985\n", "\ndeal 903123986\n"},
        {"a daily deal of no day", "\ndaily 20270104\n", "\ndaily 20270132\n"},
        {"a deal past the last", "\ndeal 903123985\n", "\ndeal 1000000000\n"},
        {"an empty play line", "\nplay ", "\nplay 0 0 0 0\nplay "},
        {"aids neither on nor off", " 1 0 0\nfaces", " 1 2 0\nfaces"},
    };
    for (const auto &c : bad) {
        std::string text = good;
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.name;
        text.replace(at, strlen(c.from), c.to);
        EXPECT_NE(parsestate(text.data(), static_cast<int>(text.size()), &s), ST_OK) << c.name;
    }
}

// ---- the game started on what the state folder holds ----

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A game record with the ms of its clock left out, which go on by
// themselves between one look at the game and the next: a play line of
// nothing else goes too.
std::string noclock(std::string text) {
    size_t at = text.find("\nplay ");
    if (at == std::string::npos) return text;
    size_t from = at + 6, to = text.find(' ', from), end = text.find('\n', from);
    if (text.compare(to, end - to, " 0 0 0") == 0) return text.erase(at, end - at);
    return text.erase(from, to - from);
}

void spit(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// A state folder of its own for each start, so that each takes the lock.
int folders;
std::string newfolder() {
    std::string state = scratchpath("state" + std::to_string(++folders));
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    return state + "/pagoda/";
}

std::vector<int> facesnow() {
    std::vector<int> f;
    for (const tile &t : tiles) f.push_back(t.face);
    return f;
}

// Starts keeping in a fresh folder that holds what put leaves in it: the
// messages on standard error.
std::string keepfrom(const std::string &dir, void (*put)(const std::string &dir, const std::string &arg),
                     const std::string &arg) {
    std::filesystem::create_directories(dir);
    put(dir, arg);
    testing::internal::CaptureStderr();
    keepstarted();
    keepchanged();
    return testing::internal::GetCapturedStderr();
}

// The game of the test: a numbered deal with two pairs removed and one tile
// selected, kept in a folder of its own (given back); the record it wrote.
// Start-up once a process, Enter's deal (painted) for the tests after.
std::string playedrecord;
bool startedup;
std::string startplayed() {
    keepon = 1;
    dailydate = 0;
    dealnumber = -1;
    std::string dir = newfolder();
    if (!startedup) {
        keepbeforestart();
        startinscratch();
        startedup = true;
    } else {
        addcode(KEY_ENTER);
        mainpass();
    }
    keepstarted();
    mainpass();
    for (int k = 0; k < 4; k++) {
        addcode(MOUSE_PRESSED);
        addcode(tiles[solution[k]].px + 10);
        addcode(tiles[solution[k]].py + 10);
    }
    addcode(MOUSE_PRESSED);
    addcode(tiles[solution[4]].px + 10);
    addcode(tiles[solution[4]].py + 10);
    mainpass();
    EXPECT_EQ(removed, 4);
    keepend();
    playedrecord = staterecord();
    return dir;
}

// Start-up on a board of its own, when this test is the first to start the
// game in its process (as under CTest); the pyramid again after it.
TEST(KeepStart, EachBoardKeepsAGameOfItsOwn) {
    if (startedup) GTEST_SKIP() << "needs start-up on its own board, in a process of its own";
    boardlayout two = {"Two Rows/1", {1, 0, 0, 1, 2, 0, 1, 4, 0, 1, 6, 0, 1, 0, 2, 1, 2, 2, 1, 4, 2, 1, 6, 2, 0}};
    char why[120];
    ASSERT_EQ(readylayout(&two, why, sizeof why), 0) << why;
    boardnow = two;
    struct pyramidafter {
        ~pyramidafter() { boardnow = pyramid; }
    } after;
    std::string dir = startplayed();
    EXPECT_EQ(tilecount, 8);
    std::string kept = slurp(dir + "game-Two_Rows_1");
    EXPECT_EQ(kept.rfind("pagoda-game 1\nlayout Two Rows/1\ndeal ", 0), 0u) << kept.substr(0, 80);
    EXPECT_FALSE(std::filesystem::exists(dir + "game")) << "the pyramid's game written over";
    EXPECT_EQ(slurp(dir + "records"), "pagoda-records 1\nboard Two Rows/1\ndeals 1 0 0 0 0 -1\ntimes\nend\n");
}

TEST(KeepStart, BadFilesGiveAFreshDealAndAreKeptAside) {
    std::string played = startplayed();
    std::string good = playedrecord;
    ASSERT_EQ(noclock(slurp(played + "game")), noclock(good)) << "the game written as it is";
    struct start {
        std::string name;
        void (*put)(const std::string &dir, const std::string &arg);
        std::string arg;
        bool resumes;
    };
    std::vector<start> starts;
    auto file = [](const std::string &dir, const std::string &text) { spit(dir + "game", text); };
    // Cut at every byte, the empty file first.
    for (size_t n = 0; n < good.size(); n++) starts.push_back({"cut to " + std::to_string(n), file, good.substr(0, n), false});
    starts.push_back({"too long", file, std::string(STATESIZE, '7'), false});
    starts.push_back({"a record of another version", file, "pagoda-game 2\n" + good.substr(14), false});
    starts.push_back({"a folder", [](const std::string &dir, const std::string &) {
                          std::filesystem::create_directory(dir + "game");
                          spit(dir + "game/inside", "kept");
                      }, "", false});
    starts.push_back({"a FIFO", [](const std::string &dir, const std::string &) {
                          ASSERT_EQ(mkfifo((dir + "game").c_str(), 0600), 0);
                      }, "", false});
    starts.push_back({"the whole record", file, good, true});
    for (const start &c : starts) {
        std::string dir = newfolder();
        // The deal start-up made stands until a record is taken.
        scanlayout(layout);
        removed = backed = 0;
        std::vector<int> dealt = facesnow();
        std::string said = keepfrom(dir, c.put, c.arg);
        bool aside = std::filesystem::exists(dir + "game.bad");
        if (c.resumes) {
            EXPECT_EQ(said, "") << c.name;
            EXPECT_FALSE(aside) << c.name;
            EXPECT_EQ(removed, 4) << c.name;
            EXPECT_EQ(noclock(staterecord()), noclock(good)) << c.name;
            continue;
        }
        EXPECT_EQ(facesnow(), dealt) << c.name << ": not the deal start-up made";
        EXPECT_EQ(removed, 0) << c.name;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name << ": " << said;
        EXPECT_NE(said.find(dir + "game could not be read"), std::string::npos) << c.name << ": " << said;
        EXPECT_NE(said.find("kept aside as " + dir + "game.bad"), std::string::npos) << c.name << ": " << said;
        ASSERT_TRUE(aside) << c.name;
        if (c.put == file) {
            EXPECT_EQ(slurp(dir + "game.bad"), c.arg) << c.name << ": not kept byte for byte";
        }
        if (c.name == "a folder") {
            EXPECT_EQ(slurp(dir + "game.bad/inside"), "kept");
        }
        EXPECT_EQ(noclock(slurp(dir + "game")), noclock(staterecord())) << c.name << ": the fresh deal not written";
    }
}

TEST(KeepStart, BadRecordsAreKeptAsideAndCountingStartsAgain) {
    std::string good = slurp(startplayed() + "records");
    ASSERT_EQ(good, "pagoda-records 1\nboard Pyramid\ndeals 1 0 0 0 0 -1\ntimes\nend\n");
    auto file = [](const std::string &dir, const std::string &text) { spit(dir + "records", text); };
    for (size_t n = 0; n <= good.size(); n++) {
        std::string dir = newfolder();
        std::string said = keepfrom(dir, file, good.substr(0, n));
        std::string now = slurp(dir + "records");
        if (n == good.size()) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(now, "pagoda-records 1\nboard Pyramid\ndeals 2 0 0 0 0 -1\ntimes\nend\n");
            continue;
        }
        EXPECT_NE(said.find(dir + "records could not be read"), std::string::npos) << n << ": " << said;
        EXPECT_EQ(slurp(dir + "records.bad"), good.substr(0, n)) << n;
        EXPECT_EQ(now, good) << n << ": counting starts again from this deal";
    }
}

TEST(KeepStart, AFullDiskLeavesTheRecordBeforeAndIsToldOnce) {
    std::string dir = startplayed();
    std::string before = slurp(dir + "game");
    // Every write of the game fails as on a full disk: its temporary file
    // is the device that is always full.
    ASSERT_EQ(symlink("/dev/full", (dir + "game.tmp").c_str()), 0);
    testing::internal::CaptureStderr();
    undo();
    keepchanged();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "pagoda: could not write " + dir + "game (No space left on device); what it held before is still there\n");
    EXPECT_EQ(slurp(dir + "game"), before);
    // Freed again: the next change is written.
    testing::internal::CaptureStderr();
    undo();
    keepchanged();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(noclock(slurp(dir + "game")), noclock(staterecord()));
    EXPECT_EQ(removed, 0);
}

// The rest of the deal's own clearing order clicked, a pair a pass.
void clearboard() {
    for (int k = removed; k < NUMTILES; k += 2) {
        for (int t : {solution[k], solution[k + 1]}) {
            if (tiles[t].flags & TF_SELECTED) continue;
            addcode(MOUSE_PRESSED);
            addcode(tiles[t].px + 10);
            addcode(tiles[t].py + 10);
        }
        mainpass();
    }
}

TEST(KeepStart, AClearedBoardIsCountedOnceAndShowsItsTime) {
    std::string dir = startplayed();
    clearboard();
    ASSERT_EQ(removed, NUMTILES);
    EXPECT_STREQ(msg, "Cleared 0:00, a best!");
    const char *cleared = "pagoda-records 1\nboard Pyramid\ndeals 1 1 0 0 0 0\ntimes 0\nend\n";
    EXPECT_EQ(slurp(dir + "records"), cleared);
    // Taken back and cleared again: the same clear.
    addcode(KEY_LEFT);
    mainpass();
    mainpass();
    EXPECT_EQ(removed, NUMTILES - 2);
    EXPECT_STREQ(msg, clickonatile);
    addcode(KEY_RIGHT);
    mainpass();
    mainpass();
    EXPECT_STREQ(msg, "Cleared 0:00, a best!");
    EXPECT_EQ(slurp(dir + "records"), cleared);
    std::string clearedgame = staterecord();
    // Enter: a fresh number, counted as played at its first pair.
    long was = dealnumber;
    addcode(KEY_ENTER);
    mainpass();
    EXPECT_NE(dealnumber, was);
    EXPECT_EQ(slurp(dir + "records"), cleared);
    for (int t : {solution[0], solution[1]}) {
        addcode(MOUSE_PRESSED);
        addcode(tiles[t].px + 10);
        addcode(tiles[t].py + 10);
    }
    mainpass();
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(slurp(dir + "records"), "pagoda-records 1\nboard Pyramid\ndeals 2 1 0 0 0 0\ntimes 0\nend\n");
    // The cleared board taken up again, as the page does after start-up:
    // its line again, and nothing counted twice.
    gamestate s;
    ASSERT_EQ(parsestate(clearedgame.data(), static_cast<int>(clearedgame.size()), &s), ST_OK);
    applystate(s);
    msg = clickonatile;
    keepchanged();
    EXPECT_STREQ(msg, "Cleared 0:00, a best!");
    EXPECT_EQ(slurp(dir + "records"), "pagoda-records 1\nboard Pyramid\ndeals 2 1 0 0 0 0\ntimes 0\nend\n");
    EXPECT_EQ(slurp(dir + "game").find("pagoda-game 1\ndeal " + std::to_string(dealnumber) + "\n"), 0u);
}

TEST(KeepStart, TheDayDailyDealClearedStartsAStreak) {
    std::string dir = startplayed();
    // Today's daily deal, dealt as --daily deals it.
    dailydate = today();
    dealnumber = dailydeal(dailydate);
    aidsbeforedeal();
    scanlayout(layout);
    aidsdealt();
    keepdealt();
    msg = clickonatile;
    mainpass();
    clearboard();
    ASSERT_EQ(removed, NUMTILES);
    EXPECT_STREQ(msg, "Cleared 0:00, streak 1");
    std::string records = slurp(dir + "records");
    std::string daily = "\nboard daily\ndeals 1 1 0 0 0 0\ntimes 0\nstreak 1 1 " + std::to_string(dailydate) + "\nend\n";
    EXPECT_NE(records.find(daily), std::string::npos) << records;
}

}  // namespace
