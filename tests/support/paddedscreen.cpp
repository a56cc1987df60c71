// paddedscreen.cpp -- a padded screen buffer swapped in for the window's pixels.
#include "support/paddedscreen.h"

#include <cstring>

#include "gfx/gfx.h"

paddedscreen::paddedscreen(int w, int h, int padbytes)
    : words(static_cast<size_t>((2 * w + padbytes) / 2 * h)),
      width(w),
      rowbytes(2 * w + padbytes),
      savedmem(videomem),
      savedstride(stride),
      savedxsize(vxsize),
      savedysize(vysize) {
    auto *bytes = reinterpret_cast<uint8_t *>(words.data());
    memset(bytes, PADBYTE, words.size() * 2);
    for (int y = 0; y < h; y++) memset(bytes + y * rowbytes, 0, 2 * static_cast<size_t>(w));
    videomem = words.data();
    stride = rowbytes;
    vxsize = w;
    vysize = h;
}

paddedscreen::~paddedscreen() {
    videomem = savedmem;
    stride = savedstride;
    vxsize = savedxsize;
    vysize = savedysize;
}

long paddedscreen::firstbadpad() const {
    auto *bytes = reinterpret_cast<const uint8_t *>(words.data());
    long total = static_cast<long>(words.size() * 2);
    long pixelbytes = 2L * width;
    for (long i = 0; i < total; i++)
        if (i % rowbytes >= pixelbytes && bytes[i] != PADBYTE) return i;
    return -1;
}
