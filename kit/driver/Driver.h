#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Geometry.h"

namespace kit {

class View;
class Window;
class ViewController;
class ScrollView;
class TableView;

// An action whose target is missing, or an expectation that does not hold.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Acts on a window as a person would: through touches, keystrokes, drags and
// the clock. Actions and expectations throw DriverError when they cannot do
// what they were asked; the queries never throw. After every action the run
// loop runs what became due, so a tap's effects are there when it returns.
//
// Visible: not hidden, alpha at least 0.01 all the way up, inside the window
// and every clipping ancestor, and not wholly under an opaque view painted
// above it (model values, as hit testing uses). "Topmost" is the reverse of
// painting order.
class Driver {
public:
    explicit Driver(std::shared_ptr<Window> window);  // on RunLoop::main()
    Driver(std::shared_ptr<Window> window, RunLoop& loop);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    Window& window() const { return *window_; }
    RunLoop& loop() const { return *loop_; }
    // Pixels per point of snapshots (default 2).
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s > 0 ? s : 1; }
    // What `requests` prints: the request log of the service the app talks to.
    void setRequestLog(std::function<std::string()> log) { requestLog_ = std::move(log); }

    // --- finding (never throws) ------------------------------------------------------
    struct Found {
        std::shared_ptr<View> view;
        Rect visibleRect;  // window coordinates, clipped
        int depth = 0;     // 0 = the window
    };
    // Every visible view, topmost first.
    std::vector<Found> visibleViews() const;
    // The topmost visible view whose text (trimmed) equals `text`, preferring
    // one that a touch at its centre would reach (itself, or its cell or
    // control); null when there is none.
    std::shared_ptr<View> findText(const std::string& text) const;
    std::vector<std::shared_ptr<View>> findAllText(const std::string& text) const;
    // The topmost visible view with that accessibility identifier.
    std::shared_ptr<View> findId(const std::string& identifier) const;
    // Visible views of that class name (View::className()), topmost first.
    std::vector<std::shared_ptr<View>> findClass(const std::string& className) const;
    // "#ID" looks up an identifier, anything else text.
    std::shared_ptr<View> find(const std::string& query) const;
    // Some visible view's text contains `text`.
    bool sees(const std::string& text) const;
    std::vector<std::string> visibleTexts() const;
    // The screen the user looks at (topmost presented, then navigation top, side-menu content).
    std::shared_ptr<ViewController> topViewController() const;
    std::string topScreen() const;  // its className(), "" without one
    // Where a view's visible part is centred, window coordinates.
    Point centerOf(const View& v) const;

    // --- touches -----------------------------------------------------------------------
    // "#ID" taps an identifier, "@X,Y" a point, anything else visible text.
    void tap(const std::string& query);
    // findText(), else a key of the system keyboard with that label.
    void tapText(const std::string& text);
    void tapId(const std::string& identifier);
    void tapAt(Point windowPoint);
    // Two taps at one point, the second counted as the second (a double click).
    void doubleTapAt(Point windowPoint);
    // At the centre of the view's visible part.
    void tapView(const View& v);
    // A finger from `from` to `to` in `steps` moves (window coordinates).
    void drag(Point from, Point to, int steps = 8);

    // --- keyboard ------------------------------------------------------------------------
    // One keystroke per code point into the first responder.
    void type(const std::string& text);
    // A key's name, as `key` in a script takes it (isKeyName): "backspace",
    // "return", "shift+left", "paste"...
    void key(const std::string& name);
    void backspace() { key("backspace"); }
    void pressReturn() { key("return"); }
    // IME: sets the composing (marked) text; commit() inserts it.
    void compose(const std::string& text);
    void commit();

    // --- scrolling ---------------------------------------------------------------------
    // Drags the scroll view holding TEXT by `dy` (finger movement: negative
    // shows what lies below).
    void scroll(const std::string& text, double dy);
    void scrollView(ScrollView& sv, Point fingerDelta);
    // Pull-to-refresh / load more on the topmost visible table.
    void pullDown();
    void pullUp();
    std::shared_ptr<TableView> topmostTable() const;

    // --- navigation --------------------------------------------------------------------
    // Taps the top screen's left bar item; without one pops its stack.
    void back();

    // --- time ---------------------------------------------------------------------------
    // Needs a manual clock.
    void advance(double seconds);
    // Runs until nothing is due and no request is in flight (20 s real time at most).
    void idle(double maxRealSeconds = 20);
    // Runs what is due now (and what that posts with no delay).
    void settle();
    // A list in the picture that is not at rest, named with why ("TableView (0,64 375x603)
    // past its edge"), or "" when every one rests: one refreshing or loading more, dragged,
    // settling, or shown past its edge (a refresh header still open once its refresh ended).
    std::string restlessList() const;

    // --- the world outside ------------------------------------------------------------------
    void setNetwork(bool on);
    // A remote notification while running, through the application delegate.
    void push(const Json& payload);
    // An incoming URL through the application delegate; returns its answer.
    bool openUrl(const std::string& url);

    // --- expectations (throw DriverError) -------------------------------------------------
    // Some visible view's text contains `text` (expectNot: none does).
    void expect(const std::string& text) const;
    void expectNot(const std::string& text) const;
    void expectScreen(const std::string& className) const;

    // --- reports ---------------------------------------------------------------------------
    // The visible tree, one view a line, two blanks of indent a level:
    //   Label (20,100 335x44) "登录" #loginTitle [selected]
    // (window coordinates).
    std::string dump() const;
    // A PNG of the window at scale().
    void snapshot(const std::string& path) const;
    // The stored value of a user-defaults key as JSON, secrets masked.
    std::string defaults(const std::string& key) const;
    std::string requests() const;

private:
    std::shared_ptr<View> firstResponderOrThrow(const char* what) const;
    void tapAt(Point windowPoint, int tapCount);

    std::shared_ptr<Window> window_;
    RunLoop* loop_;
    double scale_ = 2;
    std::function<std::string()> requestLog_;
};

// Replaces the values of secret keys (tokens, passwords, codes, card and
// identity numbers) anywhere in `value` with "***" (an empty value stays empty).
Json maskSecrets(const Json& value);
bool isSecretKey(const std::string& key);
// The request log also hides what identifies a person: SMS codes ("userInput",
// "code") and phone numbers ("cell", "phone", "mobile").
Json maskRequestSecrets(const Json& value);
bool isRequestSecretKey(const std::string& key);

}  // namespace kit
