// pcxfile.h -- a small PCX writer of our own, for building picture files in
// the tests, the benchmarks and the fuzz seeds from a few fields and rows
// instead of keeping binary blobs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using bytes = std::vector<uint8_t>;

// The 128-byte header, field by field; the defaults make a valid 8-bit file.
struct pcxhead {
    int manufacturer = 10;
    int version = 5;
    int encoding = 1;
    int bits = 8;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // the window; words, low byte first
    int planes = 1;
    int bytesperline = 1;
    uint8_t colours[48] = {};  // the 16 header colours, red, green, blue each
};

bytes pcxheader(const pcxhead &h);

// One scan line run-length coded the way common writers do it: runs of two
// to 63 equal bytes, and any byte of 192 or more as a run of one.
bytes pcxencode(const bytes &line);

// A whole 8-bit file: w x h indexes (rows packed), each row padded with 0 to
// bytesperline, encoded line by line, then the marker 12 and the 768 palette
// bytes. The window starts at column xmin; a width of 0 gives a window that
// holds no pixel.
bytes pcx8file(int w, int h, int bytesperline, const bytes &indexes, const bytes &palette, int xmin = 0);

// A whole 1-bit file of the given planes: bit p of each index goes to plane p;
// bytes per line is the width rounded up to a whole number of 16-bit words.
bytes pcx1file(int w, int h, int planes, const bytes &indexes, const uint8_t colours[48]);

void writefile(const std::string &path, const bytes &data);  // the whole file, or abort
