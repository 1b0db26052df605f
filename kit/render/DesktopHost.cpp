#include "kit/render/DesktopHost.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/QuitWatch.h"
#include "kit/render/DisplayLoss.h"
#include "kit/render/Snapshot.h"
#include "kit/render/WindowFit.h"
#include "kit/ui/Animation.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit {

struct DesktopHost::Sdl {
    bool videoUp = false;
    SDL_Window* window = nullptr;
    std::vector<std::uint32_t> pixels;
    // The phone's screen: its drawing in pixels and where it goes in the window.
    int width = 0, height = 0;
    int left = 0, top = 0;
    Letterbox box;        // window units
    double density = 1;   // window surface pixels per window unit
    // Whether SDL_WaitEventTimeout really sleeps with this video driver; the
    // others (offscreen, dummy) poll every millisecond, so we sleep ourselves.
    bool realWait = false;
    // The X connection, which the run waits on itself (-1: not on X).
    int displayFd = -1;
};

namespace {

std::string scaleNote(double asked, const WindowFit& fit, Size usable) {
    char text[200];
    std::snprintf(text, sizeof text, "--scale %g does not fit the screen's %.0fx%.0f; the window opens at scale %g",
                  asked, usable.width, usable.height, fit.windowScale);
    return text;
}

// SDL's own drivers whose windows no one sees.
bool showsNothing(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

// The displays the environment names, as " (DISPLAY=:0, WAYLAND_DISPLAY=…)", or "".
std::string namedDisplays() {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        named += named.empty() ? " (" : ", ";
        named += std::string(name) + "=" + value;
    }
    return named.empty() ? named : named + ")";
}

// The driver SDL took, or why it is no window's: where no display answers, SDL
// falls back on one that shows nothing, which is taken only when SDL_VIDEODRIVER
// asks for it (tests, a recording). Video is initialised when it returns "".
std::string initVideo(std::string& driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = asked && *asked;
    const std::string named = namedDisplays();
    // Nothing named and nothing asked for (a console, a container): SDL is not
    // asked at all, as its Wayland probe writes a line of its own to the
    // terminal where XDG_RUNTIME_DIR is not set. A console's own screen is
    // then taken only when SDL_VIDEODRIVER names it (kmsdrm).
    if (named.empty() && !driverAsked) return "no video device: no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    // Frames are drawn in memory and copied: a GPU context would only slow the start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Quit signals are ours to watch (kit/foundation/QuitWatch.h), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video device: ") + SDL_GetError();
    driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!showsNothing(driver) || driverAsked) return {};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return "no video device: the display cannot be opened" + named;
}

// SDL's calls that may wait for the display's answer, where the quit watch may end the process for us.
void captureMouse(bool on) {
    const quitwatch::Held held;
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool pollEvent(SDL_Event& e) {
    const quitwatch::Held held;
    return SDL_PollEvent(&e) != 0;
}

}  // namespace

// --- quitting on a signal ------------------------------------------------------------

namespace {

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void put() const {
        const char c = 1;
        const ssize_t written = ::write(write, &c, 1);
        (void)written;
    }
    void drain() const {
        char buf[64];
        while (::read(read, buf, sizeof buf) > 0) {
        }
    }
};

}  // namespace

// The run sees a quit signal at its next turn; the quit watch
// (kit/foundation/QuitWatch.h) wakes it at once without touching the display:
// a pipe beside the display's connection, or the run loop's own wake.
struct DesktopHost::QuitWake {
    Pipe wake;
    explicit QuitWake(RunLoop& loop) {
        quitwatch::setWake([this, &loop] {
            wake.put();
            loop.postFromAnyThread([] {});
        });
    }
    ~QuitWake() { quitwatch::setWake({}); }
    QuitWake(const QuitWake&) = delete;
    QuitWake& operator=(const QuitWake&) = delete;
};

int DesktopHost::quitSignal() { return quitwatch::asked(); }

DesktopHost::DesktopHost(std::shared_ptr<Window> window, RunLoop& loop, Options options)
    : window_(std::move(window)), loop_(&loop), options_(std::move(options)), sdl_(std::make_unique<Sdl>()) {
    if (!(options_.scale > 0)) options_.scale = 0;
}

