// webframes.cpp -- the frames the desktop game presents for a given deal and
// a script of input codes, for the web page's tests to hold the page's own
// frames against, byte for byte; and a script that plays such a deal.
//
// Usage, from the source tree (the game reads data/ there):
//   webframes plan FACES PAIRS       prints a script for the deal: a tile
//       selected and let go, PAIRS pairs removed (the first tile of the first
//       pair also tried against a tile it does not match), a click on no tile, then
//       undo, undo, redo, next tile set, next background, new deal, end.
//   webframes frames FACES SCRIPT DIR   plays SCRIPT on the deal and writes
//       DIR/frame-NNN.565 for every frame presented (the board's screen,
//       640 x 400 for the pyramid, in 5-6-5 words, little-endian, row by row) and DIR/darker.565 and DIR/lighter.565
//       (the 65536 entries of each table). Prints the number of frames.
//   webframes daily DATE             prints the deal number of the daily deal
//       of DATE (2027-01-04) and its faces, as the desktop game's --daily=DATE
//       deals it.
//   webframes deal N                 prints the faces of deal N, as the
//       desktop game's --deal N deals it (on PAGODA_LAYOUT's board, below).
// FACES is a file of the deal's faces in tile order, one for each tile. A script has one
// step a line: the input codes that reach the game together, in one drain.
// A line "faces F0 ... F143" gives the faces of the deal made by the step
// before it (Enter deals at random); that deal's frame is painted again with them.
// The game runs on SDL's dummy driver, the desktop game's own 16-bit screen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"

static void fail(const char *what) {
    fprintf(stderr, "webframes: %s\n", what);
    exit(1);
}

static std::vector<int> numbers(const char *text) {
    std::vector<int> v;
    for (char *end; *text;) {
        long n = strtol(text, &end, 10);
        if (end == text) {
            if (!strchr(" \t\r\n", *text)) fail("not a number in the input");
            text++;
            continue;
        }
        v.push_back(static_cast<int>(n));
        text = end;
    }
    return v;
}

static std::string readfile(const char *path) {
    FILE *f = fopen(path, "rb");
    if (!f) fail("cannot read an input file");
    std::string s;
    char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, f)) > 0;) s.append(block, n);
    fclose(f);
    return s;
}

static void setfaces(const std::vector<int> &faces) {
    if (faces.size() != static_cast<size_t>(tilecount)) fail("a deal has a face for every tile of the board");
    for (int i = 0; i < tilecount; i++) tiles[i].face = faces[static_cast<size_t>(i)];
}

static void writewords(const std::string &path, const uint16_t *words, size_t n) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) fail("cannot write a frame");
    for (size_t i = 0; i < n; i++) {
        uint8_t le[2] = {static_cast<uint8_t>(words[i]), static_cast<uint8_t>(words[i] >> 8)};
        fwrite(le, 1, 2, f);
    }
    if (fclose(f) != 0) fail("cannot write a frame");
}

static std::string dir;
static int frames;

static void writescreen(int n) {
    std::vector<uint16_t> rows;
    for (int y = 0; y < vysize; y++) {
        const uint16_t *row = screenrow(0, y);
        rows.insert(rows.end(), row, row + vxsize);
    }
    char name[32];
    snprintf(name, sizeof name, "/frame-%03d.565", n);
    writewords(dir + name, rows.data(), rows.size());
}

// Every code of a step is queued before its first pass, so that pass drains
// them all; its history step is painted in the second pass, and nothing is
// left for a third. copyup is the only thing that unlocks the screen, so a
// pass that finds it unlocked has presented a frame. False once the game has ended.
static bool step(const std::vector<int> &codes) {
    for (int c : codes) addcode(c);
    for (int pass = 0; pass < 3; pass++) {
        locked = 1;
        if (!mainpass()) return false;
        if (!locked && !dir.empty()) writescreen(frames++);
    }
    return true;
}

