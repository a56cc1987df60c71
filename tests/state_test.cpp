// state_test.cpp -- the game's record kept between runs: the game written
// and read back whole, every kind of damaged, foreign or hand-edited record
// refused with its reason and nothing of the game touched, and a record
// taken leaving the game as it was when written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"

namespace {

// A game under way on a fixed deal: three pairs of the deal's own clearing
// order removed, the last taken back, one tile selected, tile set 2 and
// background 1 shown.
void playsome() {
    srand(7);
    scanlayout(layout);
    for (int k = 0; k < 6; k += 2) {
        recordpair(solution[k], solution[k + 1]);
        tiles[solution[k]].flags |= TF_REMOVED;
        tiles[solution[k + 1]].flags |= TF_REMOVED;
    }
    undo();
    tiles[solution[4]].flags |= TF_SELECTED;  // on the board again after the undo
    msg = clickonanothertile;
    tilesetnumber = 2;
    bgsetnumber = 1;
}

std::string record() {
    gamestate s;
    currentstate(&s);
    char text[STATESIZE];
    int n = formatstate(s, text, sizeof text);
    EXPECT_GT(n, 0);
    return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

// The record with the line that starts with key replaced by key and values.
std::string withline(const std::string &text, const std::string &key, const std::string &values) {
    size_t at = text.find("\n" + key + " ");
    if (at == std::string::npos) return text;
    size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + key + " " + values + text.substr(end);
}

// Line key's values as numbers.
std::vector<int> values(const std::string &text, const std::string &key) {
    size_t at = text.find("\n" + key + " ") + key.size() + 2;
    std::vector<int> v;
    for (const char *p = text.c_str() + at; *p != '\n';) {
        char *end;
        v.push_back(static_cast<int>(strtol(p, &end, 10)));
        p = *end == ' ' ? end + 1 : end;
    }
    return v;
}
std::string joined(const std::vector<int> &v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

// A history of the one pair a, b, the deal's faces rearranged (so still a
// deal's) to give b a face that matches a's.
std::string onepair(const std::string &text, int a, int b) {
    std::vector<int> faces = values(text, "faces");
    auto face = [&](int i) -> int & { return faces[static_cast<size_t>(i)]; };
    for (int c = 0; c < NUMTILES && a != b && !match(face(b), face(a)); c++)
        if (c != a && match(face(c), face(a))) std::swap(face(b), face(c));
    std::vector<int> order = values(text, "solution");
    order[0] = a;
    order[1] = b;
    std::string out = withline(text, "faces", joined(faces));
    out = withline(out, "solution", joined(order));
    out = withline(out, "removed", "2");
    out = withline(out, "backed", "0");
    return withline(out, "selected", "-1");
}

class State : public ::testing::Test {
protected:
    void SetUp() override { playsome(); }
};

TEST_F(State, AGameWrittenReadsBackAsItWas) {
    std::string text = record();
    gamestate s;
    ASSERT_EQ(parsestate(text.data(), static_cast<int>(text.size()), &s), ST_OK) << text;
    gamestate now;
    currentstate(&now);
    EXPECT_EQ(memcmp(&s, &now, sizeof s), 0);
    EXPECT_EQ(s.removed, 4);
    EXPECT_EQ(s.backed, 1);
    EXPECT_EQ(s.selected, solution[4]);
    // Taken into a fresh deal, the game is the one written.
    srand(99);
    scanlayout(layout);
    msg = clickonatile;
    applystate(s);
    EXPECT_EQ(record(), text);
    EXPECT_EQ(msg, clickonanothertile);
    for (int i = 0; i < NUMTILES; i++) {
        bool gone = i == solution[0] || i == solution[1] || i == solution[2] || i == solution[3];
        EXPECT_EQ((tiles[i].flags & TF_REMOVED) != 0, gone) << "tile " << i;
    }
    // The history goes on: a redo takes the pair taken back, with the selection.
    ASSERT_EQ(redo(), 1);
    EXPECT_EQ(msg, clickonatile);
}

TEST_F(State, ARecordThatDoesNotFitIsNotWritten) {
    gamestate s;
    currentstate(&s);
    char text[STATESIZE];
    int n = formatstate(s, text, sizeof text);
    ASSERT_GT(n, 0);
    EXPECT_EQ(formatstate(s, text, n), -1);
    EXPECT_EQ(formatstate(s, text, n + 1), n);
}

// The game of playsome with two shuffles after the pairs removed, each
// swapping the faces of two tiles on the board, the second taken back.
void shufflesome() {
    int faces[NUMTILES];
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < NUMTILES; i++) faces[i] = tiles[i].face;
        int a = -1, b = -1;
        for (int i = 0; i < NUMTILES && b < 0; i++) {
            if (tiles[i].flags & TF_REMOVED) continue;
            if (a < 0) a = i + round;
            else if (i > a && faces[i] != faces[a]) b = i;
        }
        std::swap(faces[a], faces[b]);
        ASSERT_EQ(recordshuffle(faces), 1);
    }
    ASSERT_EQ(undo(), 1);
}

TEST_F(State, ShufflesGoWithTheHistory) {
    shufflesome();
    std::string text = record();
    EXPECT_NE(text.find("\nshuffles 1 1\n"), std::string::npos) << text;
    gamestate s;
    ASSERT_EQ(parsestate(text.data(), static_cast<int>(text.size()), &s), ST_OK) << text;
    int shown[NUMTILES];
    for (int i = 0; i < NUMTILES; i++) shown[i] = tiles[i].face;
    srand(99);
    scanlayout(layout);
    applystate(s);
    EXPECT_EQ(record(), text);
    for (int i = 0; i < NUMTILES; i++) EXPECT_EQ(tiles[i].face, shown[i]) << "tile " << i;
    // Right makes the shuffle taken back again, Left takes both back.
    ASSERT_EQ(redo(), 1);
    EXPECT_EQ(shuffled, 2);
    ASSERT_EQ(undo(), 1);
    ASSERT_EQ(undo(), 1);
    for (int i = 0; i < NUMTILES; i++) EXPECT_EQ(tiles[i].face, s.faces[i]) << "tile " << i;
    EXPECT_EQ(removed, 4);

    // Records of shuffles that no game could have made are refused.
    std::string first = text.substr(text.find("\nshuffle ") + 1);
    first = first.substr(0, first.find('\n'));
    std::vector<int> line = values("\n" + first + "\n", "shuffle");
    auto edited = [&](int at, int tile, int face) {
        std::vector<int> v = line;
        v[0] = at;
        if (tile >= 0) v[static_cast<size_t>(1 + tile)] = face;
        std::string out = text;
        out.replace(out.find(first), first.size(), "shuffle " + joined(v));
        return out;
    };
    int gone = values(text, "solution")[0], kept = values(text, "solution")[5];
    struct {
        const char *name;
        std::string text;
        int want;
    } const cases[] = {
        {"as written", edited(line[0], -1, 0), ST_OK},
        {"no shuffles counted", withline(text, "shuffles", "0 0"), ST_FORM},
        {"a face given to a tile taken", edited(line[0], gone, (line[1 + gone] + 1) % 34), ST_HISTORY},
        {"a face the board did not have", edited(line[0], kept, 34), ST_HISTORY},
        {"in force after the pairs removed", edited(6, -1, 0), ST_HISTORY},
        {"between the tiles of a pair", edited(3, -1, 0), ST_HISTORY},
    };
    for (const auto &c : cases) {
        gamestate out;
        EXPECT_EQ(parsestate(c.text.data(), static_cast<int>(c.text.size()), &out), c.want) << c.name;
    }
}

struct damage {
    const char *name;
    std::function<std::string(const std::string &)> edit;
    int want;
};

const damage damages[] = {
    {"nothing", [](const std::string &) { return std::string(); }, ST_FORM},
    {"cut in half", [](const std::string &t) { return t.substr(0, t.size() / 2); }, ST_FORM},
    {"last newline cut", [](const std::string &t) { return t.substr(0, t.size() - 1); }, ST_FORM},
    {"more after the end", [](const std::string &t) { return t + "x"; }, ST_FORM},
    {"another magic", [](const std::string &t) { return "pagoda-gamf" + t.substr(11); }, ST_FORM},
    {"another version", [](const std::string &t) { return "pagoda-game 2" + t.substr(13); }, ST_VERSION},
    {"version with a leading zero", [](const std::string &t) { return "pagoda-game 01" + t.substr(13); }, ST_FORM},
    {"lines ending CR LF", [](const std::string &t) {
         std::string out;
         for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return out;
     }, ST_FORM},
    {"two spaces", [](const std::string &t) { return withline(t, "removed", " 4"); }, ST_FORM},
    {"minus zero", [](const std::string &t) { return withline(t, "background", "-0"); }, ST_FORM},
    {"background below -1", [](const std::string &t) { return withline(t, "background", "-2"); }, ST_FORM},
    {"no tile set", [](const std::string &t) { return withline(t, "tiles", "-1"); }, ST_FORM},
    {"picture number too large", [](const std::string &t) { return withline(t, "tiles", "1000"); }, ST_FORM},
    {"selected past the last tile", [](const std::string &t) { return withline(t, "selected", "144"); }, ST_FORM},
    {"a face past the last", [](const std::string &t) {
         std::vector<int> f = values(t, "faces");
         f[0] = 44;
         return withline(t, "faces", joined(f));
     }, ST_FORM},
    {"a face of the wrong count", [](const std::string &t) {
         std::vector<int> f = values(t, "faces");
         f[0] = f[0] == 0 ? 1 : 0;
         return withline(t, "faces", joined(f));
     }, ST_FACES},
    {"an undealt face", [](const std::string &t) {
         std::vector<int> f = values(t, "faces");
         f[0] = 34;
         return withline(t, "faces", joined(f));
     }, ST_FACES},
    {"too few faces", [](const std::string &t) {
         std::vector<int> f = values(t, "faces");
         f.pop_back();
         return withline(t, "faces", joined(f));
     }, ST_FORM},
    {"an odd number removed", [](const std::string &t) { return withline(t, "removed", "3"); }, ST_HISTORY},
    {"more history than tiles", [](const std::string &t) {
         return withline(withline(t, "removed", "142"), "backed", "2");
     }, ST_HISTORY},
    {"the selected tile removed", [](const std::string &t) {
         return withline(t, "selected", std::to_string(values(t, "solution")[0]));
     }, ST_SELECTED},
    // Tile 73 crowns the board, free from the start; tile 57 lies under it;
    // tile 0 is the free left end of the top row. Each pair is given
    // matching faces, so only its place decides.
    {"a free pair is a history", [](const std::string &t) { return onepair(t, 73, 0); }, ST_OK},
    {"a pair with a covered tile", [](const std::string &t) { return onepair(t, 57, 0); }, ST_HISTORY},
    {"one tile twice", [](const std::string &t) { return onepair(t, 0, 0); }, ST_HISTORY},
    {"a pair whose faces differ", [](const std::string &t) {
         std::string out = onepair(t, 73, 0);
         std::vector<int> f = values(out, "faces");
         int other = 1;
         while (match(f[static_cast<size_t>(other)], f[0])) other++;
         std::swap(f[0], f[static_cast<size_t>(other)]);
         return withline(out, "faces", joined(f));
     }, ST_HISTORY},
};

TEST_F(State, DamagedForeignAndEditedRecordsAreRefusedAndTouchNothing) {
    const std::string text = record();
    tile board[MAXTILES];
    memcpy(board, tiles, sizeof tiles);
    for (const damage &d : damages) {
        std::string bad = d.edit(text);
        gamestate s;
        memset(&s, 0x5a, sizeof s);
        gamestate untouched = s;
        int r = parsestate(bad.data(), static_cast<int>(bad.size()), &s);
        EXPECT_EQ(r, d.want) << d.name << ":\n" << bad;
        if (r != ST_OK) {
            EXPECT_EQ(memcmp(&s, &untouched, sizeof s), 0) << d.name << ": the answer was written";
        }
        EXPECT_EQ(memcmp(board, tiles, sizeof tiles), 0) << d.name << ": the board changed";
    }
}

}  // namespace
