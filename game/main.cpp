// main.cpp -- the program: start-up, then main loop passes until the game ends.
#include "game/game.h"

int main() {
    startup();
    while (mainpass()) {
    }
    return 0;
}
