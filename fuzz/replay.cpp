// replay.cpp -- the fuzz target run over files rather than under libFuzzer:
// each file named, or each file in each folder named, goes through
// LLVMFuzzerTestOneInput once, so a find of the fuzzer kept in
// fuzz/regressions is an ordinary test. It aborts where the target does, and
// fails when the target's setup leaves a signal handled otherwise than before.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    // libFuzzer sets its own handlers (the unit timeout, Ctrl+C) only on
    // signals the target's setup has left at their defaults, so a handler
    // that setup leaves behind silently takes the place of libFuzzer's.
    struct sigaction before[NSIG] = {};
    for (int sig = 1; sig < NSIG; sig++) sigaction(sig, nullptr, &before[sig]);
    LLVMFuzzerInitialize(&argc, &argv);
    int changed = 0;
    for (int sig = 1; sig < NSIG; sig++) {
        struct sigaction after;
        if (sigaction(sig, nullptr, &after) != 0) continue;
        if (after.sa_handler != before[sig].sa_handler) {
            fprintf(stderr, "the fuzz target's setup changed the handling of signal %d (%s)\n", sig, strsignal(sig));
            changed++;
        }
    }
    if (changed) return 1;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; i++) {
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto &entry : std::filesystem::directory_iterator(argv[i]))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        printf("%s: %zu bytes\n", file.c_str(), data.size());
        fflush(stdout);
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    printf("%zu inputs replayed\n", files.size());
    return 0;
}
