// input.cpp -- SDL events turned into one queue of input codes: the key
// table, the modifier rules, the held-key list and the key repeat, and the
// end the platform asked for (platform.h) turned into exitflag.
#include "SDL.h"
#include "gfx/gfx.h"
#include "gfx/platform.h"

// {SDL key symbol, code, code with Shift}. A US keyboard's characters, the
// function keys at 384, the cursor block at 400 and the modifiers at 408.
static const int sdlinout[] = {
    SDLK_0, '0', ')',  SDLK_1, '1', '!',  SDLK_2, '2', '@',  SDLK_3, '3', '#',
    SDLK_4, '4', '$',  SDLK_5, '5', '%',  SDLK_6, '6', '^',  SDLK_7, '7', '&',
    SDLK_8, '8', '*',  SDLK_9, '9', '(',
    SDLK_a, 'a', 'A',  SDLK_b, 'b', 'B',  SDLK_c, 'c', 'C',  SDLK_d, 'd', 'D',
    SDLK_e, 'e', 'E',  SDLK_f, 'f', 'F',  SDLK_g, 'g', 'G',  SDLK_h, 'h', 'H',
    SDLK_i, 'i', 'I',  SDLK_j, 'j', 'J',  SDLK_k, 'k', 'K',  SDLK_l, 'l', 'L',
    SDLK_m, 'm', 'M',  SDLK_n, 'n', 'N',  SDLK_o, 'o', 'O',  SDLK_p, 'p', 'P',
    SDLK_q, 'q', 'Q',  SDLK_r, 'r', 'R',  SDLK_s, 's', 'S',  SDLK_t, 't', 'T',
    SDLK_u, 'u', 'U',  SDLK_v, 'v', 'V',  SDLK_w, 'w', 'W',  SDLK_x, 'x', 'X',
    SDLK_y, 'y', 'Y',  SDLK_z, 'z', 'Z',
    SDLK_MINUS, '-', '_',
    SDLK_EQUALS, '=', '+',
    SDLK_LEFTBRACKET, '[', '{',
    SDLK_RIGHTBRACKET, ']', '}',
    SDLK_SEMICOLON, ';', ':',
    SDLK_QUOTE, '\'', '"',
    SDLK_BACKSLASH, '\\', '|',
    SDLK_SLASH, '/', '?',
    SDLK_PERIOD, '.', '>',
    SDLK_COMMA, ',', '<',
    SDLK_BACKQUOTE, '`', '~',
    SDLK_BACKSPACE, 8, 8,
    SDLK_TAB, 9, 9,
    SDLK_DELETE, 127, 127,
    SDLK_RETURN, KEY_ENTER, KEY_ENTER,
    SDLK_F1, KEY_F1, KEY_F1,  SDLK_F2, KEY_F2, KEY_F2,  SDLK_F3, 386, 386,  SDLK_F4, 387, 387,
    SDLK_F5, 388, 388,  SDLK_F6, 389, 389,  SDLK_F7, 390, 390,  SDLK_F8, 391, 391,
    SDLK_F9, 392, 392,  SDLK_F10, 393, 393,
    SDLK_ESCAPE, KEY_ESCAPE, KEY_ESCAPE,
    SDLK_LEFT, KEY_LEFT, KEY_LEFT,
    SDLK_RIGHT, KEY_RIGHT, KEY_RIGHT,
    SDLK_UP, 402, 402,
    SDLK_DOWN, 403, 403,
    SDLK_PAGEUP, 404, 468,
    SDLK_PAGEDOWN, 405, 469,
    SDLK_SPACE, 32, 32,
    SDLK_HOME, 406, 406,
    SDLK_END, 407, 407,
    SDLK_LALT, 408, 408,
    SDLK_RALT, 409, 409,
    SDLK_LCTRL, 410, 410,
    SDLK_RCTRL, 411, 411,
    SDLK_LSHIFT, 412, 412,
    SDLK_RSHIFT, 413, 413,
    0xFFFFFF};  // end marker, where the next row's symbol would stand
