// game_pcx.h -- picture files for the tests that load them: a small writer of
// 8-bit run-length coded PCX files, and a scratch working directory holding
// data/ for the game's relative file names.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/screen.h"

// Writes data/<name> (relative to the working directory) as a version 5,
// 8 bits per pixel PCX file of w x h pixels: image holds w * h colour
// indexes row by row, palette the 256 colours. The window starts at xmin, so
// a width of 0 writes a file whose window holds no pixel (xmax = xmin - 1).
void writepcx(const std::string &name, int w, int h, const std::vector<uint8_t> &image, const std::vector<rgb> &palette,
              int xmin = 0);
void removepicture(const std::string &name);  // deletes data/<name>, if it is there

// 256 colours that stay apart on a 15- or 16-bit screen.
std::vector<rgb> spreadpalette();

// Makes the working directory a scratch directory holding an empty data/
// (emptied again at every call); the directory goes when the process ends.
void enterscratchdir();
