// input_test.cpp -- key codes, the code queue, and scaninput driven by real
// SDL events on the dummy driver with a clock and a keyboard of the test's
// own; the signals that end the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "SDL.h"
#include "support/events.h"
#include "support/screen.h"

// ---- fixtures ----

static uint32_t now;
static uint32_t testclock() { return now; }

// The keys held as SDL's key state would tell. Pushing an event leaves SDL's
// own state alone, so press and release move the key here, as a real
// keyboard moves both; a test that loses an event on the way moves only this.
static bool held[SDLK_LAST];
static int testkeys(int sym) { return sym >= 0 && sym < SDLK_LAST && held[sym]; }

static void press(SDLKey sym, int mod = 0) {
    held[sym] = true;
    pushkey(SDL_KEYDOWN, sym, mod);
}
static void release(SDLKey sym, int mod = 0) {
    held[sym] = false;
    pushkey(SDL_KEYUP, sym, mod);
}

static std::vector<int> drain() { return queuedcodes(); }

static std::string show(const std::vector<int> &v) {
    std::string s;
    for (int x : v) s += std::to_string(x) + " ";
    return s;
}

// Every key of the table, so a test can let go of whatever is still held.
static const SDLKey tablekeys[] = {
    SDLK_0, SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9, SDLK_a, SDLK_b,
    SDLK_c, SDLK_d, SDLK_e, SDLK_f, SDLK_g, SDLK_h, SDLK_i, SDLK_j, SDLK_k, SDLK_l, SDLK_m, SDLK_n,
    SDLK_o, SDLK_p, SDLK_q, SDLK_r, SDLK_s, SDLK_t, SDLK_u, SDLK_v, SDLK_w, SDLK_x, SDLK_y, SDLK_z,
    SDLK_MINUS, SDLK_EQUALS, SDLK_LEFTBRACKET, SDLK_RIGHTBRACKET, SDLK_SEMICOLON, SDLK_QUOTE,
    SDLK_BACKSLASH, SDLK_SLASH, SDLK_PERIOD, SDLK_COMMA, SDLK_BACKQUOTE, SDLK_BACKSPACE, SDLK_TAB,
    SDLK_DELETE, SDLK_RETURN, SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_F6, SDLK_F7, SDLK_F8,
    SDLK_F9, SDLK_F10, SDLK_ESCAPE, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_PAGEUP,
    SDLK_PAGEDOWN, SDLK_SPACE, SDLK_HOME, SDLK_END, SDLK_LALT, SDLK_RALT, SDLK_LCTRL, SDLK_RCTRL,
    SDLK_LSHIFT, SDLK_RSHIFT};

static int basecode(SDLKey sym) {
    int codes[2];
    mapkey(sym, 0, codes);
    return codes[1];
}

// Leaves the input layer as at start-up: no SDL event pending, no key held,
// the repeat idle, the queue empty, no quit seen, the test clock in charge.
static void resetinput() {
    inputclock = testclock;
    inputkeys = testkeys;
    now = 1000;
    for (SDLKey sym : tablekeys) {
        // A key is held once at most, so one release must do; a few more
        // rounds show a fault as a failure rather than a hang.
        for (int round = 0; round < 40 && checkdown(basecode(sym)); round++) markkey(sym, 0, 0);
        if (checkdown(basecode(sym))) ADD_FAILURE() << "key " << basecode(sym) << " cannot be released";
    }
    release(SDLK_KP0);  // any release ends the repeat
    scaninput();
    drain();
    memset(held, 0, sizeof held);
    exitflag = 0;
}

class Input : public testing::Test {
  protected:
    void SetUp() override {
        openscreen();
        resetinput();
    }
    void TearDown() override { resetinput(); }
};

// scaninput once a millisecond from from to to, both included, recording
// each value with the time at which it was queued; the clock stays at to.
struct timed {
    uint32_t at;
    int code;
    bool operator==(const timed &) const = default;
};

static std::vector<timed> run(uint32_t from, uint32_t to) {
    std::vector<timed> got;
    for (now = from; now <= to; now++) {
        scaninput();
        for (int v : drain()) got.push_back({now, v});
    }
    now = to;
    return got;
}

