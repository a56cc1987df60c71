// events.cpp -- SDL events for the input tests.
#include "support/events.h"

#include <gtest/gtest.h>

#include "SDL.h"
#include "gfx/gfx.h"

// Each builder zeroes an SDL_Event, fills in the members its type uses and hands it to push, which
// fails the running test without stopping it when SDL refuses the event. queuedcodes works on
// another queue, the game's own, and empties it through nextcode.
static void push(SDL_Event &e) { EXPECT_EQ(SDL_PushEvent(&e), 0) << "SDL's event queue is full"; }

void pushkey(int type, int sym, int mod) {
    SDL_Event e{};
    e.type = e.key.type = static_cast<Uint8>(type);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    push(e);
}

void pushbutton(int type, int button, int x, int y) {
    SDL_Event e{};
    e.type = e.button.type = static_cast<Uint8>(type);
    e.button.button = static_cast<Uint8>(button);
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    // Window positions are unsigned 16-bit here, so a negative x wraps: -1 arrives as 65535.
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    push(e);
}

void pushmotion(int x, int y) {
    SDL_Event e{};
    e.type = e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    push(e);
}

void pushresize(int w, int h) {
    SDL_Event e{};
    e.type = e.resize.type = SDL_VIDEORESIZE;
    e.resize.w = w;
    e.resize.h = h;
    push(e);
}

void pushevent(int type) {
    SDL_Event e{};
    e.type = static_cast<Uint8>(type);
    push(e);
}

std::vector<int> queuedcodes() {
    std::vector<int> codes;
    // Only a negative value ends the loop; a code of 0 is kept.
    for (int c; (c = nextcode()) >= 0;) codes.push_back(c);
    return codes;
}
