// state_seeds.cpp -- writes the state fuzzer's starting records into the
// folder named on the command line: a fresh deal; a game under way with
// pairs removed, one taken back and a tile selected; one with shuffles among
// its pairs, the last taken back; and one with every shuffle the history
// holds, the longest record there is; and a daily deal kept with --keep,
// its number, date and play before the board. With --max-len instead it prints the
// most bytes a record can have, the longest input worth fuzzing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "game/game.h"

// The game as it is now, as a record the reader takes whole: a seed it
// refused would start the fuzzer short of what the seed is for.
static void write(const std::string &path) {
    gamestate s, back;
    currentstate(&s);
    char text[STATESIZE];
    int n = formatstate(s, text, sizeof text);
    if (n < 0 || parsestate(text, n, &back) != ST_OK) {
        fprintf(stderr, "state_seeds: the record for %s is refused\n", path.c_str());
        exit(1);
    }
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || n < 0 || fwrite(text, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n) || fclose(f) != 0) {
        fprintf(stderr, "state_seeds: cannot write %s\n", path.c_str());
        exit(1);
    }
}

// The next pair of the deal's clearing order taken.
static void takepair() {
    int k = removed;
    recordpair(solution[k], solution[k + 1]);
    tiles[solution[k]].flags |= TF_REMOVED;
    tiles[solution[k + 1]].flags |= TF_REMOVED;
}

// A shuffle that trades the faces of pairs p and q of the clearing order,
// both still on the board: each pair still matches, so the rest of the
// order can still be taken after it.
static void tradepairs(int p, int q) {
    int faces[NUMTILES];
    for (int i = 0; i < NUMTILES; i++) faces[i] = tiles[i].face;
    std::swap(faces[solution[2 * p]], faces[solution[2 * q]]);
    std::swap(faces[solution[2 * p + 1]], faces[solution[2 * q + 1]]);
    if (!recordshuffle(faces)) {
        fprintf(stderr, "state_seeds: the history holds no more shuffles\n");
        exit(1);
    }
}

static void deal() {
    srand(1);
    scanlayout(layout);
    tilesetnumber = 0;
    bgsetnumber = -1;
}

int main(int argc, char **argv) {
    if (argc == 2 && strcmp(argv[1], "--max-len") == 0) {
        printf("%d\n", STATESIZE - 1);
        return 0;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: state_seeds FOLDER | --max-len\n");
        return 2;
    }
    std::string folder = argv[1];
    deal();
    write(folder + "/fresh.txt");
    for (int k = 0; k < 4; k++) takepair();
    undo();
    tiles[solution[6]].flags |= TF_SELECTED;
    tilesetnumber = 1;
    bgsetnumber = 2;
    write(folder + "/underway.txt");

    // Shuffles before the first pair, between pairs and after the last,
    // two at one place, the last taken back.
    deal();
    tradepairs(0, 40);
    takepair();
    takepair();
    tradepairs(5, 60);
    tradepairs(7, 8);
    takepair();
    tradepairs(10, 70);
    undo();
    write(folder + "/shuffled.txt");

    // Every shuffle the history holds, a pair taken after each, the last
    // shuffle taken back.
    deal();
    for (int k = 0; k < MAXSHUFFLES; k++) {
        tradepairs(k + 1, NUMTILES / 2 - 1 - k % 4);
        takepair();
    }
    undo();
    undo();
    write(folder + "/allshuffles.txt");

    // The daily deal of 2027-01-04 kept, two pairs taken and one put back.
    keepon = 1;
    dailydate = 20270104;
    dealnumber = dailydeal(dailydate);
    aidsbeforedeal();
    deal();
    takepair();
    takepair();
    undo();
    write(folder + "/daily.txt");
    return 0;
}