static std::string show(const std::vector<timed> &v) {
    std::string s;
    for (auto t : v) s += std::to_string(t.code) + "@" + std::to_string(t.at) + " ";
    return s;
}

// ---- key codes ----

TEST_F(Input, KeyCodes) {
    struct {
        const char *name;
        int sym, mod, code, base;
    } const cases[] = {
        {"a", SDLK_a, 0, 97, 97},
        {"1", SDLK_1, 0, 49, 49},
        {"Shift+1", SDLK_1, KMOD_LSHIFT, 33, 49},
        {"RShift+0", SDLK_0, KMOD_RSHIFT, 41, 48},
        {"Shift+A", SDLK_a, KMOD_LSHIFT, 65, 97},
        {"RShift+Z", SDLK_z, KMOD_RSHIFT, 90, 122},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, 1, 97},
        {"RCtrl+A", SDLK_a, KMOD_RCTRL, 1, 97},
        {"Ctrl+Shift+A", SDLK_a, KMOD_LCTRL | KMOD_LSHIFT, 1, 97},
        {"Alt+A", SDLK_a, KMOD_LALT, 609, 97},
        {"RAlt+A", SDLK_a, KMOD_RALT, 609, 97},
        {"Alt+Shift+A", SDLK_a, KMOD_LALT | KMOD_LSHIFT, 577, 97},
        {"Ctrl+Alt+A", SDLK_a, KMOD_LCTRL | KMOD_LALT, 1, 97},
        {"Enter", SDLK_RETURN, 0, 13, 13},
        {"Shift+Enter", SDLK_RETURN, KMOD_LSHIFT, 13, 13},
        {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, 13, 13},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 525, 13},
        {"F1", SDLK_F1, 0, 384, 384},
        {"F2", SDLK_F2, 0, 385, 385},
        {"F10", SDLK_F10, 0, 393, 393},
        {"Shift+F1", SDLK_F1, KMOD_LSHIFT, 384, 384},
        {"Ctrl+F1", SDLK_F1, KMOD_LCTRL, 0, 384},
        {"Escape", SDLK_ESCAPE, 0, 27, 27},
        {"Left", SDLK_LEFT, 0, 400, 400},
        {"Right", SDLK_RIGHT, 0, 401, 401},
        {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, 16, 400},
        {"Alt+Left", SDLK_LEFT, KMOD_LALT, 912, 400},
        {"PageUp", SDLK_PAGEUP, 0, 404, 404},
        {"Shift+PageUp", SDLK_PAGEUP, KMOD_LSHIFT, 468, 404},
        {"Shift+PageDown", SDLK_PAGEDOWN, KMOD_RSHIFT, 469, 405},
        {"Shift+End", SDLK_END, KMOD_LSHIFT, 407, 407},
        {"Shift+`", SDLK_BACKQUOTE, KMOD_LSHIFT, 126, 96},
        {"Shift+'", SDLK_QUOTE, KMOD_LSHIFT, 34, 39},
        {"Delete", SDLK_DELETE, 0, 127, 127},
        {"Space", SDLK_SPACE, KMOD_LSHIFT, 32, 32},
        // Caps Lock, Num Lock, Meta and Mode change nothing.
        {"CapsLock a", SDLK_a, KMOD_CAPS, 97, 97},
        {"NumLock a", SDLK_a, KMOD_NUM, 97, 97},
        {"Meta+a", SDLK_a, KMOD_LMETA | KMOD_RMETA, 97, 97},
        {"Mode+a", SDLK_a, KMOD_MODE, 97, 97},
        // Keys outside the table.
        {"keypad 0", SDLK_KP0, 0, -1, -1},
        {"keypad Enter", SDLK_KP_ENTER, 0, -1, -1},
        {"Insert", SDLK_INSERT, 0, -1, -1},
        {"F11", SDLK_F11, 0, -1, -1},
        {"Caps Lock", SDLK_CAPSLOCK, 0, -1, -1},
        {"Left Meta", SDLK_LMETA, 0, -1, -1},
        {"Left Super", SDLK_LSUPER, KMOD_LSHIFT, -1, -1},
        {"Pause", SDLK_PAUSE, 0, -1, -1},
        {"symbol 0", 0, 0, -1, -1},
        {"end marker", 0xFFFFFF, 0, -1, -1},
        {"negative", -1, 0, -1, -1},
    };
    for (auto c : cases) {
        int codes[2] = {-7, -7};
        mapkey(c.sym, c.mod, codes);
        EXPECT_EQ(codes[0], c.code) << c.name;
        EXPECT_EQ(codes[1], c.base) << c.name;
    }
}

