/*
 * Installs an Xlib I/O error handler that, once a connection to the X server is lost, ends the
 * process with the status of a stored callback instead of returning into Xlib or SDL; the static
 * members reach the X display and window behind an SDL window.
 */
#include "kit/render/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <utility>

namespace kit {

namespace {

std::function<int()> g_endNow;
XIOErrorHandler g_previous = nullptr;
std::atomic<bool> g_ending{false};

// A second loss noticed while endNow runs, or no callback set, exits with 1 at once; _exit runs no
// atexit handlers or destructors, which could touch the display again.
extern "C" int onConnectionLost(Display*) {
    // Noticed again from inside the end, which must not need the display: nothing more can be done.
    if (g_ending.exchange(true) || !g_endNow) ::_exit(1);
    ::_exit(g_endNow());
}

bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

DisplayLossWatch::DisplayLossWatch(std::function<int()> endNow) {
    g_endNow = std::move(endNow);
    // The previous handler is kept so the destructor can put it back.
    g_previous = XSetIOErrorHandler(onConnectionLost);
}

DisplayLossWatch::~DisplayLossWatch() {
    XSetIOErrorHandler(g_previous);
    g_endNow = nullptr;
}

int DisplayLossWatch::connectionOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    return x11Info(window, info) ? ConnectionNumber(info.info.x11.display) : -1;
}

void DisplayLossWatch::closeWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return;
    XDestroyWindow(info.info.x11.display, info.info.x11.window);
    XFlush(info.info.x11.display);
}

}  // namespace kit
