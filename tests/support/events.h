// events.h -- SDL events made as the window system sends them and pushed
// onto SDL's queue, for the tests of scaninput; and the codes it queued.
// Each push fails the running test when SDL's queue is full.
#pragma once
#include <vector>

// SDL_KEYDOWN or SDL_KEYUP of the key sym with the modifiers mod.
void pushkey(int type, int sym, int mod);
// SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP of the button at window position (x, y).
void pushbutton(int type, int button, int x, int y);
void pushmotion(int x, int y);
void pushresize(int w, int h);  // the window system made the window w x h
void pushevent(int type);       // an event that carries nothing but its type: SDL_QUIT, SDL_VIDEOEXPOSE

// Every value in the game's code queue, oldest first, taken out of it.
std::vector<int> queuedcodes();
