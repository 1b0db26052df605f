#pragma once
#include <functional>

struct SDL_Window;

namespace kit {

// Xlib answers a lost connection to the X server by calling exit() from the
// thread that noticed it, while the program's other threads run on; and
// neither Xlib nor SDL can go on once the connection is lost (SDL reads the
// answers it no longer gets). While a watch is installed, the loss of any
// connection ends the process from where it was noticed, without returning
// into either: `endNow` runs there (what must be finished, nothing that
// needs the display) and its status is the process's.
class DisplayLossWatch {
public:
    // Installed before SDL opens its connections.
    explicit DisplayLossWatch(std::function<int()> endNow);
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

    // The window's connection, to wait on, or -1 when it is not on an X display.
    static int connectionOf(SDL_Window* window);
    // Takes the window off the display without waiting for the server's
    // answer, which SDL's own destroy waits for (for ever when the display
    // has gone meanwhile); the process's end closes the connection.
    static void closeWindow(SDL_Window* window);
};

}  // namespace kit
