// options.cpp -- the command line and PAGODA_SCALE: the window scale the
// player asked for, or a request for the help or the version, and their texts.
#include <cstdio>
#include <cstring>

#include "game/game.h"

const char *const helptext =
    "Usage: pagoda [--scale N|auto|fill] [--aids] [--keep] [--deal N | --daily[=DATE]]\n"
    "              [--layout NAME|FILE] [--keyboard]\n"
    "       pagoda --records | --layouts | --help | --version\n"
    "\n"
    "A tile-matching solitaire: take the 144 tiles off the board two at a time\n"
    "by clicking pairs of free tiles with matching faces.\n"
    "\n"
    "Options:\n"
    "  --scale N     show the 640 x 400 board N times larger, N from 1 to 8;\n"
    "                above 1 the window can be resized and made fullscreen\n"
    "  --scale auto  the largest N whose window fits in 85 % of the desktop,\n"
    "                in a window that can be resized and made fullscreen\n"
    "  --scale fill  the board as large as the window allows, between whole\n"
    "                scales too, in a window as large as fits in 85 % of the\n"
    "                desktop, resized and made fullscreen the same way\n"
    "  --aids        a helping hand: H hints, Backspace goes back to the last\n"
    "                winnable position, S shuffles, and the prompt warns of a\n"
    "                dead end (PAGODA_AIDS=1 does the same)\n"
    "  --deal N      play deal number N, 0 to 999999999, the same deal on every\n"
    "                computer and in the browser; Enter then deals N + 1\n"
    "  --daily       play the daily deal, the same deal for everyone on the same\n"
    "                date (--daily=2027-01-04 plays that day's); Enter leaves it\n"
    "                for a fresh deal\n"
    "  --keep        keep the game between runs, with a number for every deal, and\n"
    "                keep records of play (PAGODA_KEEP=1 does the same); the\n"
    "                installed pagoda command keeps them\n"
    "  --keyboard    play without a mouse: Tab and Shift+Tab move an outline\n"
    "                through the free tiles row by row, Up and Down to the row\n"
    "                above or below, and Space takes the tile as a click does\n"
    "  --records     print the records of play kept with --keep and end\n"
    "  --layout NAME play a shipped layout instead of the pyramid (--layouts\n"
    "                lists them); a name is any case, spaces as '-'\n"
    "  --layout FILE play the layout in FILE: the game's own form, a KMahjongg\n"
    "                .layout file, or a GNOME Mahjongg map file, whose map NAME\n"
    "                FILE#NAME picks (by name or scorename; the first without)\n"
    "  --layouts     list the shipped layouts and end\n"
    "  --help        print this text and end\n"
    "  --version     print the name and version and end\n"
    "PAGODA_LAYOUT takes what --layout takes; --layout wins over it.\n"
    "The environment variable PAGODA_SCALE takes the same values; --scale wins\n"
    "over it. Without either the game itself uses scale 1; the installed pagoda\n"
    "command uses fill.\n"
    "\n"
    "Keys:\n"
    "  Left arrow    take the last pair back (undo)\n"
    "  Right arrow   remove the pair taken back again (redo)\n"
    "  Enter         deal a new game\n"
    "  F1            next tile set\n"
    "  F2            next background picture\n"
    "  F11, Alt+Enter  the whole screen and back (with --scale above 1, auto or fill)\n"
    "  Escape        end the game (so does closing the window)\n"
    "  H, Backspace, S  hint, back to winnable, shuffle (with --aids)\n"
    "\n"
    "Pictures are read from data/ under the working directory: tile sets\n"
    "data/tiles0.pcx, data/tiles1.pcx, ... (number 0 must load) and backgrounds\n"
    "data/bg0.pcx, data/bg1.pcx, ... The installed pagoda command starts the\n"
    "game in the folder that holds them.\n"
    "\n"
    "Exit status:\n"
    "  0   Escape, the window closed, or SIGTERM, SIGINT or SIGHUP\n"
    "  1   no memory, or SDL could not start\n"
    "  2   tile set 0 did not load, or --layouts found no layouts\n"
    "  5   the window could not be opened\n"
    "  3   --records found records it could not read\n"
    "  64  a usage error on the command line or in PAGODA_SCALE, or a layout\n"
    "      that cannot be played\n"
    "\n"
    "With --keep the game in hand and the records are kept in pagoda/ under\n"
    "$XDG_STATE_HOME, or ~/.local/state when it is not set (on Windows in\n"
    "%LOCALAPPDATA%\\Pagoda): the files game and records. A file the game cannot\n"
    "read is moved aside as game.bad or records.bad, and play goes on without it.\n"
    "The daily deal of a date is deal number 387420489 x D modulo 1000000000,\n"
    "D the days from 2000-01-01 to that date.\n";

const char *layoutarg;

constexpr int NOSCALE = -2;  // not a value --scale takes

// "1" to "8", "auto" or "fill"; nothing else, not even "02" or " 2", so that
// a typo is told rather than read as something the player did not mean.
static int readscale(const char *text) {
    static_assert(MAXSCALE <= 9, "a scale is one digit");
    if (strcmp(text, "auto") == 0) return SCALEAUTO;
    if (strcmp(text, "fill") == 0) return SCALEFILL;
    if (text[0] >= '1' && text[0] - '0' <= MAXSCALE && text[1] == '\0') return text[0] - '0';
    return NOSCALE;
}

