// state_seeds.cpp -- writes the state fuzzer's starting records into the
// folder named on the command line: a fresh deal, and a game under way with
// pairs removed, one taken back and a tile selected.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game.h"

static void write(const std::string &path) {
    gamestate s;
    currentstate(&s);
    char text[STATESIZE];
    int n = formatstate(s, text, sizeof text);
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || n < 0 || fwrite(text, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n) || fclose(f) != 0) {
        fprintf(stderr, "state_seeds: cannot write %s\n", path.c_str());
        exit(1);
    }
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: state_seeds FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    srand(1);
    scanlayout(layout);
    tilesetnumber = 0;
    bgsetnumber = -1;
    write(folder + "/fresh.txt");
    for (int k = 0; k < 8; k += 2) {
        recordpair(solution[k], solution[k + 1]);
        tiles[solution[k]].flags |= TF_REMOVED;
        tiles[solution[k + 1]].flags |= TF_REMOVED;
    }
    undo();
    tiles[solution[6]].flags |= TF_SELECTED;
    tilesetnumber = 1;
    bgsetnumber = 2;
    write(folder + "/underway.txt");
    return 0;
}
