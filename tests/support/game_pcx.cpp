// game_pcx.cpp -- the PCX writer and the scratch directory of the picture tests.
#include "support/game_pcx.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/pcxfile.h"
#include "support/scratch.h"

// Builds PCX files under data/ and prepares the scratch working directory that this relative path
// needs, so enterscratchdir comes before writepcx.
void writepcx(const std::string &name, int w, int h, const std::vector<uint8_t> &image, const std::vector<rgb> &palette,
              int xmin) {
    bytes colours;
    for (const rgb &c : palette)
        colours.insert(colours.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
    // Bytes per row are the width rounded up to even, at least 2: width 5 gives 6, width 0 gives
    // 2.
    writefile("data/" + name, pcx8file(w, h, w < 2 ? 2 : (w + 1) & ~1, image, colours, xmin));
}

void removepicture(const std::string &name) { remove(("data/" + name).c_str()); }

std::vector<rgb> spreadpalette() {
    std::vector<rgb> colours;
    for (int k = 0; k < 256; k++) colours.push_back({(k & 7) * 32 + 16, ((k >> 3) & 7) * 32 + 16, ((k >> 6) & 3) * 64 + 32});
    return colours;
}

void enterscratchdir() {
    // After the first call the working directory is the scratch directory.
    static bool entered;
    // Skipped on the first call, when data would still name a directory wherever the process was
    // started.
    if (entered) std::filesystem::remove_all("data");
    std::error_code failed;
    std::filesystem::current_path(scratchdir(), failed);
    if (failed || !std::filesystem::create_directory("data", failed)) abort();
    entered = true;
}
