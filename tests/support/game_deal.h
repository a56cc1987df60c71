// game_deal.h -- the deal's attempts played again from outside, for the deal
// tests and the benchmark that counts how many attempts a deal takes.
#pragma once
#include <functional>
#include <vector>

// One attempt played from the full board of the records in tiles, taking its
// random numbers from draw: at each step one draw for each free tile in index
// order, and the two lowest keys are the pair. Gives the removal order (cut
// short when stuck).
struct attemptrun {
    bool completed;
    std::vector<int> order;
};
attemptrun replayattempt(const std::function<int()> &draw);
