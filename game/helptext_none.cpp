// helptext_none.cpp -- what --help prints where a player has no command
// line: the page starts the game itself with the options it chooses, and
// tells the keys beside the board (web/index.html), so the desktop's text,
// 1.6 KB of the page's download, stays out of the page's code.
#include "game/game.h"

const char *const helptext = "Pagoda on a web page: the page chooses the options and tells the keys.\n";
