// game_pcx.cpp -- the PCX writer and the scratch directory of the picture tests.
#include "support/game_pcx.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

static void word(std::vector<uint8_t> &out, int v) {
    out.push_back(static_cast<uint8_t>(v & 255));
    out.push_back(static_cast<uint8_t>(v >> 8 & 255));
}

void writepcx(const std::string &name, int w, int h, const std::vector<uint8_t> &image, const std::vector<rgb> &palette,
              int xmin) {
    int bytesperline = (w + 1) & ~1;
    if (bytesperline < 2) bytesperline = 2;
    std::vector<uint8_t> out = {10, 5, 1, 8};
    word(out, xmin);
    word(out, 0);
    word(out, xmin + w - 1);
    word(out, h - 1);
    word(out, 72);
    word(out, 72);
    out.resize(out.size() + 48, 0);  // the 16-colour header palette, unused at 8 bits
    out.push_back(0);
    out.push_back(1);  // planes
    word(out, bytesperline);
    word(out, 1);
    out.resize(128, 0);
    for (int y = 0; y < h; y++) {
        // Runs of equal bytes up to 63 long; a lone byte of 192 or more needs a run of one.
        std::vector<uint8_t> line(static_cast<size_t>(bytesperline), 0);
        for (int x = 0; x < w; x++) line[static_cast<size_t>(x)] = image[static_cast<size_t>(y * w + x)];
        for (size_t i = 0; i < line.size();) {
            size_t run = 1;
            while (i + run < line.size() && run < 63 && line[i + run] == line[i]) run++;
            if (run > 1 || line[i] >= 192) out.push_back(static_cast<uint8_t>(192 + run));
            out.push_back(line[i]);
            i += run;
        }
    }
    out.push_back(12);
    for (int k = 0; k < 256; k++) {
        rgb c = palette[static_cast<size_t>(k)];
        out.push_back(static_cast<uint8_t>(c.r));
        out.push_back(static_cast<uint8_t>(c.g));
        out.push_back(static_cast<uint8_t>(c.b));
    }
    std::string path = "data/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) abort();
    fwrite(out.data(), 1, out.size(), f);
    fclose(f);
}

void removepicture(const std::string &name) { remove(("data/" + name).c_str()); }

std::vector<rgb> spreadpalette() {
    std::vector<rgb> colours;
    for (int k = 0; k < 256; k++) colours.push_back({(k & 7) * 32 + 16, ((k >> 3) & 7) * 32 + 16, ((k >> 6) & 3) * 64 + 32});
    return colours;
}

static char scratch[] = "/tmp/pagoda-test-XXXXXX";

static void removescratch() { std::filesystem::remove_all(scratch); }

void enterscratchdir() {
    static bool made;
    if (made) {
        std::filesystem::remove_all("data");
    } else {
        if (!mkdtemp(scratch)) abort();
        atexit(removescratch);
        made = true;
    }
    if (chdir(scratch) != 0 || mkdir("data", 0700) != 0) abort();
}
