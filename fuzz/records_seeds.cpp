// records_seeds.cpp -- writes the records fuzzer's starting records into the
// folder named on the command line: none yet, one board, and a board with
// the daily deal's streak beside it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game.h"

static records r;

static void write(const std::string &path) {
    static char text[RECORDSSIZE];
    int n = formatrecords(r, text, sizeof text);
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || n < 0 || fwrite(text, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n) || fclose(f) != 0) {
        fprintf(stderr, "records_seeds: cannot write %s\n", path.c_str());
        exit(1);
    }
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: records_seeds FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    write(folder + "/none");
    boardrecord *b = recordsof(&r, "Pyramid");
    recordstart(b);
    recordstart(b);
    recordclear(b, 252, 1, 2, 0);
    write(folder + "/board");
    b = recordsof(&r, "daily");
    recordclear(b, 230, 0, 0, 20270103);
    recordclear(b, 190, 0, 0, 20270104);
    write(folder + "/daily");
    return 0;
}