DesktopHost::~DesktopHost() {
    const bool watched = quitWake_ != nullptr;
    quitWake_.reset();
    if (sdl_->videoUp) Pasteboard::general().setMirror({});
    {
        const quitwatch::Held held;
        if (sdl_->displayFd >= 0) {
            // On X, SDL's teardown waits for answers that a display gone meanwhile
            // never gives: the window goes at once, the process's end closes the connections.
            DisplayLossWatch::closeWindow(sdl_->window);
        } else {
            if (textInputOn_) SDL_StopTextInput();
            if (sdl_->window) SDL_DestroyWindow(sdl_->window);
            if (sdl_->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    displayWatch_.reset();
    // The window is gone: whoever owns it does the rest of the end.
    if (watched) quitwatch::over();
}

bool DesktopHost::open() {
    if (sdl_->window) return true;
    if (!quitWake_) {
        quitwatch::install(options_.quit);
        quitWake_ = std::make_unique<QuitWake>(*loop_);
    }
    if (!displayWatch_) {
        displayWatch_ = std::make_unique<DisplayLossWatch>([this] {
            // The quit is taken up here, unless the quit watch already does the end.
            if (!quitwatch::takeUp()) quitwatch::awaitTheEnd();
            return options_.onDisplayLost ? options_.onDisplayLost() : 1;
        });
    }
    {
        // Each of these may wait for the display's answer.
        const quitwatch::Held held;
        if (!openWindow()) return false;
    }
    redraw();
    return true;
}

std::string DesktopHost::videoProblem() {
    const quitwatch::Held held;
    std::string driver;
    const std::string problem = initVideo(driver);
    if (problem.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return problem;
}

bool DesktopHost::openWindow() {
    std::string driver;
    error_ = initVideo(driver);
    if (!error_.empty()) return false;
    sdl_->videoUp = true;
    // The application's copies reach the desktop's clipboard, and pastes read it.
    Pasteboard::general().setMirror({.write =
                                         [](const std::string& text) {
                                             const quitwatch::Held held;
                                             SDL_SetClipboardText(text.c_str());
                                         },
                                     .read = []() -> std::optional<std::string> {
                                         const quitwatch::Held held;
                                         if (!SDL_HasClipboardText()) return std::nullopt;
                                         char* text = SDL_GetClipboardText();
                                         if (!text) return std::nullopt;
                                         std::string out = text;
                                         SDL_free(text);
                                         return out;
                                     }});
    const Size device = window_->bounds().size;
    double scale = options_.scale;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // The offscreen and dummy drivers have no screen to keep the window on.
    const bool onScreen = !showsNothing(driver);
    SDL_Rect usable{};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    if (known && (onScreen || !(scale > 0))) {
        // Never beyond the screen: a scale asked for that does not fit gives way, and says so.
        const WindowFit fit = fitAskedScale(device, {double(usable.w), double(usable.h)}, 1, scale);
        if (fit.shrunk) fitNote_ = scaleNote(scale, fit, {double(usable.w), double(usable.h)});
        scale = fit.windowScale;
    } else if (!(scale > 0)) {
        scale = 1;
    }
    const int w = static_cast<int>(std::lround(device.width * scale));
    const int h = static_cast<int>(std::lround(device.height * scale));
    if (known && onScreen) {
        x = usable.x + std::max(0, (usable.w - w) / 2);
        y = usable.y + std::max(0, (usable.h - h) / 2);
    }
    const Uint32 flags = (options_.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN) | SDL_WINDOW_ALLOW_HIGHDPI |
                         SDL_WINDOW_RESIZABLE;
    sdl_->window = SDL_CreateWindow(options_.title.c_str(), x, y, w, h, flags);
    if (!sdl_->window) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    sdlWindow_ = sdl_->window;
    SDL_SetWindowMinimumSize(sdl_->window, static_cast<int>(std::ceil(device.width * kMinWindowScale)),
                             static_cast<int>(std::ceil(device.height * kMinWindowScale)));
    updateGeometry();
    sdl_->realWait = driver == "x11" || driver == "wayland";
    sdl_->displayFd = DisplayLossWatch::connectionOf(sdl_->window);
    // Text input follows the first responder (updateTextInput).
    SDL_StopTextInput();
    textInputOn_ = false;
    return true;
}

void DesktopHost::close() { closed_ = true; }

bool DesktopHost::endAsked() {
    if (quitwatch::asked() != 0) close();
    return closed_;
}

std::uint32_t DesktopHost::windowId() const { return sdl_->window ? SDL_GetWindowID(sdl_->window) : 0; }

void DesktopHost::updateGeometry() {
    if (!sdl_->window) return;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(sdl_->window, &ww, &wh);
    SDL_GetWindowSizeInPixels(sdl_->window, &pw, &ph);
    if (ww <= 0 || wh <= 0) return;
    sdl_->density = pw > 0 ? double(pw) / ww : 1;
    const Size device = window_->bounds().size;
    sdl_->box = letterbox(device, {double(ww), double(wh)});
    const double px = sdl_->box.scale * sdl_->density;
    sdl_->width = std::max(1, static_cast<int>(std::lround(device.width * px)));
    sdl_->height = std::max(1, static_cast<int>(std::lround(device.height * px)));
    sdl_->left = static_cast<int>(std::lround(sdl_->box.origin.x * sdl_->density));
    sdl_->top = static_cast<int>(std::lround(sdl_->box.origin.y * sdl_->density));
    drawnGeneration_ = ~0ull;
}

double DesktopHost::scale() const { return sdl_->window ? sdl_->box.scale : options_.scale; }

double DesktopHost::pixelScale() const { return scale() * sdl_->density; }

Rect DesktopHost::contentFrame() const {
    const Size device = window_->bounds().size;
    return {sdl_->box.origin, {device.width * sdl_->box.scale, device.height * sdl_->box.scale}};
}

Point DesktopHost::toPoint(int x, int y) const {
    const Letterbox& b = sdl_->box;
    return {(x - b.origin.x) / b.scale, (y - b.origin.y) / b.scale};
}

bool DesktopHost::needsRedraw() const {
    return View::displayGeneration() != drawnGeneration_ || Animator::anyRunning();
}

void DesktopHost::redraw() {
    if (!sdl_->window) return;
    window_->layoutIfNeeded();
    drawnGeneration_ = View::displayGeneration();
    const int w = sdl_->width, h = sdl_->height;
    sdl_->pixels.assign(static_cast<std::size_t>(w) * h, 0xffffffffu);
    renderInto(*window_, pixelScale(), sdl_->pixels.data(), w, h, w * 4);
    {
        // Showing the frame waits for the display's answer.
        const quitwatch::Held held;
        SDL_Surface* target = SDL_GetWindowSurface(sdl_->window);
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(sdl_->pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (target && source) {
            // The bands beside or above the phone's screen when the window's aspect differs.
            if (w < target->w || h < target->h) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 32, 32, 32));
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_Rect at{sdl_->left, sdl_->top, w, h};
            SDL_BlitSurface(source, nullptr, target, &at);
            SDL_UpdateWindowSurface(sdl_->window);
        }
        if (source) SDL_FreeSurface(source);
    }
    ++frames_;
    if (frameObserver_) frameObserver_();
}

void DesktopHost::wheel(Point p, double dx, double dy) {
    // A notch away from the user shows what lies above.
    const Point delta{-dx * kWheelStep, -dy * kWheelStep};
    // The notches of one wheeling go on to the view they began on.
    if (auto sv = wheeled_.lock(); sv && sv->isWheeling()) {
        sv->wheelBy(delta);
        return;
    }
    auto hit = window_->hitTest(p);
    for (auto v = hit; v; v = v->superview()) {
        auto sv = std::dynamic_pointer_cast<ScrollView>(v);
        if (!sv || !sv->isScrollEnabled()) continue;
        // The scroll view a finger's drag that way would move, short content included.
        const bool vertical = dy != 0 && sv->canScrollVertically();
        const bool horizontal = dx != 0 && sv->canScrollHorizontally();
        if (!vertical && !horizontal) continue;
        wheeled_ = sv;
        sv->wheelBy({horizontal ? delta.x : 0, vertical ? delta.y : 0});
        return;
    }
}

// Keys that are not typing: the caret keys and the clipboard.
bool DesktopHost::commandKey(const SDL_Keysym& k) {
    const bool ctrl = (k.mod & KMOD_CTRL) != 0;
    if (ctrl) {
        switch (k.sym) {
        case SDLK_a: textinput::edit(EditCommand::SelectAll); return true;
        case SDLK_c: textinput::edit(EditCommand::Copy); return true;
        case SDLK_x: textinput::edit(EditCommand::Cut); return true;
        case SDLK_v: textinput::edit(EditCommand::Paste); return true;
        default: return false;
        }
    }
    // With shift the caret keys move the selection's end.
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    switch (k.sym) {
    case SDLK_LEFT: textinput::edit(shift ? EditCommand::SelectLeft : EditCommand::MoveLeft); return true;
    case SDLK_RIGHT: textinput::edit(shift ? EditCommand::SelectRight : EditCommand::MoveRight); return true;
    case SDLK_HOME: textinput::edit(shift ? EditCommand::SelectToStart : EditCommand::MoveToStart); return true;
    case SDLK_END: textinput::edit(shift ? EditCommand::SelectToEnd : EditCommand::MoveToEnd); return true;
    case SDLK_DELETE: textinput::edit(EditCommand::DeleteForward); return true;
    default: return false;
    }
}

void DesktopHost::updateTextInput() {
    // The field ended the composition itself (a click elsewhere committed
    // it): the input method starts afresh rather than go on with that word.
    if (composing_ && !(textinput::current() && textinput::current()->hasMarkedText())) {
        composing_ = false;
        if (textInputOn_) SDL_ClearComposition();
    }
    const bool wants = textinput::current() != nullptr;
    if (wants == textInputOn_) return;
    textInputOn_ = wants;
    // The input method's focus goes to the display.
    const quitwatch::Held held;
    if (wants) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
        composing_ = false;
    }
}

void DesktopHost::handleEvent(const SDL_Event& e) {
    Touch t;
    t.timestamp = loop_->now();
    // A press counts from when it was made, however late it is read here.
    std::optional<PressMoment> moment;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN) moment.emplace(eventsMadeAt_);
    switch (e.type) {
    case SDL_QUIT:
        close();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) close();
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) drawnGeneration_ = ~0ull;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                 e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
            updateGeometry();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        mouse_ = toPoint(e.button.x, e.button.y);
        mouseDown_ = true;
        captureMouse(true);
        t.windowLocation = mouse_;
        t.phase = TouchPhase::Began;
        t.tapCount = e.button.clicks;
        window_->sendTouch(t);
        break;
    case SDL_MOUSEMOTION:
        mouse_ = toPoint(e.motion.x, e.motion.y);
        if (!mouseDown_) break;
        t.windowLocation = mouse_;
        t.phase = TouchPhase::Moved;
        window_->sendTouch(t);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouse_ = toPoint(e.button.x, e.button.y);
        mouseDown_ = false;
        captureMouse(false);
        t.windowLocation = mouse_;
        t.phase = TouchPhase::Ended;
        t.tapCount = e.button.clicks;
        window_->sendTouch(t);
        break;
    case SDL_MOUSEWHEEL: {
        double dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            dx = -dx;
            dy = -dy;
        }
        wheel(mouse_, dx, dy);
        break;
    }
    case SDL_KEYDOWN:
        // While the input method composes, it owns the keys.
        if (composing_) break;
        // A held key repeats; a click does not, and neither does what Escape presses.
        if (e.key.keysym.sym == SDLK_ESCAPE && (e.key.keysym.mod & KMOD_CTRL) == 0) {
            if (!e.key.repeat) escape::press();
            break;
        }
        if (commandKey(e.key.keysym)) break;
        switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE: textinput::key("backspace"); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // A held key repeats; a click does not, and neither does the button Enter presses.
            if (!e.key.repeat) returnkey::press();
            break;
        default:
            if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F12 && options_.functionKey)
                options_.functionKey(static_cast<int>(e.key.keysym.sym - SDLK_F1) + 1);
            break;
        }
        break;
    case SDL_TEXTEDITING: {
        const std::string text = e.edit.text;
        if (!text.empty()) {
            composing_ = true;
            textinput::compose(text);
        } else if (composing_) {
            composing_ = false;
            textinput::compose("");
        }
        break;
    }
    case SDL_TEXTINPUT:
        // The committed text replaces what was being composed, and goes in
        // as one edit: a word an input method commits is taken or refused
        // whole, never cut to the room a field has left, over the selection
        // the composition was begun over.
        if (composing_) {
            composing_ = false;
            textinput::compose(e.text.text);
            textinput::commit();
            break;
        }
        textinput::insert(e.text.text);
        break;
    default:
        break;
    }
}

