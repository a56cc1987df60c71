// windowsystem_none.cpp -- a window system the game does not ask: Windows,
// and the browser's canvas, which has the size the page gave it. SDL's own
// reports are all there is, and nothing is held.
#include "gfx/platform.h"

bool windowsystemsize(int *, int *) { return false; }
bool windowsystemmanaged() { return false; }
void holdwindowsystem() {}
void releasewindowsystem() {}
