// vectorrows_none.cpp -- a processor with no vector rows of its own: the
// browser's, whose code is WebAssembly. rows.cpp's rows serve.
#include "gfx/vectorrows.h"

vectorrows findvectorrows() { return {}; }