// A modifier key pressed or released on its own. Classic SDL 1.2 reports the
// mask without the key's own bit, sdl12-compat with it; both must give the
// key's own code, whichever library the game runs on.
TEST_F(Input, LoneModifiers) {
    struct {
        const char *name;
        SDLKey sym;
        int mod, code;
    } const cases[] = {
        {"Left Shift, no bit", SDLK_LSHIFT, 0, 412},
        {"Left Shift, own bit", SDLK_LSHIFT, KMOD_LSHIFT, 412},
        {"Right Shift, own bit", SDLK_RSHIFT, KMOD_RSHIFT, 413},
        {"Left Ctrl, own bit", SDLK_LCTRL, KMOD_LCTRL, 410},
        {"Right Ctrl, no bit", SDLK_RCTRL, 0, 411},
        {"Right Ctrl, own bit", SDLK_RCTRL, KMOD_RCTRL, 411},  // 411 & 31 would be 27, Escape
        {"Left Alt, no bit", SDLK_LALT, 0, 408},
        {"Left Alt, own bit", SDLK_LALT, KMOD_LALT, 408},
        {"Right Alt, own bit", SDLK_RALT, KMOD_RALT, 409},
        // The other modifiers still count.
        {"Left Ctrl with Right Ctrl held", SDLK_LCTRL, KMOD_RCTRL, 410 & 31},
        {"Left Ctrl with Right Ctrl held, own bit", SDLK_LCTRL, KMOD_LCTRL | KMOD_RCTRL, 410 & 31},
        {"Left Shift with Left Alt held", SDLK_LSHIFT, KMOD_LSHIFT | KMOD_LALT, 412 | 512},
        {"Right Alt with Left Alt held", SDLK_RALT, KMOD_LALT | KMOD_RALT, 409 | 512},
    };
    for (auto c : cases) {
        int codes[2];
        mapkey(c.sym, c.mod, codes);
        EXPECT_EQ(codes[0], c.code) << c.name;
        press(c.sym, c.mod);
        scaninput();
        EXPECT_EQ(show(drain()), std::to_string(c.code) + " ") << c.name << " pressed";
        EXPECT_EQ(checkdown(basecode(c.sym)), 1) << c.name;
        release(c.sym, c.mod);
        scaninput();
        EXPECT_EQ(checkdown(basecode(c.sym)), 0) << c.name << " released";
        EXPECT_EQ(show(drain()), "") << c.name << " released";
    }
}

// ---- the code queue ----

TEST_F(Input, EmptyQueue) {
    int take = codetake, put = codeput;
    EXPECT_EQ(nextcode(), -1);
    EXPECT_EQ(nextcode(), -1);
    EXPECT_EQ(codetake, take);
    EXPECT_EQ(codeput, put);
}

// Counted from what comes out, not from the ring's size: of a hundred
// values queued at once the first 63 are kept and the rest dropped, and a
// value taken out makes room for one more.
TEST_F(Input, SixtyThreeValuesFillTheQueue) {
    for (int i = 0; i < 100; i++) addcode(100 + i);
    EXPECT_EQ(nextcode(), 100);
    addcode(200);  // room for one again
    addcode(201);  // full again: dropped
    std::vector<int> want;
    for (int i = 1; i < 63; i++) want.push_back(100 + i);
    want.push_back(200);
    EXPECT_EQ(show(drain()), show(want));
    EXPECT_EQ(codetake, codeput);
}