bool DesktopHost::step(double maxWaitSeconds) {
    if (!sdl_->window || closed_) return false;
    loop_->runDue();
    updateTextInput();
    if (needsRedraw()) redraw();
    if (endAsked()) return false;

    double wait = std::max(0.0, maxWaitSeconds);
    const double next = loop_->nextDeadline() - loop_->now();
    if (next < wait) wait = std::max(0.0, next);
    if (Animator::anyRunning()) wait = std::min(wait, 1.0 / 60);
    // Transfers finish on another thread and post back without waking SDL.
    if (loop_->externalWork() > 0) wait = std::min(wait, 0.02);

    SDL_Event e;
    const double waitFrom = loop_->now();
    if (waitForEvent(e, wait)) {
        // Waited for it: made now. Found at once: made since the queue was last seen empty
        // (events are read only here, so what came while a frame was drawn waited for this).
        const double now = loop_->now();
        eventsMadeAt_ = now - waitFrom > 0.002 ? now : std::min(queueEmptyAt_, now);
        handleEvent(e);
        while (!closed_ && pollEvent(e)) handleEvent(e);
    }
    queueEmptyAt_ = loop_->now();
    if (endAsked()) return false;
    loop_->runDue();
    updateTextInput();
    if (needsRedraw()) redraw();
    return !endAsked();
}

