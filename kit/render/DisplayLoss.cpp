#include "kit/render/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <utility>

namespace kit {

namespace {

std::atomic<Display*> g_watched{nullptr};
std::atomic<bool> g_lost{false};
std::function<void(const char*)> g_beforeEnd;
XIOErrorHandler g_previous = nullptr;

extern "C" void onConnectionLost(Display*, void*) { g_lost = true; }

extern "C" int onIOError(Display* display) {
    if (display && display == g_watched.load()) {
        // onConnectionLost follows; returning from both leaves the connection broken, not the process.
        g_lost = true;
        return 0;
    }
    // Xlib would call exit() once this returns.
    if (g_beforeEnd) g_beforeEnd("the display went away");
    ::_exit(1);
}

}  // namespace

DisplayLossWatch::DisplayLossWatch(std::function<void(const char* why)> beforeEnd) {
    g_beforeEnd = std::move(beforeEnd);
    g_lost = false;
    g_previous = XSetIOErrorHandler(onIOError);
}

DisplayLossWatch::~DisplayLossWatch() {
    XSetIOErrorHandler(g_previous);
    g_watched = nullptr;
    g_beforeEnd = nullptr;
}

int DisplayLossWatch::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    Display* display = info.info.x11.display;
    g_watched = display;
    XSetIOErrorExitHandler(display, onConnectionLost, nullptr);
    return ConnectionNumber(display);
}

bool DisplayLossWatch::lost() const { return g_lost.load(); }

}  // namespace kit