TEST_F(Input, IndexesWrap) {
    while (codeput != QUEUESIZE - 2) {
        addcode(0);
        nextcode();
    }
    ASSERT_EQ(codetake, QUEUESIZE - 2);
    addcode(7);
    addcode(8);
    EXPECT_EQ(codeput, 0);
    addcode(9);
    EXPECT_EQ(codeput, 1);
    EXPECT_EQ(nextcode(), 7);
    EXPECT_EQ(nextcode(), 8);
    EXPECT_EQ(codetake, 0);
    EXPECT_EQ(nextcode(), 9);
    EXPECT_EQ(codetake, 1);
    EXPECT_EQ(nextcode(), -1);
}

// A mouse record goes in whole or not at all; a key code needs one slot.
TEST_F(Input, MouseRecordNeedsThreeSlots) {
    struct {
        int queued;
        bool mousekept, keykept;
    } const cases[] = {{0, true, true},
                       {QUEUESIZE - 5, true, true},
                       {QUEUESIZE - 4, true, false},
                       {QUEUESIZE - 3, false, true},
                       {QUEUESIZE - 2, false, true},
                       {QUEUESIZE - 1, false, false}};
    for (auto c : cases) {
        for (int i = 0; i < c.queued; i++) addcode(i);
        pushbutton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200);
        press(SDLK_a);
        scaninput();
        std::vector<int> want;
        for (int i = 0; i < c.queued; i++) want.push_back(i);
        if (c.mousekept) want.insert(want.end(), {1024, 300, 200});
        if (c.keykept) want.push_back(97);
        EXPECT_EQ(show(drain()), show(want)) << c.queued << " queued";
        resetinput();
    }
}

// A press that finds the queue full is lost, but the key still counts as
// held and still repeats.
TEST_F(Input, PressIntoAFullQueue) {
    for (int i = 0; i < QUEUESIZE - 1; i++) addcode(i);
    press(SDLK_a);
    scaninput();
    EXPECT_EQ(checkdown(97), 1);
    std::vector<int> got = drain();
    ASSERT_EQ(got.size(), static_cast<size_t>(QUEUESIZE - 1));
    EXPECT_EQ(got.back(), QUEUESIZE - 2);
    EXPECT_EQ(show(run(1001, 1251)), "97@1251 ");
}

// ---- scaninput and the repeat ----

TEST_F(Input, HeldKeyRepeats) {
    press(SDLK_a);
    std::vector<timed> got = run(1000, 1400);
    std::vector<timed> want = {{1000, 97}, {1251, 97}, {1284, 97}, {1317, 97}, {1350, 97}, {1383, 97}};
    EXPECT_EQ(show(got), show(want));
}

TEST_F(Input, HeldLeftShiftRepeats) {
    for (int mod : {0, static_cast<int>(KMOD_LSHIFT)}) {
        press(SDLK_LSHIFT, mod);
        std::vector<timed> got = run(1000, 1300);
        std::vector<timed> want = {{1000, 412}, {1251, 412}, {1284, 412}};
        EXPECT_EQ(show(got), show(want)) << "mod " << mod;
        resetinput();
    }
}

TEST_F(Input, MouseRecordsBetweenRepeats) {
    press(SDLK_a);
    std::vector<timed> got = run(1000, 1099);
    pushmotion(10, 20);
    std::vector<timed> more = run(1100, 1259);
    got.insert(got.end(), more.begin(), more.end());
    pushmotion(30, 40);
    pushbutton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
    more = run(1260, 1290);
    got.insert(got.end(), more.begin(), more.end());
    std::vector<timed> want = {{1000, 97}, {1100, 1030}, {1100, 10}, {1100, 20}, {1251, 97},
                               {1260, 1030}, {1260, 30}, {1260, 40}, {1260, 1024}, {1260, 30},
                               {1260, 40}, {1284, 97}};
    EXPECT_EQ(show(got), show(want));
}

TEST_F(Input, SecondKeyTakesOverTheRepeat) {
    press(SDLK_a);
    run(1000, 1099);
    press(SDLK_b);
    std::vector<timed> got = run(1100, 1400);
    // a's repeat was due at 1251; b's press starts a fresh first delay.
    std::vector<timed> want = {{1100, 98}, {1351, 98}, {1384, 98}};
    EXPECT_EQ(show(got), show(want));
}