bool DesktopHost::waitForEvent(SDL_Event& e, double seconds) {
    const quitwatch::Held held;
    const int ms = static_cast<int>(std::ceil(seconds * 1000));
    if (sdl_->realWait && sdl_->displayFd < 0) {
        // A connection SDL waits on by itself (Wayland), which a quit signal
        // does not wake: it is seen at the next turn, a tenth of a second on at most.
        return SDL_WaitEventTimeout(&e, std::min(ms, 100)) != 0;
    }
    if (SDL_PollEvent(&e)) return true;
    if (ms <= 0 || endAsked()) return false;
    if (sdl_->displayFd >= 0) {
        // As SDL would wait on the connection, beside the watch's wake.
        pollfd fds[2] = {{sdl_->displayFd, POLLIN, 0}, {quitWake_ ? quitWake_->wake.read : -1, POLLIN, 0}};
        if (::poll(fds, 2, ms) > 0 && quitWake_) quitWake_->wake.drain();
    } else {
        // Wakes early when another thread hands work to the loop.
        loop_->waitForWork(seconds);
    }
    return SDL_PollEvent(&e) != 0;
}

int DesktopHost::run() {
    if (!open()) return 1;
    while (step(0.5)) {
    }
    return 0;
}

namespace {

// The thread showing a message window, or 0. SDL shows it from a child of
// that thread, which waits for it; the child outlives a parent that ends.
std::atomic<pid_t> g_messageShower{0};

}  // namespace

bool showDesktopMessage(const std::string& title, const std::string& text) {
    // Needs no initialised video: SDL opens and closes its own connection.
    const quitwatch::Held held;
    g_messageShower = ::gettid();
    // SDL shows it from a process of its own, which a busy display now and
    // then fails to start: the message is the only word a desktop launch
    // gets, so it is tried again before it is given up.
    bool shown = false;
    // A window taken down by a quit is not put up again.
    for (int attempt = 0; attempt < 3 && !shown && quitwatch::asked() == 0; ++attempt) {
        if (attempt > 0) ::usleep(300'000);
        shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
    }
    g_messageShower = 0;
    if (!shown) std::cerr << "marvolt: the message window could not be shown: " << SDL_GetError() << "\n";
    return shown;
}

bool closeDesktopMessage() {
    const pid_t shower = g_messageShower.load();
    if (shower == 0) return false;
    std::ifstream children("/proc/self/task/" + std::to_string(shower) + "/children");
    for (long pid = 0; children >> pid;)
        if (pid > 1) ::kill(static_cast<pid_t>(pid), SIGTERM);
    return true;
}

}  // namespace kit
