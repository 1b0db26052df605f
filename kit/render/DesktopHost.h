#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/QuitWatch.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Geometry.h"

union SDL_Event;
struct SDL_Keysym;

namespace kit {

class Window;
class View;
class DisplayLossWatch;
class ScrollView;

// The desktop window (SDL2) showing a kit::Window, on the run loop's thread.
// Mouse press, move and release are one finger's touches; the wheel scrolls
// the scroll view under the pointer as a drag does (ScrollView::wheelBy);
// keys and text input (composition shown as marked text) go to the first
// responder through the key path: Enter is the return key, which presses the
// default button in front where the field gives it no meaning
// (kit/ui/ReturnKey.h), Escape the escape key (kit/ui/EscapeKey.h),
// ←/→/Home/End/Delete, the same with Shift (selecting) and Ctrl+A/C/X/V the
// editing commands; a click's count goes with its touch (a double click
// selects a word in a field). While it is open the general pasteboard mirrors the
// desktop's clipboard. It draws
// only when something changed on screen (View::displayGeneration) or an
// animation runs, and otherwise sleeps until the
// next event or run-loop deadline. Only this thread talks to the display.
// The window opens inside the display's usable area at the largest scale
// that fits it (or the one asked for, when that fits), may be resized (the phone's screen keeps its aspect, centred,
// letterboxed), and draws at the display's own pixel density, so text stays
// sharp on high-density screens.
// Once it opens, the quit signals (kit/foundation/QuitWatch.h) ask the run to
// end as the window's close button does; Options::quit says how the process
// is ended when the run does not take that up: held by the display (one that
// does not answer), or stuck in a frame that does not end. A display that
// goes away ends the process from where that is noticed, through
// Options::onDisplayLost.
class DesktopHost {
public:
    struct Options {
        double scale = 0;  // window units per point; 0: the largest that fits the display
        std::string title = "Marvolt";
        bool visible = true;  // false: a hidden window (tests)
        // F1 to F12 (1 to 12), for the demo's own shortcuts.
        std::function<void(int)> functionKey;
        // What the quit watch does with a quit signal the run has not taken
        // up: its takeOver runs while the run is held by the display, its
        // beforeForced (what must not be cut short, such as a file being
        // written, finishes there) before a run stuck elsewhere is ended.
        quitwatch::Settings quit = {.stuck = "the window did not take up the quit signal in time"};
        // Runs where the display's loss is noticed, on this thread, inside
        // the call that noticed it: the process ends with its status once it
        // returns (nothing can go on talking to that display). Nothing it
        // does may need the window.
        std::function<int()> onDisplayLost;
    };

    DesktopHost(std::shared_ptr<Window> window, RunLoop& loop, Options options);
    DesktopHost(std::shared_ptr<Window> window, RunLoop& loop) : DesktopHost(std::move(window), loop, Options{}) {}
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Initialises SDL video and creates the window of the window's size x
    // the scale. False (and error()) when there is no video device, or only
    // one that shows nothing (offscreen, dummy) and SDL_VIDEODRIVER did not
    // ask for it: a window no one sees would never be closed.
    bool open();
    // What open() would say of the video device, before anything is made:
    // "" when a window can be shown. May wait for the display's answer.
    static std::string videoProblem();
    const std::string& error() const { return error_; }
    // Set by open() when the scale asked for would put the window beyond the
    // screen and a smaller one was taken instead; empty otherwise.
    const std::string& fitNote() const { return fitNote_; }
    bool isOpen() const { return sdlWindow_ != nullptr && !closed_; }
    // The quit signal that came, or 0: before or while the window was open, until it closed.
    static int quitSignal();

    // Until the window is closed or stop() is called. Returns 0.
    int run();
    // One turn: waits at most `maxWaitSeconds` for an event or the next
    // deadline, handles what arrived, runs due tasks, redraws if needed.
    // False once the window is closed.
    bool step(double maxWaitSeconds);
    void stop() { close(); }

    // Translates one SDL event (public for tests).
    void handleEvent(const SDL_Event& event);
    // Draws now, whatever changed.
    void redraw();
    bool needsRedraw() const;

    // Runs after each frame is shown (a test's probe of what is on screen).
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

    // How many frames were drawn (tests).
    std::uint64_t frameCount() const { return frames_; }
    // Window units per point now, and drawn pixels per point (that times the density).
    double scale() const;
    double pixelScale() const;
    // Where the phone's screen sits in the window, window units.
    Rect contentFrame() const;
    // The SDL window id, for synthetic events.
    std::uint32_t windowId() const;

    // Points the wheel scrolls per notch.
    static constexpr double kWheelStep = 40;

private:
    struct QuitWake;
    // The part of open() that talks to the display.
    bool openWindow();
    void close();
    // A quit signal ends the run; true once it is ended.
    bool endAsked();
    // Sleeps until an event, a quit signal or the time is up.
    bool waitForEvent(SDL_Event& e, double seconds);
    Point toPoint(int x, int y) const;
    // Reads the window's size and density again (after a resize or a move to another display).
    void updateGeometry();
    void wheel(Point p, double dx, double dy);
    bool commandKey(const SDL_Keysym& key);
    void updateTextInput();

    std::shared_ptr<Window> window_;
    RunLoop* loop_;
    Options options_;
    std::string error_;
    std::string fitNote_;
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    void* sdlWindow_ = nullptr;
    bool closed_ = false;
    // When the event queue was last seen empty, and when the events being
    // handled were made at the earliest: a press read after a frame was drawn
    // was made while it was drawn, not when it is read.
    double queueEmptyAt_ = 0;
    double eventsMadeAt_ = 0;
    bool mouseDown_ = false;
    bool composing_ = false;
    bool textInputOn_ = false;
    std::uint64_t drawnGeneration_ = ~0ull;
    std::uint64_t frames_ = 0;
    Point mouse_;
    std::weak_ptr<ScrollView> wheeled_;
    std::function<void()> frameObserver_;
    std::unique_ptr<QuitWake> quitWake_;
    std::unique_ptr<DisplayLossWatch> displayWatch_;
};

// Tells the desktop's user something before any window of the program is
// open (a start that cannot go on): a small message window with one button,
// which returns once it is closed. False when there is no desktop to show it on.
bool showDesktopMessage(const std::string& title, const std::string& text);
// Takes down the message window showDesktopMessage shows now, from any thread
// (a quit ending the process meanwhile); false when none is up.
bool closeDesktopMessage();

}  // namespace kit
