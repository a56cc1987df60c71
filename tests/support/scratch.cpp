// scratch.cpp -- the scratch directory, made once and removed at exit.
#include "support/scratch.h"

#include <cstdlib>
#include <filesystem>

static std::string made;

static void removescratch() {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
}

const std::string &scratchdir() {
    if (made.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pagoda-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        made = pattern;
        atexit(removescratch);
    }
    return made;
}

std::string scratchpath(const std::string &name) { return scratchdir() + "/" + name; }
