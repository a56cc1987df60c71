// placed.h -- floor buffers at a known distance from another block modulo 4096.
// glibc copies a screen-sized block with rep movsb, which runs slower when the
// destination lies a few bytes above the source modulo 4096; two blocks from
// malloc fall wherever the allocator puts them, so a floor copy between them
// could be slow in one process and fast in the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A block of bytes whose address is distance bytes above other's, modulo
// 4096. Kept for the whole run.
inline uint8_t *placedbuffer(size_t bytes, const void *other, size_t distance) {
    size_t whole = (bytes + 4096 + 4095) / 4096 * 4096;
    auto *block = static_cast<uint8_t *>(aligned_alloc(4096, whole));
    if (!block) abort();
    return block + (reinterpret_cast<uintptr_t>(other) + distance) % 4096;
}
