// placement.cpp -- the fit arithmetic and the window's placement of the
// game's screen: the picture's size and corner, its column and row weights,
// the spans each game pixel shows on, its runs of whole columns and the
// blended columns. Sizes in, tables out; it keeps no state of its own.
#include "gfx/placement.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/gfx.h"

// Both ways round, the other side rounded to the nearest pixel: so the
// window fill opens holds its picture with no bar at all.
static void fit(int gamew, int gameh, int areaw, int areah, int *w, int *h) {
    areaw = std::max(areaw, gamew);
    areah = std::max(areah, gameh);
    long long pw = (2LL * areah * gamew + gameh) / (2LL * gameh);
    if (pw <= areaw) {
        *w = static_cast<int>(pw);
        *h = areah;
    } else {
        long long ph = (2LL * areaw * gameh + gamew) / (2LL * gamew);
        *w = areaw;
        *h = static_cast<int>(std::min<long long>(ph, areah));
    }
}

int fitscale(int areaw, int areah) { return std::clamp(std::min(areaw / vxsize, areah / vysize), 1, MAXSCALE); }

void fitpicture(int areaw, int areah, int *w, int *h) { fit(vxsize, vysize, areaw, areah, w, h); }

static void spans(const blockweight *table, int n, span *of) {
    for (int j = n - 1; j >= 0; j--) {
        of[table[j].from].first = j;
        if (table[j].w != BLOCKONE) of[table[j].from + 1].first = j;
    }
    for (int j = 0; j < n; j++) {
        of[table[j].from].last = j;
        if (table[j].w != BLOCKONE) of[table[j].from + 1].last = j;
    }
}

template <typename T>
static T *table(int n) {
    return static_cast<T *>(malloc(sizeof(T) * static_cast<size_t>(n)));
}

void unplace(placement *p) {
    free(p->columns);
    free(p->rows);
    free(p->columnspan);
    free(p->rowspan);
    free(p->runat);
    free(p->runlen);
    free(p->blendedcolumns);
    free(p->blendedfrom);
    free(p->blendbyteweights);
    *p = {};
}

void place(placement *p, int gamew, int gameh, int windoww, int windowh, bool fill) {
    unplace(p);
    p->gamew = gamew;
    p->gameh = gameh;
    if (fill) {
        fit(gamew, gameh, windoww, windowh, &p->w, &p->h);
        p->scale = p->w == gamew * (p->w / gamew) && p->h == gameh * (p->w / gamew) ? p->w / gamew : 0;
    } else {
        p->scale = std::max(1, std::min(windoww / gamew, windowh / gameh));
        p->w = gamew * p->scale;
        p->h = gameh * p->scale;
    }
    p->x = std::max(0, (windoww - p->w) / 2);
    p->y = std::max(0, (windowh - p->h) / 2);
    p->columns = table<blockweight>(p->w);
    p->rows = table<blockweight>(p->h);
    p->columnspan = table<span>(gamew);
    p->rowspan = table<span>(gameh);
    p->runat = table<int>(gamew);
    p->runlen = table<int>(gamew);
    // At most one blended column between two game columns.
    p->blendedcolumns = table<int>(gamew);
    p->blendedfrom = table<int>(gamew);
    p->blendbyteweights = table<uint16_t>(4 * gamew);
    if (!p->columns || !p->rows || !p->columnspan || !p->rowspan || !p->runat || !p->runlen || !p->blendedcolumns ||
        !p->blendedfrom || !p->blendbyteweights)
        nomem(6);
    blockweights(gamew, p->w, p->columns);
    blockweights(gameh, p->h, p->rows);
    spans(p->columns, p->w, p->columnspan);
    spans(p->rows, p->h, p->rowspan);
    for (int j = 0; j < p->w; j++) {
        if (p->columns[j].w == BLOCKONE) continue;
        for (int k = 0; k < 4; k++) p->blendbyteweights[4 * p->nblended + k] = p->columns[j].w;
        p->blendedfrom[p->nblended] = p->columns[j].from;
        p->blendedcolumns[p->nblended++] = j;
    }
    int longest = 0;
    for (int i = 0, j = 0; i < gamew; i++) {
        while (j < p->w && (p->columns[j].from < i || p->columns[j].w != BLOCKONE)) j++;
        p->runat[i] = j;
        while (j < p->w && p->columns[j].from == i && p->columns[j].w == BLOCKONE) j++;
        p->runlen[i] = j - p->runat[i];
        longest = std::max(longest, p->runlen[i]);
    }
    p->runstore = longest <= 2 ? 2 : longest <= 4 ? 4 : longest <= 8 ? 8 : 0;
    while (p->nwidestores < gamew && p->runat[p->nwidestores] + p->runstore <= p->w) p->nwidestores++;
}

bool gamepixel(const placement &p, int *x, int *y) {
    long long wx = *x - p.x, wy = *y - p.y;
    if (wx < 0 || wy < 0 || wx >= p.w || wy >= p.h) return false;
    *x = static_cast<int>((2 * wx + 1) * p.gamew / (2LL * p.w));
    *y = static_cast<int>((2 * wy + 1) * p.gameh / (2LL * p.h));
    return true;
}
