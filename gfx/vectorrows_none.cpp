// vectorrows_none.cpp -- a processor with no vector rows of its own: the
// browser's, whose code is WebAssembly. display.cpp's rows serve.
#include "gfx/vectorrows.h"

vectorrows findvectorrows() { return {}; }
