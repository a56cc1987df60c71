// rows.h -- what rows.cpp gives the present: one row of the picture at a
// time, in a 16-bit or a 32-bit window's pixels.
#pragma once
#include <cstdint>

struct placement;

// The rows for the picture p places (present.cpp, at each placing, with p
// kept until the next or until freerows): the processor's vector rows asked
// for, and room for the rows' work. nomem(6) without memory.
void rowsfor(const placement *p);
void freerows();  // closedisplay's; nothing is placed after it

// One game row (p->gamew pixels) as the picture's row of p->w window pixels.
void widenrow(uint16_t *out, const uint16_t *in);
void widenrow(uint32_t *out, const uint16_t *in);
// Where two blocks of rows meet, the blended row: each window pixel of the
// picture's rows a and b weighed w out of BLOCKONE against b.
void blendrow(uint16_t *out, const uint16_t *a, const uint16_t *b, uint32_t w);
void blendrow(uint32_t *out, const uint32_t *a, const uint32_t *b, uint32_t w);
