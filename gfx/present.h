// present.h -- what present.cpp gives display.cpp: the own screen placed
// in the window and brought to it.
#pragma once

// The picture placed anew in the window as it is now (opendisplay and every
// new mode on the own screen): the largest whole scale, or with fill any
// size, centred. changesonly: each present rebuilds and hands SDL only what
// changed since the last (the platform's choice). The next present is whole.
// nomem(6) without memory.
void placepicture(bool fill, bool changesonly);
// The own screen into the window, locked around it: whole after a new
// placing, presentwhole or a failed lock, else only where it changed.
void present();
void presentwhole();  // the next present brings the whole window
void closepresent();  // closedisplay's: the placing and what it holds freed