// Digits only, at most nine, no sign and no leading zero: a deal number
// means one deal, whatever library reads it. -1 for anything else.
static long readdeal(const char *text) {
    size_t n = strlen(text);
    if (n == 0 || n > 9 || (n > 1 && text[0] == '0')) return -1;
    long value = 0;
    for (size_t k = 0; k < n; k++) {
        if (text[k] < '0' || text[k] > '9') return -1;
        value = value * 10 + (text[k] - '0');
    }
    return value;
}

// "YYYY-MM-DD", a real date from 2000 on: yyyymmdd, or 0 for anything else.
static int readdate(const char *text) {
    int date = 0;
    for (int k = 0; k < 10; k++) {
        bool dash = k == 4 || k == 7;
        if (dash ? text[k] != '-' : !(text[k] >= '0' && text[k] <= '9')) return 0;
        if (!dash) date = date * 10 + (text[k] - '0');
    }
    return text[10] == '\0' && validdate(date) ? date : 0;
}

// The complaint, kept to one printable line whatever the argument held.
static int complain(char *why, int whysize, const char *format, const char *value) {
    snprintf(why, static_cast<size_t>(whysize), format, value);
    for (char *c = why; *c; c++)
        if (*c < 32 || *c > 126) *c = '?';
    return OPT_USAGE;
}

int readoptions(int argc, const char *const *argv, const char *envscale, int *scale, char *why, int whysize) {
    why[0] = '\0';
    aidson = 0;
    keepon = 0;
    keyboardon = 0;
    dealnumber = -1;
    dailydate = 0;
    layoutarg = nullptr;
    int fromline = NOSCALE;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strcmp(arg, "--help") == 0) return OPT_HELP;
        if (strcmp(arg, "--version") == 0) return OPT_VERSION;
        if (strcmp(arg, "--records") == 0) return OPT_RECORDS;
        if (strcmp(arg, "--layouts") == 0) return OPT_LAYOUTS;
        if (strcmp(arg, "--layout") == 0 || strncmp(arg, "--layout=", 9) == 0) {
            layoutarg = arg[8] == '=' ? arg + 9 : nullptr;
            if (!layoutarg) {
                if (i + 1 == argc) return complain(why, whysize, "%s needs a layout's name or a file", arg);
                layoutarg = argv[++i];
            }
            if (!layoutarg[0]) return complain(why, whysize, "%s needs a layout's name or a file, not ''", arg);
            continue;
        }
        if (strcmp(arg, "--aids") == 0) {
            aidson = 1;
            continue;
        }
        if (strcmp(arg, "--keep") == 0) {
            keepon = 1;
            continue;
        }
        if (strcmp(arg, "--keyboard") == 0) {
            keyboardon = 1;
            continue;
        }
        if (strcmp(arg, "--daily") == 0 || strncmp(arg, "--daily=", 8) == 0) {
            dailydate = arg[7] == '=' ? readdate(arg + 8) : today();
            if (!dailydate && arg[7] == '=')
                return complain(why, whysize, "--daily= takes a date from 2000-01-01 on, as 2027-01-04, not '%s'", arg + 8);
            if (!dailydate) return complain(why, whysize, "%s: the system cannot tell today's date", arg);
            continue;
        }
        if (strcmp(arg, "--deal") == 0 || strncmp(arg, "--deal=", 7) == 0) {
            const char *number = arg[6] == '=' ? arg + 7 : nullptr;
            if (!number) {
                if (i + 1 == argc) return complain(why, whysize, "%s needs a number, 0 to 999999999", arg);
                number = argv[++i];
            }
            dealnumber = readdeal(number);
            if (dealnumber < 0) return complain(why, whysize, "--deal takes a number from 0 to 999999999, not '%s'", number);
            continue;
        }
        const char *value = nullptr;
        if (strcmp(arg, "--scale") == 0) {
            if (i + 1 == argc) return complain(why, whysize, "%s needs a value, 1 to 8, auto or fill", arg);
            value = argv[++i];
        } else if (strncmp(arg, "--scale=", 8) == 0) {
            value = arg + 8;
        } else {
            return complain(why, whysize, "unknown argument '%s'", arg);
        }
        fromline = readscale(value);
        if (fromline == NOSCALE) return complain(why, whysize, "--scale takes 1 to 8, auto or fill, not '%s'", value);
    }
    if (dailydate && dealnumber >= 0) return complain(why, whysize, "%s", "--deal and --daily each choose the deal: give one");
    if (dailydate) dealnumber = dailydeal(dailydate);
    if (fromline != NOSCALE) {
        *scale = fromline;
        return OPT_PLAY;
    }
    // Looked at only when the command line says nothing, since --scale wins.
    if (envscale) {
        int fromenv = readscale(envscale);
        if (fromenv == NOSCALE)
            return complain(why, whysize, "PAGODA_SCALE takes 1 to 8, auto or fill, not '%s'", envscale);
        *scale = fromenv;
        return OPT_PLAY;
    }
    *scale = 1;
    return OPT_PLAY;
}
