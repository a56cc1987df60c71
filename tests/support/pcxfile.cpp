// pcxfile.cpp -- the PCX writer of the tests, the benchmarks and the fuzz seeds.
#include "support/pcxfile.h"

#include <cstdio>
#include <cstdlib>

// Builds PCX files in memory: pcx8file and pcx1file fill a pcxhead, pcxheader lays it out, and
// each row is appended through pcxencode; writefile puts finished bytes on disk. Rows are coded
// one at a time, so no run crosses from one row into the next.
bytes pcxheader(const pcxhead &h) {
    bytes out(128, 0);
    auto word = [&out](int at, int v) {
        out[at] = static_cast<uint8_t>(v & 255);
        out[at + 1] = static_cast<uint8_t>(v >> 8 & 255);
    };
    out[0] = static_cast<uint8_t>(h.manufacturer);
    out[1] = static_cast<uint8_t>(h.version);
    out[2] = static_cast<uint8_t>(h.encoding);
    out[3] = static_cast<uint8_t>(h.bits);
    word(4, h.xmin);
    word(6, h.ymin);
    word(8, h.xmax);
    word(10, h.ymax);
    word(12, 72);
    word(14, 72);
    for (int i = 0; i < 48; i++) out[16 + i] = h.colours[i];
    out[65] = static_cast<uint8_t>(h.planes);
    word(66, h.bytesperline);
    return out;
}

bytes pcxencode(const bytes &line) {
    bytes out;
    for (size_t i = 0; i < line.size();) {
        size_t n = 1;
        while (i + n < line.size() && line[i + n] == line[i] && n < 63) n++;
        // The top two bits mark a count and the low six hold it, hence the limit of 63. A lone
        // byte of 192 or more needs a count too, or a reader would take it for one: 200 becomes
        // 193, 200, and five 7s become 197, 7.
        if (n > 1 || line[i] >= 192) out.push_back(static_cast<uint8_t>(192 | n));
        out.push_back(line[i]);
        i += n;
    }
    return out;
}

bytes pcx8file(int w, int h, int bytesperline, const bytes &indexes, const bytes &palette, int xmin) {
    pcxhead head;
    head.xmin = xmin;
    // Both window ends are inclusive, so w = 0 gives xmax = xmin - 1.
    head.xmax = xmin + w - 1;
    head.ymax = h - 1;
    head.bytesperline = bytesperline;
    bytes out = pcxheader(head);
    for (int y = 0; y < h; y++) {
        // bytesperline must be at least w, since the copy below indexes the line up to w - 1.
        bytes line(static_cast<size_t>(bytesperline), 0);
        for (int x = 0; x < w; x++) line[static_cast<size_t>(x)] = indexes[static_cast<size_t>(y * w + x)];
        bytes coded = pcxencode(line);
        out.insert(out.end(), coded.begin(), coded.end());
    }
    out.push_back(12);
    out.insert(out.end(), palette.begin(), palette.end());
    return out;
}

bytes pcx1file(int w, int h, int planes, const bytes &indexes, const uint8_t colours[48]) {
    pcxhead head;
    head.bits = 1;
    head.xmax = w - 1;
    head.ymax = h - 1;
    head.planes = planes;
    head.bytesperline = (w + 15) / 16 * 2;
    for (int i = 0; i < 48; i++) head.colours[i] = colours[i];
    bytes out = pcxheader(head);
    for (int y = 0; y < h; y++) {
        bytes line(static_cast<size_t>(planes * head.bytesperline), 0);
        // A row's planes lie one after another in a single line, the leftmost pixel in the top
        // bit: index 5 at x = 9 sets 0x40 in byte 1 of planes 0 and 2.
        for (int p = 0; p < planes; p++)
            for (int x = 0; x < w; x++)
                if (indexes[static_cast<size_t>(y * w + x)] >> p & 1)
                    line[static_cast<size_t>(p * head.bytesperline + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        bytes coded = pcxencode(line);
        out.insert(out.end(), coded.begin(), coded.end());
    }
    return out;
}

void writefile(const std::string &path, const bytes &data) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (!data.empty() && fwrite(data.data(), 1, data.size(), f) != data.size()) abort();
    fclose(f);
}
