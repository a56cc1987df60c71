// options_test.cpp -- the command line and PAGODA_SCALE read into a scale or
// a request: every accepted form, the precedence, and each mistake refused
// with a one-line reason.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"

namespace {

// Null stands for a variable that is not in the environment. That is a different case from "":
// with no arguments UNSET gives scale 1, while an empty PAGODA_SCALE is refused.
constexpr const char *UNSET = nullptr;

// What one call of readoptions left behind: its return value, the scale it stored and its message,
// copied out of the local buffer so that it outlives the call.
struct outcome {
    int result;
    int scale;
    std::string why;
};

// Puts a program name in front, as argv[0], so {"--scale", "2"} is read with a count of 3. The
// list is taken by value, so the insertion leaves the caller's case as it was for show. Options
// other than the scale land in globals, which a test must compare before the next run.
outcome run(std::vector<const char *> args, const char *env) {
    args.insert(args.begin(), "pagoda");
    // A scale of -99 means never written: the tables expect it back wherever readoptions must not
    // store one.
    outcome o{-1, -99, ""};
    // The longest reason in the tables, the one for '2027-01-04x', has 74 characters and fits with
    // its zero; a text of 80 or more would come back cut and fail the comparison.
    char why[80];
    // The fill holds no zero, so an empty reason after an accepted line proves that readoptions
    // wrote it. The copy into o.why also relies on that zero.
    memset(why, 'x', sizeof why);
    o.result = readoptions(static_cast<int>(args.size()), args.data(), env, &o.scale, why, sizeof why);
    o.why = why;
    return o;
}

// Labels a failure with its input. The brackets keep an empty argument or a leading space visible,
// as in [] or [ 2], and a null env is printed as unset because a std::string cannot be built from
// it.
std::string show(const std::vector<const char *> &args, const char *env) {
    std::string s = "args:";
    for (const char *a : args) s += std::string(" [") + a + "]";
    return s + " PAGODA_SCALE=" + (env ? std::string("[") + env + "]" : "unset");
}

TEST(Options, Accepted) {
    struct {
        std::vector<const char *> args;
        const char *env;
        // For help and version the scale expected is -99 even after "--scale 2": a value already
        // read is not handed out unless the result is OPT_PLAY.
        int result, scale;
    } const cases[] = {
        {{}, UNSET, OPT_PLAY, 1},
        {{"--scale", "1"}, UNSET, OPT_PLAY, 1},
        {{"--scale", "2"}, UNSET, OPT_PLAY, 2},
        {{"--scale", "8"}, UNSET, OPT_PLAY, 8},
        {{"--scale=3"}, UNSET, OPT_PLAY, 3},
        {{"--scale", "auto"}, UNSET, OPT_PLAY, SCALEAUTO},
        {{"--scale=auto"}, UNSET, OPT_PLAY, SCALEAUTO},
        {{"--scale", "fill"}, UNSET, OPT_PLAY, SCALEFILL},
        {{"--scale=fill"}, UNSET, OPT_PLAY, SCALEFILL},
        {{}, "fill", OPT_PLAY, SCALEFILL},
        {{"--scale", "2"}, "fill", OPT_PLAY, 2},
        {{"--scale", "2", "--scale", "5"}, UNSET, OPT_PLAY, 5},  // the last one counts
        {{}, "4", OPT_PLAY, 4},
        {{}, "auto", OPT_PLAY, SCALEAUTO},
        {{"--scale", "3"}, "auto", OPT_PLAY, 3},  // the command line wins
        {{"--scale", "auto"}, "7", OPT_PLAY, SCALEAUTO},
        {{"--scale", "2"}, "9", OPT_PLAY, 2},     // and a bad value it overrides is not looked at
        {{"--help"}, UNSET, OPT_HELP, -99},
        {{"--version"}, UNSET, OPT_VERSION, -99},
        {{"--scale", "2", "--help", "--bogus"}, UNSET, OPT_HELP, -99},  // help ends the reading
        {{"--version", "--help"}, UNSET, OPT_VERSION, -99},
        {{"--help"}, "0", OPT_HELP, -99},  // help is there even when the environment is wrong
    };
    for (const auto &c : cases) {
        outcome o = run(c.args, c.env);
        EXPECT_EQ(o.result, c.result) << show(c.args, c.env) << ": " << o.why;
        EXPECT_EQ(o.scale, c.scale) << show(c.args, c.env);
        EXPECT_EQ(o.why, "") << show(c.args, c.env);
    }
}

// Values must match as a whole, so "02", "2x" and "AUTO" fail although a number parser or a
// caseless compare would take them. Arguments are read from the left and the first mistake ends
// the reading: "--bogus --help" is refused, while the accepted table has --help before --bogus.
TEST(Options, Refused) {
    struct {
        std::vector<const char *> args;
        const char *env;
        // Compared as the full text, so a change of wording in readoptions has to be made here
        // too.
        const char *why;
    } const cases[] = {
        {{"--scale", "0"}, UNSET, "--scale takes 1 to 8, auto or fill, not '0'"},
        {{"--scale", "9"}, UNSET, "--scale takes 1 to 8, auto or fill, not '9'"},
        {{"--scale", "x"}, UNSET, "--scale takes 1 to 8, auto or fill, not 'x'"},
        {{"--scale", ""}, UNSET, "--scale takes 1 to 8, auto or fill, not ''"},
        {{"--scale", "02"}, UNSET, "--scale takes 1 to 8, auto or fill, not '02'"},
        {{"--scale", "2x"}, UNSET, "--scale takes 1 to 8, auto or fill, not '2x'"},
        {{"--scale", "-1"}, UNSET, "--scale takes 1 to 8, auto or fill, not '-1'"},
        {{"--scale", "AUTO"}, UNSET, "--scale takes 1 to 8, auto or fill, not 'AUTO'"},
        {{"--scale", "fill2"}, UNSET, "--scale takes 1 to 8, auto or fill, not 'fill2'"},
        {{"--scale="}, UNSET, "--scale takes 1 to 8, auto or fill, not ''"},
        {{"--scale"}, UNSET, "--scale needs a value, 1 to 8, auto or fill"},
        {{"--scale", "2", "--scale"}, UNSET, "--scale needs a value, 1 to 8, auto or fill"},
        {{"-h"}, UNSET, "unknown argument '-h'"},
        {{"--bogus", "--help"}, UNSET, "unknown argument '--bogus'"},
        {{"2"}, UNSET, "unknown argument '2'"},
        {{""}, UNSET, "unknown argument ''"},
        {{"--scale", "2", "extra"}, UNSET, "unknown argument 'extra'"},
        {{"two\nlines"}, UNSET, "unknown argument 'two?lines'"},  // one line, whatever was typed
        {{}, "0", "PAGODA_SCALE takes 1 to 8, auto or fill, not '0'"},
        {{}, "9", "PAGODA_SCALE takes 1 to 8, auto or fill, not '9'"},
        {{}, "x", "PAGODA_SCALE takes 1 to 8, auto or fill, not 'x'"},
        {{}, "", "PAGODA_SCALE takes 1 to 8, auto or fill, not ''"},
        {{}, " 2", "PAGODA_SCALE takes 1 to 8, auto or fill, not ' 2'"},
    };
    for (const auto &c : cases) {
        outcome o = run(c.args, c.env);
        EXPECT_EQ(o.result, OPT_USAGE) << show(c.args, c.env);
        EXPECT_EQ(o.scale, -99) << show(c.args, c.env) << ": the scale is left alone";
        EXPECT_EQ(o.why, c.why) << show(c.args, c.env);
    }
}

// --keep, --keyboard, --daily and --records, and how the daily deal and --deal meet.
TEST(Options, KeepingAndTheDailyDeal) {
    struct {
        std::vector<const char *> args;
        // The date is year, month and day as one number, 2027-01-04 being 20270104, and 0 when no
        // daily deal is asked for.
        int result, keep, keyboard, date;
        // No deal chosen is -1, since 0 is a real deal: the one 2000-01-01 gives.
        long deal;
        const char *why;
    } const cases[] = {
        {{}, OPT_PLAY, 0, 0, 0, -1, ""},
        {{"--keep"}, OPT_PLAY, 1, 0, 0, -1, ""},
        {{"--keyboard"}, OPT_PLAY, 0, 1, 0, -1, ""},
        {{"--keyboard", "--keep", "--aids"}, OPT_PLAY, 1, 1, 0, -1, ""},
        {{"--keep", "--deal", "12"}, OPT_PLAY, 1, 0, 0, 12, ""},
        {{"--daily=2027-01-04"}, OPT_PLAY, 0, 0, 20270104, 903123985, ""},
        {{"--daily=2000-01-01", "--keep"}, OPT_PLAY, 1, 0, 20000101, 0, ""},
        {{"--daily=2024-02-29"}, OPT_PLAY, 0, 0, 20240229, dailydeal(20240229), ""},
        {{"--daily"}, OPT_PLAY, 0, 0, today(), dailydeal(today()), ""},
        {{"--records"}, OPT_RECORDS, 0, 0, 0, -1, ""},
        {{"--daily=2027-02-29"}, OPT_USAGE, 0, 0, 0, -1,
         "--daily= takes a date from 2000-01-01 on, as 2027-01-04, not '2027-02-29'"},
        {{"--daily=1999-12-31"}, OPT_USAGE, 0, 0, 0, -1,
         "--daily= takes a date from 2000-01-01 on, as 2027-01-04, not '1999-12-31'"},
        {{"--daily=2027-1-4"}, OPT_USAGE, 0, 0, 0, -1,
         "--daily= takes a date from 2000-01-01 on, as 2027-01-04, not '2027-1-4'"},
        {{"--daily=2027-01-04x"}, OPT_USAGE, 0, 0, 0, -1,
         "--daily= takes a date from 2000-01-01 on, as 2027-01-04, not '2027-01-04x'"},
        {{"--daily", "--deal", "5"}, OPT_USAGE, 0, 0, 0, -1, "--deal and --daily each choose the deal: give one"},
        {{"--deal", "5", "--daily=2027-01-04"}, OPT_USAGE, 0, 0, 0, -1, "--deal and --daily each choose the deal: give one"},
        {{"--daily", "2027-01-04"}, OPT_USAGE, 0, 0, 0, -1, "unknown argument '2027-01-04'"},
    };
    // The cases share the globals and run in order, so they also check that each call starts from
    // the defaults: "--keyboard" comes right after "--keep" and expects keep to be 0 again.
    for (const auto &c : cases) {
        outcome o = run(c.args, UNSET);
        EXPECT_EQ(o.result, c.result) << show(c.args, UNSET) << ": " << o.why;
        EXPECT_EQ(o.why, c.why) << show(c.args, UNSET);
        // After a refusal the globals are not compared, so the numbers in those rows carry no
        // meaning.
        if (c.result == OPT_USAGE) continue;
        EXPECT_EQ(keepon, c.keep) << show(c.args, UNSET);
        EXPECT_EQ(keyboardon, c.keyboard) << show(c.args, UNSET);
        EXPECT_EQ(dailydate, c.date) << show(c.args, UNSET);
        EXPECT_EQ(dealnumber, c.deal) << show(c.args, UNSET);
    }
}

// A long argument is cut to the buffer, never written past it (the suite's
// AddressSanitizer watches the bytes beyond).
TEST(Options, LongArgumentFitsTheBuffer) {
    std::string longarg(500, 'a');
    // Smaller than the buffer in run, and handed over directly so that the size passed is exactly
    // that of this array.
    char why[40];
    int scale = -99;
    const char *args[] = {"pagoda", longarg.c_str()};
    EXPECT_EQ(readoptions(2, args, nullptr, &scale, why, sizeof why), OPT_USAGE);
    // A length of 39 means the reason fills the buffer up to its closing zero: 18 characters of
    // "unknown argument '" leave room for 21 of the 500 letters.
    EXPECT_EQ(strlen(why), sizeof why - 1);
}

}  // namespace