static_assert(sizeof sdlinout / sizeof sdlinout[0] == 77 * 3 + 1, "77 rows and the end marker");

constexpr int MAXDOWN = 32;
constexpr int REPEATFIRST = 250;
constexpr int REPEATNEXT = 33;

uint8_t exitflag;
int codetake, codeput;
uint32_t (*inputclock)() = gticks;

int (*inputkeys)(int sym) = sdlkeyheld;

static int codelist[QUEUESIZE];
static int lastcode;
static int lastsym;  // the key whose code repeats
static uint8_t stilldown;
// A code was taken from the queue, or scaninput took an event or made a
// repeat: what it asks may be painted in the next pass (an undo is). The
// first pass counts as busy, so the first frame is painted.
static bool tookinput = true;
static uint32_t downtime;
static int downcodes[MAXDOWN];
static int numdown;

void addcode(int code) {
    int n = (codeput + 1) % QUEUESIZE;
    if (n == codetake) return;
    codelist[codeput] = code;
    codeput = n;
}

int nextcode() {
    if (codetake == codeput) return -1;
    int v = codelist[codetake];
    codetake = (codetake + 1) % QUEUESIZE;
    tookinput = true;
    return v;
}

static int queuefree() { return (codetake - codeput - 1 + QUEUESIZE) % QUEUESIZE; }

// A mouse record goes in whole or not at all, so the reader can always take
// the two coordinates that follow a mouse code.
static void addmouse(int code, int x, int y) {
    if (queuefree() < 3) return;
    addcode(code);
    addcode(x);
    addcode(y);
}

// Window positions come to the game as the game pixel they show; on the bars
// around an enlarged picture there is nothing of the game, so nothing is queued.
static void takeresize();

static void addwindowmouse(int code, int x, int y) {
    takeresize();
    if (windowtoscreen(&x, &y)) addmouse(code, x, y);
}

// Some SDL builds report a modifier key's own bit while it is pressed or
// released, others do not. Leaving that bit out makes a lone modifier give
// its own code everywhere: Right Ctrl alone must not read as Ctrl+K = Escape.
static int ownmodifier(int sym) {
    switch (sym) {
    case SDLK_LSHIFT: return KMOD_LSHIFT;
    case SDLK_RSHIFT: return KMOD_RSHIFT;
    case SDLK_LCTRL: return KMOD_LCTRL;
    case SDLK_RCTRL: return KMOD_RCTRL;
    case SDLK_LALT: return KMOD_LALT;
    case SDLK_RALT: return KMOD_RALT;
    default: return 0;
    }
}

void mapkey(int sym, int mod, int *codes) {
    const int *row = sdlinout;
    while (*row != 0xFFFFFF && *row != sym) row += 3;
    if (*row == 0xFFFFFF) {
        codes[0] = codes[1] = -1;
        return;
    }
    mod &= ~ownmodifier(sym);
    int code = (mod & (KMOD_LSHIFT | KMOD_RSHIFT)) ? row[2] : row[1];
    if (mod & (KMOD_LALT | KMOD_RALT)) code |= 512;
    if (mod & (KMOD_LCTRL | KMOD_RCTRL)) code &= 31;
    codes[0] = code;
    codes[1] = row[1];
}

void markkey(int sym, int mod, int down) {
    int codes[2];
    mapkey(sym, mod, codes);
    if (codes[1] < 0) return;
    if (down) {
        addcode(codes[0]);
        lastcode = codes[0];
        lastsym = sym;
        stilldown = 1;
        downtime = inputclock() + REPEATFIRST;
        if (checkdown(codes[1]) || numdown == MAXDOWN) return;
        downcodes[numdown++] = codes[1];
    } else {
        for (int i = 0; i < numdown; i++) {
            if (downcodes[i] == codes[1]) {
                downcodes[i] = downcodes[--numdown];
                break;
            }
        }
    }
}

