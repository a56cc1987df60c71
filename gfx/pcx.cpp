// pcx.cpp -- the PCX loader: the buffered byte reader and readpcx, which
// turns a version 5 run-length file into a graphics set (8 bits in one plane
// with the palette at the end, or 1 bit in any number of planes with the
// header palette), and freegs.
//
// Anyone can drop a file into data/, so nothing the file says is trusted:
// the geometry is checked in the header before anything is allocated, runs
// are clamped before they are written, and a file that ends early simply
// reads as 255s. Nor is what the name stands for: only a regular file is
// read, and opening one never waits (openpicture, in the platform's system
// file).
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gfx/gfx.h"
#include "gfx/platform.h"

constexpr int PCXBUFF = 1024;

// The byte reader's state: the file being read, which pcxfile opens and
// closes around each load, and its read buffer (allocated on the first load
// and kept), with the bytes of the buffer not yet handed out and the next,
// which only pcxciinit, pcxci and pcxciseekend touch.
static uint8_t *pcxibuff;
static int pcxihand = -1;
static int pcxileft;
static uint8_t *pcxitake;

// The largest picture we agree to hold: 64 Mi pixels, a 64 MiB block. The
// header's words allow up to 65536 x 65536, 4 Gi pixels, which no tile set
// or background comes near (a 1920 x 1080 wallpaper is 2 Mi), and a file
// claiming that much is almost certainly damaged.
constexpr uint64_t MAXPIXELS = uint64_t{64} << 20;
// The longest decoded scan line, all planes together. An 8-bit line is at
// most 65535 bytes; a 1-bit line of 16 planes at the widest window is 128 Ki.
// Only a header asking for hundreds of planes at a huge bytes per line gets
// near this, and there every plane beyond the eighth is ignored anyway.
constexpr uint64_t MAXLINE = uint64_t{1} << 20;
// Every decoded byte of every line costs time even after the file has ended,
// so the whole run of scan lines is capped too: four times the largest
// picture leaves room for padded lines and a few planes.
constexpr uint64_t MAXDECODE = 4 * MAXPIXELS;

// The buffer exists and is empty; nomem(1) if it cannot.
static void pcxciinit() {
    if (!pcxibuff) {
        pcxibuff = static_cast<uint8_t *>(malloc(PCXBUFF));
        if (!pcxibuff) nomem(1);
    }
    pcxileft = 0;
    pcxitake = pcxibuff;
}

// The next byte of the file being read, or -1 at its end.
static int pcxci() {
    if (pcxileft == 0) {
        ssize_t n = read(pcxihand, pcxibuff, PCXBUFF);
        if (n <= 0) return -1;
        pcxileft = static_cast<int>(n);
        pcxitake = pcxibuff;
    }
    pcxileft--;
    return *pcxitake++;
}

// Moves the reader to back bytes before the end of the file, emptying the
// buffer; false when the file is shorter than that.
static bool pcxciseekend(int back) {
    pcxileft = 0;
    return lseek(pcxihand, -back, SEEK_END) >= 0;
}

void freegs(gs *set) {
    if (!set->image) return;
    free(set->image);
    set->image = nullptr;
}

// Holds the open picture file and closes it on every way out of readpcx.
struct pcxfile {
    int code;
    explicit pcxfile(const char *name) : code(openpicture(name, &pcxihand)) {}
    ~pcxfile() {
        if (pcxihand >= 0) close(pcxihand);
        pcxihand = -1;
    }
    pcxfile(const pcxfile &) = delete;
    pcxfile &operator=(const pcxfile &) = delete;
};

// Holds one load's scan-line buffer.
struct linebuffer {
    uint8_t *bytes = nullptr;
    ~linebuffer() { free(bytes); }
};

// The header byte by byte. A file that ends inside its header is not
// refused outright: each byte it no longer has reads as 255, as everywhere
// else in the file, and the fields so made are judged like any others. Most
// such headers then ask for a refused geometry; the rest load as a picture
// of 255s, every byte of it written.
static uint8_t headerbyte() {
    int c = pcxci();
    return static_cast<uint8_t>(c < 0 ? 255 : c);
}

static int headerword() {
    int lo = headerbyte();
    return lo | headerbyte() << 8;
}

// Decodes one scan line of len bytes into line. Once the file has ended
// (ended set), every remaining position is 255: an ended file stays ended
// during a load, so there is no point asking the reader again for each byte.
static void decodeline(uint8_t *line, size_t len, bool &ended) {
    size_t pos = 0;
    while (pos < len && !ended) {
        int c = pcxci();
        if (c < 0) {
            ended = true;
            break;
        }
        if (c < 192) {
            line[pos++] = static_cast<uint8_t>(c);
            continue;
        }
        int v = pcxci();
        if (v < 0) {
            ended = true;
            v = 255;
        }
        // A run never reaches past the line: what passes the end is dropped,
        // not carried into the next row.
        size_t run = static_cast<size_t>(c & 63);
        if (run > len - pos) run = len - pos;
        memset(line + pos, v, run);
        pos += run;
    }
    if (pos < len) memset(line + pos, 255, len - pos);
}

// A plane byte's eight pixels, each bit moved to a byte of its own in pixel
// order (the most significant bit leftmost), so that a 1-bit line is merged
// into the picture eight pixels at a time. Each byte holds 0 or 1, so shifting
// the word by a plane number below 8 never carries into the next pixel.
static uint64_t spread[256];

