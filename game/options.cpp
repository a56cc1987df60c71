// options.cpp -- the command line and PAGODA_SCALE: the window scale the
// player asked for, or a request for the help (helptext.cpp) or the version.
#include <cstdio>
#include <cstring>

#include "game/game.h"

const char *layoutarg;

// Stands both for "no --scale seen" and for "value refused", so it must differ from 1 to 8,
// SCALEAUTO and SCALEFILL.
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
    // A lone "0" passes, "007" does not. Nine digits reach at most 999999999, which fits even a
    // 32-bit long, so the sum below cannot overflow.
    if (n == 0 || n > 9 || (n > 1 && text[0] == '0')) return -1;
    long value = 0;
    for (size_t k = 0; k < n; k++) {
        if (text[k] < '0' || text[k] > '9') return -1;
        // "42" goes 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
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
    // The format must hold exactly one %s. A long argument is cut so that the text and its NUL fit
    // in whysize.
    snprintf(why, static_cast<size_t>(whysize), format, value);
    // Bytes above 127 are caught whether char is signed (negative, so below 32) or unsigned (above
    // 126).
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