TEST_F(Input, ReleasingAnyKeyStopsTheRepeat) {
    press(SDLK_a);
    run(1000, 1099);
    press(SDLK_b);
    run(1100, 1199);
    release(SDLK_b);
    EXPECT_EQ(show(run(1200, 1700)), "");
    EXPECT_EQ(checkdown(97), 1);
    EXPECT_EQ(checkdown(98), 0);
    release(SDLK_a);
    scaninput();
    EXPECT_EQ(checkdown(97), 0);
    EXPECT_EQ(show(drain()), "");
}

TEST_F(Input, KeysOutsideTheTable) {
    // A press outside the table neither queues nor rearms the repeat...
    press(SDLK_a);
    run(1000, 1099);
    press(SDLK_KP0);
    EXPECT_EQ(show(run(1100, 1260)), "97@1251 ");
    // ...but its release ends the repeat.
    release(SDLK_KP0);
    EXPECT_EQ(show(run(1261, 1500)), "");
    EXPECT_EQ(checkdown(97), 1);
}

TEST_F(Input, HeldListHoldsBaseCodes) {
    press(SDLK_a, KMOD_LSHIFT);
    scaninput();
    EXPECT_EQ(show(drain()), "65 ");
    EXPECT_EQ(checkdown(97), 1);
    EXPECT_EQ(checkdown(65), 0);
    release(SDLK_a, 0);
    scaninput();
    EXPECT_EQ(checkdown(97), 0);

    press(SDLK_a, 0);
    release(SDLK_a, KMOD_LSHIFT);
    scaninput();
    EXPECT_EQ(checkdown(97), 0);
    EXPECT_EQ(show(drain()), "97 ");
}

TEST_F(Input, KeyPressedTwiceIsHeldOnce) {
    press(SDLK_a);
    press(SDLK_a, KMOD_LCTRL);
    scaninput();
    EXPECT_EQ(show(drain()), "97 1 ");
    release(SDLK_a);
    scaninput();
    EXPECT_EQ(checkdown(97), 0);
}

TEST_F(Input, FullHeldList) {
    const SDLKey first32[] = {SDLK_0, SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7,
                              SDLK_8, SDLK_9, SDLK_a, SDLK_b, SDLK_c, SDLK_d, SDLK_e, SDLK_f,
                              SDLK_g, SDLK_h, SDLK_i, SDLK_j, SDLK_k, SDLK_l, SDLK_m, SDLK_n,
                              SDLK_o, SDLK_p, SDLK_q, SDLK_r, SDLK_s, SDLK_t, SDLK_u, SDLK_v};
    for (SDLKey sym : first32) press(sym);
    scaninput();
    EXPECT_EQ(drain().size(), 32u);
    for (SDLKey sym : first32) EXPECT_EQ(checkdown(basecode(sym)), 1) << "key " << basecode(sym);

    press(SDLK_w);
    std::vector<timed> got = run(1000, 1260);
    EXPECT_EQ(show(got), "119@1000 119@1251 ");
    EXPECT_EQ(checkdown(119), 0);

    // Letting one go makes room for the next.
    release(SDLK_0);
    press(SDLK_x);
    scaninput();
    EXPECT_EQ(checkdown(48), 0);
    EXPECT_EQ(checkdown(120), 1);
    EXPECT_EQ(checkdown(basecode(SDLK_v)), 1);
}

TEST_F(Input, OneRepeatPerCallAfterAStall) {
    press(SDLK_a);
    scaninput();
    EXPECT_EQ(show(drain()), "97 ");
    now = 2000;
    // Due at 1251, 1284, ... 1977: twenty-three repeats, one a call.
    for (int call = 0; call < 23; call++) {
        scaninput();
        EXPECT_EQ(show(drain()), "97 ") << "call " << call;
    }
    scaninput();
    EXPECT_EQ(show(drain()), "") << "caught up";
    now = 2010;
    scaninput();
    EXPECT_EQ(show(drain()), "97 ") << "the next due at 2009";
}

