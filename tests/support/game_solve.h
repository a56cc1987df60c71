// game_solve.h -- what the solver is checked against: a plain search over
// every order of moves, the replay of a clearing order through the game's
// own rules, and positions met in random games.
#pragma once
#include <string>

// Decides the board in tiles by trying every free matching pair at every
// step, with the game's setfreebits and match, remembering positions
// already found lost. SOLVE_WIN or SOLVE_LOST; -1 after more than limit
// positions. Leaves tiles as it found them.
int exhaustive(long limit);

// Why solveorder (solvelength entries) does not clear the board in tiles
// pair by pair under setfreebits and match, or "" when it does. Leaves tiles
// as it found them.
std::string replaysolution();

// One step of a random game on the board in tiles: removes a free matching
// pair chosen with rand and gives 1, or 0 when there is none.
int randommove();

// Decides the board in tiles to the end in slices; the verdict.
int solvewhole();

// Deals and then puts a board on the table, a tile a character in table
// order: '.' for a tile taken, else its face as a digit of base 44 (0-9,
// a-z, A-H). False, and the deal's board left, unless there are exactly
// NUMTILES characters.
bool loadboard(const char *board);
