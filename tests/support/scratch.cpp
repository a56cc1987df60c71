// scratch.cpp -- the scratch directory, made once and removed at exit.
#include "support/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

static std::string made;

static void removescratch() {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
}

const std::string &scratchdir() {
    if (made.empty()) {
        // A random name, taken only if no one has it yet: create_directory
        // says whether it made the folder. The same on every system the
        // tests are built for (mkdtemp is POSIX only).
        std::random_device random;
        for (int tries = 0; made.empty(); tries++) {
            if (tries == 100) abort();
            char name[32];
            snprintf(name, sizeof name, "pagoda-test-%08x", static_cast<unsigned>(random()));
            std::filesystem::path path = std::filesystem::temp_directory_path() / name;
            std::error_code taken;
            if (std::filesystem::create_directory(path, taken)) made = path.string();
        }
        atexit(removescratch);
    }
    return made;
}

std::string scratchpath(const std::string &name) { return scratchdir() + "/" + name; }