// A release that SDL's full queue dropped: SDL's key state says the key is
// up, and the repeat stops as if the release had come. Only the repeating
// key counts, and the held-key list still waits for the release itself.
TEST_F(Input, RepeatEndsWhenSDLNoLongerHoldsTheKey) {
    struct {
        const char *name;
        SDLKey repeating, lost;  // the key that repeats, the key whose release is lost
        uint32_t lostat;
        std::vector<timed> want;
    } const cases[] = {
        {"lost before the first repeat", SDLK_RETURN, SDLK_RETURN, 1100, {}},
        {"lost after two repeats", SDLK_RETURN, SDLK_RETURN, 1290, {{1251, 13}, {1284, 13}}},
        {"lost just before a repeat is due", SDLK_a, SDLK_a, 1251, {}},
        {"another key lost", SDLK_a, SDLK_LSHIFT, 1100, {{1251, 97}, {1284, 97}, {1317, 97}}},
    };
    for (const auto &c : cases) {
        if (c.lost != c.repeating) press(c.lost);
        press(c.repeating);
        run(1000, 1000);
        std::vector<timed> got = run(1001, c.lostat - 1);
        held[c.lost] = false;
        std::vector<timed> after = run(c.lostat, 1330);
        got.insert(got.end(), after.begin(), after.end());
        EXPECT_EQ(show(got), show(c.want)) << c.name;
        EXPECT_EQ(checkdown(basecode(c.lost)), 1) << c.name << ": no release event came";
        // A new press repeats again.
        press(c.lost);
        EXPECT_EQ(show(run(2000, 2251)), show(std::vector<timed>{{2000, basecode(c.lost)}, {2251, basecode(c.lost)}}))
            << c.name;
        resetinput();
    }
}

// The millisecond clock is 32 bits and wraps after 49.7 days, through the
// sign bit of an int after 24.8. A key held across either repeats on time.
TEST_F(Input, RepeatAcrossTheClockWrap) {
    const uint32_t starts[] = {0x7fffff00, 0x7fffffff - 250, 0x7fffffff, 0xffffff00, 0xffffffff - 250, 0xffffffff};
    for (uint32_t start : starts) {
        now = start;
        press(SDLK_a);
        std::vector<uint32_t> got;  // milliseconds after the press
        for (uint32_t t = 0; t <= 400; t++) {
            now = start + t;
            scaninput();
            for (int v : drain()) {
                EXPECT_EQ(v, 97);
                got.push_back(t);
            }
        }
        EXPECT_EQ(got, (std::vector<uint32_t>{0, 251, 284, 317, 350, 383})) << "pressed at " << start;
        resetinput();
    }
}

TEST_F(Input, QuitIsSeenAndLaterEventsDrained) {
    press(SDLK_a);
    pushevent(SDL_QUIT);
    pushbutton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6);
    press(SDLK_b);
    scaninput();
    EXPECT_EQ(exitflag, 1);
    EXPECT_EQ(show(drain()), "97 1024 5 6 98 ");
    SDL_Event e;
    EXPECT_EQ(SDL_PollEvent(&e), 0);
    scaninput();
    EXPECT_EQ(exitflag, 1);  // never cleared by scaninput
}

// A game that is ending queues no more repeats of a held key, however long
// the last pass takes: its drain must come to an end.
TEST_F(Input, NoRepeatOnceTheGameIsEnding) {
    struct {
        const char *name;
        bool quitevent;  // the window closed; otherwise the loop set exitflag (Escape)
    } const cases[] = {{"window closed", true}, {"Escape", false}};
    for (auto c : cases) {
        press(SDLK_F1);
        EXPECT_EQ(show(run(1000, 1300)), "384@1000 384@1251 384@1284 ") << c.name;
        if (c.quitevent)
            pushevent(SDL_QUIT);
        else
            exitflag = 1;
        EXPECT_EQ(show(run(1301, 2000)), "") << c.name;
        EXPECT_EQ(exitflag, 1) << c.name;
        resetinput();
    }
}

