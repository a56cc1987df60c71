// paddedscreen.h -- a screen buffer of the test's own, for drawing with a row
// stride wider than the row and with other geometries than the window's.
#pragma once
#include <cstdint>
#include <vector>

// While it lives, videomem, stride, vxsize and vysize describe this buffer;
// the destructor puts the window's values back. Every byte of a row beyond
// its 2 * width pixel bytes, and every byte of the guard rows above and below
// the screen, holds PADBYTE, so a stray write shows. The pixels start at 0.
struct paddedscreen {
    static constexpr uint8_t PADBYTE = 0xA5;

    paddedscreen(int width, int height, int padbytes, int guardrows = 0);  // padbytes even
    ~paddedscreen();
    paddedscreen(const paddedscreen &) = delete;
    paddedscreen &operator=(const paddedscreen &) = delete;

    // Byte offset in words of the first padding or guard byte that no longer
    // holds PADBYTE, or -1.
    long firstbadpad() const;

    std::vector<uint16_t> words;  // stride / 2 words a row, the guard rows first
    int width;                    // pixels a row
    int height;                   // rows of the screen, without the guard rows
    int guard;                    // guard rows above and as many below
    int rowbytes;                 // the stride of this buffer

  private:
    uint16_t *savedmem;
    int savedstride, savedxsize, savedysize;
};