// PAGODA_AIDS=1, PAGODA_DEAL=N and PAGODA_LAYOUT=NAME play with the aids
// on a numbered deal of a shipped layout, as the page's
// ?aids=1&deal=N&layout=NAME does.
// FACES null leaves the deal as dealt.
static void start(const char *facesfile) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char *aids = getenv("PAGODA_AIDS"), *deal = getenv("PAGODA_DEAL"), *layoutwanted = getenv("PAGODA_LAYOUT");
    aidson = aids && strcmp(aids, "1") == 0;
    if (deal) dealnumber = atol(deal);
    if (layoutwanted) {
        static boardlayout chosen;
        char why[300];
        if (!readlayout(layoutwanted, &chosen, why, sizeof why)) fail(why);
        boardnow = chosen;
    }
    startup();
    if (facesfile) setfaces(numbers(readfile(facesfile).c_str()));
}

// The point a click on tile i takes: the middle of its face, which no other
// tile's box reaches while i is free.
static std::string press(int x, int y) {
    return std::to_string(MOUSE_PRESSED) + " " + std::to_string(x) + " " + std::to_string(y);
}
static std::string click(int i) { return press(tiles[i].px + FACEW / 2, tiles[i].py + FACEH / 2); }

static void plan(int pairs) {
    step({});
    std::vector<std::string> script;
    auto play = [&](const std::string &line) {
        script.push_back(line);
        step(numbers(line.c_str()));
    };
    for (int p = 0; p < pairs; p++) {
        int a = -1, b = -1, other = -1;
        for (int i = 0; i < tilecount && b < 0; i++)
            for (int j = i + 1; j < tilecount && b < 0; j++)
                if (isfree(tiles[i]) && isfree(tiles[j]) && match(tiles[i].face, tiles[j].face)) a = i, b = j;
        if (b < 0) fail("no free pair left for the plan");
        for (int j = 0; j < tilecount && other < 0; j++)
            if (j != a && isfree(tiles[j]) && !match(tiles[a].face, tiles[j].face)) other = j;
        play(click(a));  // selected
        if (p == 0) {
            play(click(a));  // let go
            play(click(a));
            if (other >= 0) play(click(other));  // no match: a stays selected
        }
        play(click(b));
        if (!(tiles[a].flags & TF_REMOVED) || !(tiles[b].flags & TF_REMOVED)) fail("a planned pair was not removed");
    }
    script.push_back(press(2, 2));  // beside the board: nothing happens
    for (int code : {KEY_LEFT, KEY_LEFT, KEY_RIGHT, KEY_F1, KEY_F2, KEY_ENTER, KEY_ESCAPE}) script.push_back(std::to_string(code));
    for (const std::string &line : script) printf("%s\n", line.c_str());
}

int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[1], "daily") == 0) {
        std::string arg = std::string("--daily=") + argv[2];
        const char *args[] = {"pagoda", arg.c_str()};
        int scale;
        char why[200];
        if (readoptions(2, args, nullptr, &scale, why, sizeof why) != OPT_PLAY) {
            fprintf(stderr, "webframes: %s\n", why);
            return 2;
        }
        aidsbeforedeal();
        scanlayout(layout);
        printf("%ld\n", dealnumber);
        for (int i = 0; i < NUMTILES; i++) printf(i ? " %d" : "%d", tiles[i].face);
        printf("\n");
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "deal") == 0) {
        setenv("PAGODA_DEAL", argv[2], 1);
        start(nullptr);
        for (int i = 0; i < tilecount; i++) printf(i ? " %d" : "%d", tiles[i].face);
        printf("\n");
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "plan") == 0) {
        start(argv[2]);
        plan(atoi(argv[3]));
        return 0;
    }
    if (argc != 5 || strcmp(argv[1], "frames") != 0) {
        fprintf(stderr, "usage: webframes plan FACES PAIRS | webframes frames FACES SCRIPT DIR\n");
        return 2;
    }
    dir = argv[4];
    start(argv[2]);
    writewords(dir + "/darker.565", darker, 65536);
    writewords(dir + "/lighter.565", lighter, 65536);
    bool running = step({});
    std::string script = readfile(argv[3]);
    for (size_t at = 0; running && at < script.size();) {
        size_t end = script.find('\n', at);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(at, end - at);
        at = end + 1;
        if (line.rfind("faces", 0) == 0) {
            setfaces(numbers(line.c_str() + 5));
            doit();
            if (frames > 0) writescreen(frames - 1);
            continue;
        }
        running = step(numbers(line.c_str()));
    }
    printf("%d\n", frames);
    return 0;
}
