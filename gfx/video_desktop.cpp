// video_desktop.cpp -- the window on a desktop's own SDL 1.2, on X or on
// Windows: sized from the desktop SDL reports, given the game's icon, the
// key and modifier state SDL keeps, and the main loop's pause.
#include <algorithm>

#include "SDL.h"
#include "gfx/gfx.h"
#include "gfx/platform.h"

// The depth a window on the own screen asks for: the display's own where
// it holds 32-bit pixels. A 16-bit window there cost SDL a conversion of
// every pixel at every update, 3 to 5 ns each, which at scale 4 put 25 ms
// between a click and the picture that answers it.
static int owndepth() {
    if (windowdepth) return windowdepth;
    const SDL_VideoInfo *display = SDL_GetVideoInfo();
    return display && display->vfmt && display->vfmt->BitsPerPixel >= 24 ? 32 : 16;
}

void delay(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }
void workdue(int) {}

windowplan settlewindow(int asked) {
    windowplan plan{};
    // Before the first video mode SDL reports the desktop's own size; later
    // it reports the window's. 0 where SDL cannot tell (no window system).
    const SDL_VideoInfo *desktop = SDL_GetVideoInfo();
    plan.deskw = desktop ? desktop->current_w : 0;
    plan.deskh = desktop ? desktop->current_h : 0;
    plan.fill = asked == SCALEFILL;
    bool fit = asked == SCALEAUTO;
    const int areaw = plan.deskw * DESKTOPSHARE / 100, areah = plan.deskh * DESKTOPSHARE / 100;
    plan.scale = fit ? fitscale(areaw, areah) : asked;
    if (!plan.fill)
        plan.scale = std::clamp(plan.scale, 1, MAXSCALE);
    else
        fitpicture(areaw, areah, &plan.openw, &plan.openh);
    // The game at its own size is the plain window it always was; any other
    // choice is the own screen, which can follow the window to any size.
    plan.ownscreen = plan.fill || plan.scale > 1 || fit;
    plan.resizable = plan.ownscreen;
    plan.changesonly = true;
    if (plan.ownscreen) plan.depth = owndepth();
    seticon();
    return plan;
}

// The keys that asked for the change (Alt+Enter) may be let go while the
// window changes, and the release then never arrives: a modifier left
// counted as held would make Escape Alt+Escape, which ends nothing.
void releasemodifiers() { SDL_SetModState(KMOD_NONE); }

int sdlkeyheld(int sym) {
    int n;
    const Uint8 *state = SDL_GetKeyState(&n);
    return sym >= 0 && sym < n && state[sym];
}