static void makespread() {
    if (spread[255]) return;
    for (int v = 0; v < 256; v++) {
        uint8_t bytes[8];
        for (int i = 0; i < 8; i++) bytes[i] = static_cast<uint8_t>(v >> (7 - i) & 1);
        memcpy(&spread[v], bytes, 8);
    }
}

int readpcx(const char *name, gs *set) { return readpcxwith(name, set, maprgb); }

int readpcxwith(const char *name, gs *set, uint32_t (*map)(int r, int g, int b)) {
    pcxciinit();
    memset(set->palette, 0, sizeof set->palette);
    set->image = nullptr;
    set->xsize = 0;
    set->ysize = 0;

    pcxfile file(name);
    if (file.code != PCX_OK) return file.code;

    if (pcxci() != 10) return PCX_NOTPCX;
    if (pcxci() != 5) return PCX_VERSION;
    if (pcxci() != 1) return PCX_ENCODING;
    int bits = pcxci();
    if (bits != 8 && bits != 1) return PCX_BITS;
    int xmin = headerword();
    int ymin = headerword();
    int xmax = headerword();
    int ymax = headerword();
    headerword();  // horizontal resolution in dots per inch: not used
    headerword();  // vertical resolution: not used
    uint8_t colours[48];
    for (uint8_t &c : colours) c = headerbyte();
    headerbyte();  // reserved, 0
    int planes = headerbyte();
    if (bits == 8 && planes != 1) return PCX_PLANES;
    int bytesperline = headerword();
    // The rest of the 128 bytes, not used: how to read the palette (a word),
    // the screen size it was made on (two words) and 54 bytes of filler.
    for (int i = 0; i < 60; i++) headerbyte();

    // The geometry, judged in 64 bits before anything is allocated. Odd bytes
    // per line are fine: several writers pad only to a byte, not to a word.
    int64_t width = int64_t{xmax} - xmin + 1;
    int64_t height = int64_t{ymax} - ymin + 1;
    if (width < 1 || height < 1) return PCX_GEOMETRY;
    int64_t linewidth = bits == 8 ? int64_t{bytesperline} : 8 * int64_t{bytesperline};
    if (width > linewidth) return PCX_GEOMETRY;
    uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    uint64_t len = static_cast<uint64_t>(planes) * static_cast<uint64_t>(bytesperline);
    if (pixels > MAXPIXELS || len > MAXLINE || len * static_cast<uint64_t>(height) > MAXDECODE) return PCX_GEOMETRY;

    // A 1-bit file may have no planes at all: its lines are empty and every
    // pixel keeps index 0. The buffer then still gets one byte, so that a
    // zero-sized allocation is never mistaken for a failed one.
    // Both sizes are bounded above, so they fit a size_t of 32 bits too (the
    // web build's).
    size_t linelen = static_cast<size_t>(len);
    linebuffer line;
    line.bytes = static_cast<uint8_t *>(malloc(linelen ? linelen : 1));
    auto *image = static_cast<uint8_t *>(calloc(static_cast<size_t>(pixels), 1));
    if (!line.bytes || !image) {
        free(image);
        return PCX_NOMEM;
    }
    set->image = image;
    set->xsize = static_cast<int>(width);
    set->ysize = static_cast<int>(height);

    size_t xsize = static_cast<size_t>(width);
    size_t plane = static_cast<size_t>(bytesperline);
    int useplanes = planes < 8 ? planes : 8;  // an index has 8 bits; further planes set none
    if (bits == 1) makespread();
    bool ended = false;
    for (int y = 0; y < set->ysize; y++) {
        decodeline(line.bytes, linelen, ended);
        uint8_t *row = image + static_cast<size_t>(y) * xsize;
        if (bits == 8) {
            memcpy(row, line.bytes, xsize);  // the bytes beyond the width are padding
            continue;
        }
        for (int p = 0; p < useplanes; p++) {
            const uint8_t *src = line.bytes + static_cast<size_t>(p) * plane;
            size_t x = 0;
            for (; x + 8 <= xsize; x += 8) {
                uint64_t eight;
                memcpy(&eight, row + x, 8);
                eight |= spread[src[x >> 3]] << p;
                memcpy(row + x, &eight, 8);
            }
            auto bit = static_cast<uint8_t>(1 << p);
            for (; x < xsize; x++)
                if (src[x >> 3] & (0x80 >> (x & 7))) row[x] |= bit;
        }
    }

    if (bits == 8) {
        // The colours are the file's last 768 bytes, whatever precedes them;
        // the marker byte before them is not looked at. A file too short to
        // hold them (lseek refuses a position before the start) has no
        // colours to give, and every component reads as 255.
        bool nocolours = !pcxciseekend(768);
        for (uint32_t &entry : set->palette) {
            uint8_t c[3];
            for (uint8_t &v : c) {
                int b = nocolours ? -1 : pcxci();
                v = static_cast<uint8_t>(b < 0 ? 255 : b);
            }
            entry = map(c[0], c[1], c[2]);
        }
    } else {
        for (int k = 0; k < 16; k++)
            set->palette[k] = map(colours[3 * k], colours[3 * k + 1], colours[3 * k + 2]);
    }
    return PCX_OK;
}
