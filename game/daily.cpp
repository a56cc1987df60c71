// daily.cpp -- the calendar of the daily deal: dates as yyyymmdd, the
// number of the day's deal, and today's local date.
#include <ctime>

#include "game/game.h"

static bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

static int monthdays(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

int validdate(int date) {
    int y = date / 10000, m = date / 100 % 100, d = date % 100;
    return y >= FIRSTYEAR && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= monthdays(y, m);
}

// Leap years from year 1 to year y, both included.
static long leapsto(long y) { return y / 4 - y / 100 + y / 400; }

long dayof(int date) {
    int y = date / 10000, m = date / 100 % 100, d = date % 100;
    long days = 365L * (y - FIRSTYEAR) + leapsto(y - 1) - leapsto(FIRSTYEAR - 1);
    for (int k = 1; k < m; k++) days += monthdays(y, k);
    return days + d - 1;
}

int dateafter(int date) {
    int y = date / 10000, m = date / 100 % 100, d = date % 100;
    if (d < monthdays(y, m)) return date + 1;
    if (m < 12) return y * 10000 + (m + 1) * 100 + 1;
    return (y + 1) * 10000 + 101;
}

// 387420489 (3 to the 18th) is prime to 10^9, so no two of the first
// 10^9 days share a deal, and days side by side give deals far apart.
long dailydeal(int date) { return static_cast<long>(dayof(date) * 387420489LL % 1000000000LL); }

int today() {
    time_t now = time(nullptr);
    const tm *t = localtime(&now);
    if (!t) return 0;
    int date = (t->tm_year + 1900) * 10000 + (t->tm_mon + 1) * 100 + t->tm_mday;
    return validdate(date) ? date : 0;
}
