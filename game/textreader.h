// textreader.h -- the strict reader of the game's kept text files (the game
// record, the records of play): keywords and numbers read from the front,
// exactly as the game writes them. Included by state.cpp and records.cpp.
#pragma once
#include <cstring>

// Any slip sets bad, after which every read fails, so a reader's checks can
// come at the end.
struct textreader {
    const char *at, *end;
    bool bad = false;

    bool literal(const char *word) {
        size_t n = strlen(word);
        if (bad || static_cast<size_t>(end - at) < n || memcmp(at, word, n) != 0) return !(bad = true);
        at += n;
        return true;
    }
    // 1 when the text goes on with word, which is then taken; nothing else
    // changes, so an optional line can be looked for.
    bool next(const char *word) {
        size_t n = strlen(word);
        if (bad || static_cast<size_t>(end - at) < n || memcmp(at, word, n) != 0) return false;
        at += n;
        return true;
    }
    // " N" with N in lo..hi, in decimal without leading zeros, at most ten
    // digits, as the game writes its numbers.
    long long big(long long lo, long long hi) {
        if (!literal(" ")) return lo;
        bool negative = at < end && *at == '-';
        if (negative) at++;
        const char *first = at;
        long long v = 0;
        while (at < end && *at >= '0' && *at <= '9' && at - first < 10) v = v * 10 + (*at++ - '0');
        bool digits = at > first && !(at - first > 1 && *first == '0') && !(at < end && *at >= '0' && *at <= '9');
        if (negative) v = -v;
        if (!digits || (negative && v == 0) || v < lo || v > hi) {
            bad = true;
            return lo;
        }
        return v;
    }
    int number(int lo, int hi) { return static_cast<int>(big(lo, hi)); }
};
