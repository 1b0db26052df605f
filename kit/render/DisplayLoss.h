#pragma once
#include <functional>
#include <string>

struct SDL_Window;

namespace kit {

// Xlib answers a lost connection to the X server by calling exit() from the
// thread that noticed it, while the program's other threads run on. While a
// watch is installed, the loss of the window's connection is only noted
// (lost()), so the run ends through its own quit; Xlib marks the connection
// broken and every later call on it returns at once. A connection the
// watch cannot take that way (one SDL opens for itself) ends the process
// at once instead, from the thread that noticed, after `beforeEnd`.
class DisplayLossWatch {
public:
    // Installed before SDL opens its connections.
    explicit DisplayLossWatch(std::function<void(const char* why)> beforeEnd);
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

    // Takes the window's connection under the watch: its descriptor, to wait
    // on, or -1 when the window is not on an X display.
    int watch(SDL_Window* window);
    bool lost() const;
};

}  // namespace kit