int checkdown(int basecode) {
    for (int i = 0; i < numdown; i++)
        if (downcodes[i] == basecode) return 1;
    return 0;
}

// True once the clock has passed the due time. The clock is 32 bits of
// milliseconds and wraps after 49.7 days; the difference taken unsigned and
// read as signed stays right across the wrap.
static bool pastdue(uint32_t t, uint32_t due) { return static_cast<int32_t>(t - due) > 0; }

static bool windowkey(int sym, int mod) {
    return sym == SDLK_F11 || (sym == SDLK_RETURN && (mod & KMOD_ALT));
}

// A resize waits for the rest of its pass: of a burst only the last size
// counts. Each size taken sets the window's mode, and the window system
// answers each with a resize of its own; taken one by one, a burst left the
// window at an old size on SDL 1.2 on SDL 2 and set it to one old size after
// another for a minute and more. A click reads the picture as it is and
// fullscreen keeps the window's size to return to, so a waiting resize is
// taken before either.
static int resizew, resizeh;

static void takeresize() {
    if (resizew) windowresized(resizew, resizeh);
    resizew = resizeh = 0;
}

void scaninput() {
    SDL_Event event;
    // Shown again after the resizes of the pass: a window the system made
    // 32767 x 32767 and exposed at that size killed SDL 1.2 on SDL 2 inside
    // X when shown before the game set it back within bounds.
    bool exposed = false;
    // Once asked to end, nothing more is taken from SDL: under an input storm
    // its queue never runs dry, and the drain in progress must end for the
    // main loop to see exitflag.
    while (!endasked && SDL_PollEvent(&event)) {
        tookinput = true;
        switch (event.type) {
        case SDL_KEYDOWN:
            // F11 and Alt+Enter belong to a window that can go fullscreen;
            // on the game's plain window they stay what they always were.
            if (windowkey(event.key.keysym.sym, event.key.keysym.mod)) {
                takeresize();
                if (togglefullscreen()) break;
            }
            markkey(event.key.keysym.sym, event.key.keysym.mod, 1);
            break;
        case SDL_KEYUP:
            markkey(event.key.keysym.sym, event.key.keysym.mod, 0);
            // Any release ends the repeat, even of a key outside the table.
            stilldown = 0;
            break;
        case SDL_MOUSEMOTION:
            addwindowmouse(MOUSE_MOVED, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            addwindowmouse(MOUSE_PRESSED, event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            addwindowmouse(MOUSE_RELEASED, event.button.x, event.button.y);
            break;
        case SDL_VIDEORESIZE:
            resizew = event.resize.w;
            resizeh = event.resize.h;
            break;
        case SDL_VIDEOEXPOSE:
            exposed = true;
            break;
        case SDL_QUIT:
            exitflag = 1;
            break;
        default:
            break;
        }
    }
    if (endasked) exitflag = 1;
    // A game that is ending queues no more repeats. Held, a key whose action
    // takes longer than the repeat's period (F1 over a very large tile set)
    // comes due again before each action is over, so its repeats alone
    // would keep the drain going, and the end waiting, until it is let go.
    if (exitflag) return;
    takeresize();
    followwindow();
    if (exposed) windowexposed();
    // A full SDL queue drops events, a key's release among them, but SDL's
    // key state stays right: a repeating key that SDL no longer holds has
    // been let go, and its repeat ends as if the release had come. Otherwise
    // a lost release of Enter would deal a new game every 33 ms.
    if (stilldown && !inputkeys(lastsym)) stilldown = 0;
    // At most one repeat a call; each is due 33 ms after the previous due
    // time, so a stalled loop catches up one repeat per call.
    if (stilldown && pastdue(inputclock(), downtime)) {
        downtime += REPEATNEXT;
        addcode(lastcode);
        tookinput = true;
    }
}

bool inputsettled() {
    bool settled = !tookinput && !stilldown && codetake == codeput;
    tookinput = false;
    return settled;
}
