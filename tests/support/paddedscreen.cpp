// paddedscreen.cpp -- a padded screen buffer swapped in for the window's pixels.
#include "support/paddedscreen.h"

#include <cstring>

#include "gfx/gfx.h"

// Points the drawing globals at a buffer filled with PADBYTE in which only the pixel bytes are
// zeroed, so that firstbadpad can later find a stray write by scanning everything outside the
// pixels. The initialisers save the old globals before the body overwrites them, and the
// destructor puts them back, so nested instances must end in reverse order.
paddedscreen::paddedscreen(int w, int h, int padbytes, int guardrows)
    : words(static_cast<size_t>((2 * w + padbytes) / 2 * (h + 2 * guardrows))),
      width(w),
      height(h),
      guard(guardrows),
      rowbytes(2 * w + padbytes),
      savedmem(videomem),
      savedstride(stride),
      savedxsize(vxsize),
      savedysize(vysize) {
    auto *bytes = reinterpret_cast<uint8_t *>(words.data());
    memset(bytes, PADBYTE, words.size() * 2);
    uint8_t *first = bytes + static_cast<size_t>(guard) * rowbytes;
    for (int y = 0; y < h; y++) memset(first + static_cast<size_t>(y) * rowbytes, 0, 2 * static_cast<size_t>(w));
    videomem = reinterpret_cast<uint16_t *>(first);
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
    long firstpixel = static_cast<long>(guard) * rowbytes, endpixel = firstpixel + static_cast<long>(height) * rowbytes;
    for (long i = 0; i < total; i++) {
        // With width 3, padbytes 2 and one guard row, rowbytes and firstpixel are both 8: bytes 8
        // to 13 are pixels, 14 and 15 padding.
        bool pixel = i >= firstpixel && i < endpixel && (i - firstpixel) % rowbytes < pixelbytes;
        if (!pixel && bytes[i] != PADBYTE) return i;
    }
    return -1;
}