TEST_F(Input, MouseButtonsAndWheel) {
    struct {
        const char *name;
        int button;
    } const cases[] = {{"left", SDL_BUTTON_LEFT}, {"middle", SDL_BUTTON_MIDDLE}, {"right", SDL_BUTTON_RIGHT},
                       {"wheel up", SDL_BUTTON_WHEELUP}, {"wheel down", SDL_BUTTON_WHEELDOWN}};
    for (auto c : cases) {
        pushbutton(SDL_MOUSEBUTTONDOWN, c.button, 100, 200);
        pushbutton(SDL_MOUSEBUTTONUP, c.button, 100, 200);
        scaninput();
        EXPECT_EQ(show(drain()), "1024 100 200 1027 100 200 ") << c.name;
    }
    pushmotion(639, 399);
    pushmotion(0, 0);
    scaninput();
    EXPECT_EQ(show(drain()), "1030 639 399 1030 0 0 ");
}

// A mouse record does not take over the repeat.
TEST_F(Input, MouseRecordKeepsTheRepeatCode) {
    press(SDLK_F1);
    run(1000, 1000);
    pushbutton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2);
    pushbutton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 2);
    EXPECT_EQ(show(run(1001, 1251)), "1024@1001 1@1001 2@1001 1027@1001 1@1001 2@1001 384@1251 ");
}

TEST_F(Input, OtherEventsAreIgnored) {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = 1;
    e.active.state = SDL_APPINPUTFOCUS;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    pushevent(SDL_VIDEOEXPOSE);
    press(SDLK_z);
    scaninput();
    EXPECT_EQ(show(drain()), "122 ");
    EXPECT_EQ(exitflag, 0);
}

// ---- signals that end the game ----

// SIGTERM, SIGINT and SIGHUP end the game as Escape does, however full SDL's
// queue is: SDL's own handlers turned them into a quit event that a full queue
// dropped, and SIGHUP ended the game without shutting SDL down. Each signal
// is raised in a child of its own, since a handled signal stays handled.
TEST_F(Input, EndSignalsSetExitflagThroughAFullQueue) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int sig : signals) {
        EXPECT_EXIT(
            {
                SDL_Event e{};
                e.type = SDL_MOUSEMOTION;
                e.motion.type = SDL_MOUSEMOTION;
                while (SDL_PushEvent(&e) == 0) {
                }
                raise(sig);
                scaninput();
                // Nothing more was taken from SDL: the drain of a pass ends.
                int left = SDL_PollEvent(&e);
                _exit(exitflag == 1 && nextcode() == -1 && left ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << strsignal(sig);
        // A second request, however soon, is the same request: the game
        // still ends as asked, not by the signal.
        EXPECT_EXIT(
            {
                raise(sig);
                raise(sig);
                scaninput();
                _exit(exitflag == 1 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << strsignal(sig);
        // Ignored when the game started (nohup, a shell's background job),
        // the signal stays ignored.
        struct sigaction old, after;
        sigaction(sig, nullptr, &old);
        signal(sig, SIG_IGN);
        catchendsignals();
        sigaction(sig, nullptr, &after);
        EXPECT_EQ(after.sa_handler, SIG_IGN) << strsignal(sig) << " ignored from the start";
        sigaction(sig, &old, nullptr);
    }
}

// Asked to end while SDL holds the game's thread (sdl12-compat inside SDL 2's
// event pump through a storm), the game still ends with status 0, half a
// second later, without waiting for the next pass; requests that keep coming
// do not put that off.
TEST_F(Input, EndSignalEndsAGameHeldUpInSDL) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct {
        const char *name;
        bool again;  // the request is sent again every 100 ms
    } const cases[] = {{"one request", false}, {"a request every 100 ms", true}};
    for (auto c : cases) {
        EXPECT_EXIT(
            {
                raise(SIGTERM);
                for (int i = 0; i < 50; i++) {  // no pass comes
                    usleep(100000);
                    if (c.again) raise(SIGTERM);
                }
                _exit(1);
            },
            testing::ExitedWithCode(0), "")
            << c.name;
    }
}
