/*
 * Drives a window the way a person would and reports what it shows. Every lookup starts from
 * collect, which flattens the view tree in paint order with clipped rects and cumulative alpha,
 * and from visibility, which drops views wholly under a later opaque one; visibleViews reverses
 * that order so every query sees the topmost view first. Taps, drags, keys, scrolls and navigation
 * send input to the window or the text-input layer and then call settle, so their effects are in
 * place when they return. On a manual clock, taps wait frame by frame for animations and swallowed
 * touches, and each drag move advances time. Reports reuse the same tree walk, and the masking
 * functions at the end replace secret-looking JSON values with "***".
 */
#include "kit/driver/Driver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "kit/driver/Script.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/Reachability.h"
#include "kit/render/Snapshot.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Application.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {

// An all-blank string has no first non-blank character, so it trims to empty rather than to a
// one-character substring.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    auto b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// Shortest decimal text for a coordinate: 20, 187.5, 0.33.
std::string num(double v) {
    // Values within 1e-6 of a whole number print as integers, so 20.0000001 gives "20"; anything
    // else gets at most 6 significant digits, so 1/3 gives "0.333333" and 187.5 stays "187.5".
    if (std::fabs(v - std::round(v)) < 1e-6) return std::to_string(static_cast<long long>(std::llround(v)));
    std::ostringstream os;
    os.precision(6);
    os << v;
    return os.str();
}

// One entry per collected view; entries for a view's descendants sit between its own index and
// subtreeEnd, which is how the code tells descendants and ancestors apart without walking
// superviews.
struct Node {
    std::shared_ptr<View> view;
    Rect rect;     // whole view, window coordinates
    Rect visible;  // clipped
    // The product of this view's alpha and every ancestor's, so a 0.5 view inside a 0.5 container
    // counts as 0.25.
    double alpha;  // cumulative
    int depth;
    std::size_t subtreeEnd;  // one past the last descendant in paint order
};

// Paint order: a view, then its subviews in order. Hidden and transparent
// subtrees are left out; clipped-away views stay (their subviews may show).
void collect(const std::shared_ptr<View>& v, Rect clip, double alpha, int depth, std::vector<Node>& out) {
    // A hidden or nearly transparent view drops its whole subtree, since nothing under it can
    // show.
    if (v->isHidden() || v->alpha() < 0.01) return;
    const double a = alpha * v->alpha();
    const Rect rect = v->convertRectTo(v->bounds(), nullptr);
    const Rect visible = rect.intersection(clip);
    const std::size_t index = out.size();
    out.push_back(Node{v, rect, visible, a, depth, 0});
    // Only a view that clips narrows what its subviews may show; otherwise they keep the clip
    // inherited from above.
    const Rect childClip = v->clipsToBounds() ? visible : clip;
    // A copy: nothing should change the tree while we look, but be safe.
    auto subviews = v->subviews();
    for (const auto& s : subviews) collect(s, childClip, a, depth + 1, out);
    // Set after the recursion, once every descendant has been appended, so it is one past the last
    // of them.
    out[index].subtreeEnd = out.size();
}

// Only a full-alpha background at full cumulative alpha, with square corners and no transform,
// surely hides its whole rect; rounded corners leave gaps and a transform moves what is drawn away
// from the model rect.
bool opaqueCover(const Node& n) {
    return n.view->backgroundColor().a >= 0.99 && n.alpha >= 0.99 && n.view->cornerRadius() <= 0 &&
           n.view->transform().isIdentity();
}

bool containsRect(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

// Which nodes are visible: a non-empty clipped rect not wholly under an opaque
// view painted later (that is not its own descendant).
std::vector<bool> visibility(const std::vector<Node>& nodes) {
    // Entries stay false for views with an empty visible rect, which are skipped below.
    std::vector<bool> vis(nodes.size(), false);
    std::vector<std::size_t> covers;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (opaqueCover(nodes[i]) && !nodes[i].visible.isEmpty()) covers.push_back(i);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].visible.isEmpty()) continue;
        bool covered = false;
        // Only covers painted later can hide node i; ancestors have lower indices and never reach
        // this loop.
        for (auto it = std::upper_bound(covers.begin(), covers.end(), i); it != covers.end(); ++it) {
            // Covers with indices in [i+1, subtreeEnd) are i's own descendants, so an opaque child
            // never hides its parent. With node 3 ending at 6, a cover at 5 is skipped while one
            // at 7 is tested.
            if (*it < nodes[i].subtreeEnd) continue;  // own descendant
            // Covering needs full containment: a cover overlapping only part of the node leaves it
            // visible.
            if (containsRect(nodes[*it].visible, nodes[i].visible)) {
                covered = true;
                break;
            }
        }
        vis[i] = !covered;
    }
    return vis;
}

Point centre(const Rect& r) { return {r.x() + r.width() / 2, r.y() + r.height() / 2}; }

// Strict ancestry: a view is not its own ancestor, and a null view has none.
bool isAncestor(const View* ancestor, const View* v) {
    for (auto p = v ? v->superview() : nullptr; p; p = p->superview())
        if (p.get() == ancestor) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------

Driver::Driver(std::shared_ptr<Window> window) : Driver(std::move(window), RunLoop::main()) {}

Driver::Driver(std::shared_ptr<Window> window, RunLoop& loop) : window_(std::move(window)), loop_(&loop) {
    // Every other method dereferences window_ without checking, so a null window is refused here.
    if (!window_) throw DriverError("the driver needs a window");
}

Driver::~Driver() = default;

// --- finding ---------------------------------------------------------------------

std::vector<Driver::Found> Driver::visibleViews() const {
    // Layout first, so the rects reflect pending layout changes before the tree is read.
    window_->layoutIfNeeded();
    std::vector<Node> nodes;
    collect(window_, window_->bounds(), 1.0, 0, nodes);
    auto vis = visibility(nodes);
    std::vector<Found> out;
    // Walking the paint order backwards yields the topmost view first.
    for (std::size_t i = nodes.size(); i-- > 0;)
        if (vis[i]) out.push_back(Found{nodes[i].view, nodes[i].visible, nodes[i].depth});
    return out;
}

// Matching views fall into three groups, each kept in topmost-first order: a hit test at the
// view's visible centre reaches the view or something inside it; it reaches an ancestor such as a
// cell or control; or it reaches something else entirely.
std::vector<std::shared_ptr<View>> Driver::findAllText(const std::string& text) const {
    const std::string want = trimmed(text);
    std::vector<std::shared_ptr<View>> direct, viaContainer, rest;
    for (const auto& f : visibleViews()) {
        if (trimmed(f.view->visibleText()) != want) continue;
        auto hit = window_->hitTest(centre(f.visibleRect));
        const View* v = f.view.get();
        if (hit && (hit.get() == v || isAncestor(v, hit.get()))) direct.push_back(f.view);
        else if (hit && isAncestor(hit.get(), v)) viaContainer.push_back(f.view);
        else rest.push_back(f.view);
    }
    direct.insert(direct.end(), viaContainer.begin(), viaContainer.end());
    direct.insert(direct.end(), rest.begin(), rest.end());
    return direct;
}

// The first match of findAllText, so a directly reachable view wins over a higher one that a touch
// would not reach.
std::shared_ptr<View> Driver::findText(const std::string& text) const {
    auto all = findAllText(text);
    return all.empty() ? nullptr : all.front();
}

std::shared_ptr<View> Driver::findId(const std::string& identifier) const {
    for (const auto& f : visibleViews())
        if (f.view->accessibilityIdentifier() == identifier) return f.view;
    return nullptr;
}

std::vector<std::shared_ptr<View>> Driver::findClass(const std::string& className) const {
    std::vector<std::shared_ptr<View>> out;
    for (const auto& f : visibleViews())
        if (f.view->className() == className) out.push_back(f.view);
    return out;
}

std::shared_ptr<View> Driver::find(const std::string& query) const {
    // A lone "#" is too short to be an identifier and is searched as text.
    if (query.size() > 1 && query[0] == '#') return findId(query.substr(1));
    return findText(query);
}

std::vector<std::string> Driver::visibleTexts() const {
    std::vector<std::string> out;
    for (const auto& f : visibleViews()) {
        std::string t = f.view->visibleText();
        // The original untrimmed text is kept; only all-blank texts are skipped.
        if (!trimmed(t).empty()) out.push_back(std::move(t));
    }
    return out;
}

bool Driver::sees(const std::string& text) const {
    for (const auto& t : visibleTexts())
        if (t.find(text) != std::string::npos) return true;
    return false;
}

std::shared_ptr<ViewController> Driver::topViewController() const { return window_->topViewController(); }

std::string Driver::topScreen() const {
    auto top = topViewController();
    return top ? top->className() : std::string();
}

// A visible view is centred on its visible rect; a covered view falls back to its rect clipped to
// the window, and only a view wholly outside the window throws.
Point Driver::centerOf(const View& v) const {
    for (const auto& f : visibleViews())
        if (f.view.get() == &v) return centre(f.visibleRect);
    Rect r = v.convertRectTo(v.bounds(), nullptr).intersection(window_->bounds());
    if (r.isEmpty()) throw DriverError(v.className() + " \"" + v.visibleText() + "\" is not on screen");
    return centre(r);
}

namespace {
std::string describeVisible(const std::vector<std::string>& texts) {
    std::string out;
    std::set<std::string> seen;
    for (const auto& t : texts) {
        // Repeated texts are listed once.
        if (!seen.insert(t).second) continue;
        if (!out.empty()) out += ", ";
        out += "\"" + t + "\"";
        // Listing stops once the text passes 600 characters, so a crowded screen still gives a
        // readable error.
        if (out.size() > 600) {
            out += ", ...";
            break;
        }
    }
    return out.empty() ? "(no text on screen)" : "on screen: " + out;
}
}  // namespace

// --- touches ---------------------------------------------------------------------

void Driver::tap(const std::string& query) {
    // "#x" goes to tapId; "@X,Y" is parsed as a point, so "@20,187.5" taps (20, 187.5). If a
    // number fails to parse, the whole query falls through to tapText as plain text.
    if (query.size() > 1 && query[0] == '#') return tapId(query.substr(1));
    if (query.size() > 1 && query[0] == '@') {
        auto comma = query.find(',');
        if (comma != std::string::npos) {
            try {
                tapAt({std::stod(query.substr(1, comma - 1)), std::stod(query.substr(comma + 1))});
                return;
            } catch (const std::invalid_argument&) {
            } catch (const std::out_of_range&) {
            }
        }
    }
    tapText(query);
}

void Driver::tapText(const std::string& text) {
    auto v = findText(text);
    if (!v) {
        // The system keyboard draws its keys itself: a key is tapped by its label.
        auto& kb = Keyboard::shared();
        // The fallback is tried only when no view carries the text and the system keyboard is
        // shown and visible in the tree.
        if (kb.showsSystemKeyboard() && kb.systemKeyboard() && kb.systemKeyboard()->isVisibleInTree()) {
            if (const auto* key = kb.systemKeyboard()->keyWithLabel(text)) {
                const auto& keys = kb.systemKeyboard();
                // The key's rect is in keyboard coordinates; its midpoint is converted to window
                // coordinates for tapAt.
                Point c = keys->convertPointTo({key->rect.midX(), key->rect.midY()}, nullptr);
                tapAt(c);
                return;
            }
        }
    }
    // This check covers both the case where the keyboard was not shown and the case where it had
    // no key with that label.
    if (!v) throw DriverError("no visible \"" + text + "\" to tap; " + describeVisible(visibleTexts()));
    tapView(*v);
}

void Driver::tapId(const std::string& identifier) {
    auto v = findId(identifier);
    if (!v) throw DriverError("no visible view #" + identifier + " to tap");
    tapView(*v);
}

void Driver::tapView(const View& v) { tapAt(centerOf(v)); }

namespace {
// A view under p (v's bounds coordinates) moves in an animation that keeps touches away.
bool animatingUnder(const View& v, Point p) {
    // Hidden, transparent or non-interactive views cannot take touches, so their animations do not
    // delay a tap.
    if (v.isHidden() || v.alpha() < 0.01 || !v.isUserInteractionEnabled()) return false;
    const bool inside = v.pointInside(p);
    if (inside && Animator::blocksInteraction(v)) return true;
    // A point outside a view that does not clip can still land on its subviews, so only clipping
    // views stop the search here.
    if (!inside && v.clipsToBounds()) return false;
    for (const auto& s : v.subviews())
        if (animatingUnder(*s, s->convertPointFrom(p, &v))) return true;
    return false;
}
}  // namespace

void Driver::tapAt(Point p) { tapAt(p, 1); }

void Driver::doubleTapAt(Point p) {
    tapAt(p, 1);
    // The second tap carries tapCount 2, which is what makes it read as a double tap rather than
    // two single taps.
    tapAt(p, 2);
}

void Driver::tapAt(Point p, int tapCount) {
    if (!window_->bounds().contains(p))
        throw DriverError("@" + num(p.x) + "," + num(p.y) + " is outside the window");
    // A person's finger lands once what moves there has come to rest, what
    // has just appeared there takes touches, and a control there has rested
    // a double click's interval (at most two seconds).
    if (loop_->isManual()) {
        auto& touches = window_->touchDispatcher();
        // At most 120 frames of 1/60 s, that is two seconds, waiting while something under the
        // point animates or the dispatcher would swallow a touch there. On a real clock there is
        // no wait.
        for (int frame = 0; frame < 120 && (animatingUnder(*window_, p) || touches.swallows(p)); ++frame) {
            loop_->advance(1.0 / 60);
            settle();
        }
    }
    Touch t;
    t.windowLocation = p;
    t.timestamp = loop_->now();
    t.tapCount = tapCount;
    // Began and Ended are sent as separate touches with a settle between them, so handlers for the
    // press run before the release.
    t.phase = TouchPhase::Began;
    window_->sendTouch(t);
    settle();
    t.phase = TouchPhase::Ended;
    t.timestamp = loop_->now();
    window_->sendTouch(t);
    settle();
}

void Driver::drag(Point from, Point to, int steps) {
    // Zero or negative steps become one move straight to `to`.
    if (steps < 1) steps = 1;
    Touch t;
    t.windowLocation = from;
    t.timestamp = loop_->now();
    t.phase = TouchPhase::Began;
    window_->sendTouch(t);
    settle();
    for (int i = 1; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        // Positions interpolate linearly: from (0,0) to (0,-80) in 8 steps moves 10 points per
        // step and ends exactly on `to`.
        t.windowLocation = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
        t.phase = TouchPhase::Moved;
        // Touches carry time; on a manual clock the finger is a little slow.
        if (loop_->isManual()) loop_->advance(1.0 / 60);
        t.timestamp = loop_->now();
        window_->sendTouch(t);
        settle();
    }
    t.phase = TouchPhase::Ended;
    t.timestamp = loop_->now();
    window_->sendTouch(t);
    settle();
}

// --- keyboard --------------------------------------------------------------------

std::shared_ptr<View> Driver::firstResponderOrThrow(const char* what) const {
    auto fr = View::firstResponder();
    // Both a first responder and a current text input are needed; a focused view that does not
    // edit text is refused.
    if (!fr || !textinput::current()) throw DriverError(std::string(what) + ": no text field is being edited (tap one first)");
    return fr;
}

void Driver::type(const std::string& text) {
    firstResponderOrThrow("type");
    // One keystroke at a time, so each one's effects (delegate, notices) settle first.
    for (const auto& ch : textinput::codePoints(text)) {
        if (!textinput::type(ch)) throw DriverError("type: the first responder takes no keys");
        settle();
    }
}

void Driver::key(const std::string& name) {
    // Unknown names are refused before anything is sent.
    if (!isKeyName(name)) throw DriverError("key: no key named \"" + name + "\"");
    if (name == "escape") {
        // Escape means something with nothing being edited too (an alert, the menu).
        escape::press();
        settle();
        return;
    }
    if (name == "return") {
        // Enter presses a screen's default button with nothing being edited too.
        returnkey::press();
        settle();
        return;
    }
    // Every other key needs a field being edited, unlike escape and return above.
    firstResponderOrThrow("key");
    if (!textinput::key(name)) throw DriverError("key: the first responder takes no keys");
    settle();
}

void Driver::compose(const std::string& text) {
    firstResponderOrThrow("compose");
    if (!textinput::compose(text)) throw DriverError("compose: the first responder takes no keys");
    settle();
}

void Driver::commit() {
    firstResponderOrThrow("commit");
    if (!textinput::commit()) throw DriverError("commit: the first responder takes no keys");
    settle();
}

// --- scrolling -------------------------------------------------------------------

void Driver::scroll(const std::string& text, double dy) {
    auto v = findText(text);
    if (!v) throw DriverError("no visible \"" + text + "\" to scroll; " + describeVisible(visibleTexts()));
    std::shared_ptr<ScrollView> sv;
    // The walk goes up from the matched view, so with nested scroll views the innermost
    // scroll-enabled one is dragged.
    for (auto p = v; p; p = p->superview())
        if (auto s = std::dynamic_pointer_cast<ScrollView>(p); s && s->isScrollEnabled()) {
            sv = s;
            break;
        }
    if (!sv) throw DriverError("\"" + text + "\" is not inside a scroll view");
    scrollView(*sv, {0, dy});
}

void Driver::scrollView(ScrollView& sv, Point fingerDelta) {
    // The finger moves in steps, as a drag does, so did-scroll runs along the way.
    const double length = std::hypot(fingerDelta.x, fingerDelta.y);
    // One step per 40 points of finger movement, rounded up: a 100-point move becomes 3 steps of
    // about 33.3 points, and a zero move still makes one step.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / 40)));
    sv.beginDrag();
    settle();
    for (int i = 0; i < steps; ++i) {
        sv.dragBy({fingerDelta.x / steps, fingerDelta.y / steps});
        settle();
    }
    sv.endDrag({});
    settle();
}

std::shared_ptr<TableView> Driver::topmostTable() const {
    for (const auto& f : visibleViews())
        if (auto t = std::dynamic_pointer_cast<TableView>(f.view)) return t;
    return nullptr;
}

void Driver::pullDown() {
    auto table = topmostTable();
    if (!table) throw DriverError("pull-down: no table on screen");
    // A table with a refresh header is pulled through it instead of by dragging.
    if (auto header = RefreshHeader::of(*table)) {
        header->simulatePull();
        settle();
        return;
    }
    // From wherever the table is: back to the top, then 80 points past it.
    const double toTop = table->contentOffset().y - table->minContentOffset().y;
    scrollView(*table, {0, std::max(0.0, toTop) + 80});
}

void Driver::pullUp() {
    auto table = topmostTable();
    if (!table) throw DriverError("pull-up: no table on screen");
    if (auto footer = RefreshFooter::of(*table)) {
        footer->simulatePull();
        settle();
        return;
    }
    const double toEnd = table->maxContentOffset().y - table->contentOffset().y;
    // The finger moves up (negative) by the distance to the end plus 80, mirroring pullDown.
    scrollView(*table, {0, -(std::max(0.0, toEnd) + 80)});
}

// --- navigation ------------------------------------------------------------------

void Driver::back() {
    // Tried in order: the navigation bar's left item view, the screen's own custom left item when
    // it is in this window, then a pop when the stack holds more than one screen.
    auto top = topViewController();
    if (!top) throw DriverError("back: there is no screen");
    auto nav = top->navigationController();
    // The bar's left item (or its back chevron), as a thumb would find it.
    if (nav && !nav->isNavigationBarHidden()) {
        if (auto v = nav->navigationBar()->leftItemView(); v && v->isVisibleInTree()) {
            tapView(*v);
            return;
        }
    }
    if (auto item = top->navigationItem()->leftBarButtonItem()) {
        if (auto custom = item->customView(); custom && custom->window() == window_.get() && custom->isVisibleInTree()) {
            tapView(*custom);
            return;
        }
    }
    if (nav && nav->viewControllers().size() > 1) {
        nav->popViewControllerAnimated(true);
        settle();
        return;
    }
    throw DriverError("back: " + top->className() + " has no left bar item and nothing to pop");
}

// --- time ------------------------------------------------------------------------

void Driver::settle() {
    // Repeats until a round runs nothing, for at most 1000 rounds, so work that keeps posting more
    // work cannot hang the driver.
    for (int i = 0; i < 1000; ++i)
        if (loop_->runDue() == 0) return;
}

void Driver::advance(double seconds) {
    if (!loop_->isManual()) throw DriverError("advance needs a manual clock");
    // Settling first runs what is already due at the old time, before the clock jumps.
    settle();
    loop_->advance(seconds);
    settle();
}

void Driver::idle(double maxRealSeconds) {
    // runUntilIdle returning false means the time limit passed with work still going.
    if (!loop_->runUntilIdle(maxRealSeconds))
        throw DriverError("idle: still busy after " + num(maxRealSeconds) + " s");
}

namespace {

std::string restlessness(const ScrollView& sv) {
    // Checked in this order, so a table that is both refreshing and dragged reports "refreshing".
    if (RefreshHeader::isRefreshingIn(sv)) return "refreshing";
    if (RefreshFooter::isRefreshingIn(sv)) return "loading more";
    if (sv.isDragging()) return "dragged";
    if (sv.isDecelerating()) return "settling";
    // A glide that stays inside (a ticker's) is its rest.
    constexpr double kSlack = 0.5;
    const Point o = sv.contentOffset(), lo = sv.minContentOffset(), hi = sv.maxContentOffset();
    // Half a point of slack: with a minimum offset y of -64, an offset of -64.3 counts as rest
    // while -70 is past its edge.
    if (o.x < lo.x - kSlack || o.y < lo.y - kSlack || o.x > hi.x + kSlack || o.y > hi.y + kSlack)
        return "past its edge";
    return {};
}

}  // namespace

std::string Driver::restlessList() const {
    // The scroll views around what is seen: one its rows cover whole is in the picture all the same.
    std::set<const View*> looked;
    for (const auto& f : visibleViews())
        for (const View* v = f.view.get(); v && looked.insert(v).second; v = v->superview().get()) {
            const auto* sv = dynamic_cast<const ScrollView*>(v);
            if (!sv) continue;
            if (const std::string why = restlessness(*sv); !why.empty()) {
                const Rect r = sv->convertRectTo(sv->bounds(), nullptr);
                // The first restless scroll view found wins, in topmost-first order of the views
                // it contains.
                return sv->className() + " (" + num(r.x()) + "," + num(r.y()) + " " + num(r.width()) + "x" +
                       num(r.height()) + ") " + why;
            }
        }
    return {};
}

// --- the world outside -----------------------------------------------------------

void Driver::setNetwork(bool on) {
    // The forced status stays in place after this call; settling lets observers of reachability
    // react before returning.
    Reachability::setForcedStatus(on ? NetworkStatus::reachable : NetworkStatus::notReachable);
    settle();
}

void Driver::push(const Json& payload) {
    // Without a delegate nothing would receive the notification, so the call is refused rather
    // than silently dropped.
    if (!Application::shared().delegate()) throw DriverError("push: the application has no delegate");
    Application::shared().receiveRemoteNotification(payload);
    settle();
}

bool Driver::openUrl(const std::string& url) {
    bool answer = Application::shared().handleIncomingURL(url);
    settle();
    return answer;
}

// --- expectations ----------------------------------------------------------------

void Driver::expect(const std::string& text) const {
    // Uses sees, so any visible text containing `text` as a substring satisfies the expectation.
    if (!sees(text)) throw DriverError("expected \"" + text + "\" on screen; " + describeVisible(visibleTexts()));
}

void Driver::expectNot(const std::string& text) const {
    if (sees(text)) throw DriverError("did not expect \"" + text + "\" on screen");
}

void Driver::expectScreen(const std::string& className) const {
    const std::string actual = topScreen();
    if (actual != className)
        throw DriverError("expected screen " + className + ", the top screen is " +
                          (actual.empty() ? std::string("none") : actual));
}

// --- reports ---------------------------------------------------------------------

std::string Driver::dump() const {
    window_->layoutIfNeeded();
    std::vector<Node> nodes;
    collect(window_, window_->bounds(), 1.0, 0, nodes);
    auto vis = visibility(nodes);
    // Indent by printed ancestors only, so a skipped container does not leave a gap.
    std::vector<int> level(nodes.size(), 0);
    std::ostringstream os;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        level[i] = 0;
        for (std::size_t j = i; j-- > 0;)
            if (nodes[j].subtreeEnd > i) {  // nearest ancestor
                level[i] = level[j] + (vis[j] ? 1 : 0);
                break;
            }
        if (!vis[i]) continue;
        const auto& n = nodes[i];
        os << std::string(static_cast<std::size_t>(level[i]) * 2, ' ') << n.view->className() << " ("
           << num(n.rect.x()) << "," << num(n.rect.y()) << " " << num(n.rect.width()) << "x"
           << num(n.rect.height()) << ")";
        std::string text = n.view->visibleText();
        if (!text.empty()) {
            std::string oneLine;
            for (char c : text) {
                // Newlines and quotes are escaped so each view stays on one line and its text
                // stays inside one pair of quotes.
                if (c == '\n') oneLine += "\\n";
                else if (c == '"') oneLine += "\\\"";
                else oneLine += c;
            }
            os << " \"" << oneLine << "\"";
        }
        if (!n.view->accessibilityIdentifier().empty()) os << " #" << n.view->accessibilityIdentifier();
        std::string state = n.view->debugState();
        if (!state.empty()) os << " [" << state << "]";
        os << "\n";
    }
    return os.str();
}

void Driver::snapshot(const std::string& path) const {
    if (path.empty()) throw DriverError("snapshot: no file name");
    // What the window shows now; the folder is made on demand.
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // Directory creation errors are held in ec rather than thrown; a missing folder surfaces below
    // as a failed write.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!snapshotPng(*window_, scale_, path)) throw DriverError("snapshot: cannot write " + path);
}

std::string Driver::defaults(const std::string& key) const {
    // Masking only looks at the key names of object members, so the value is wrapped under its own
    // key: a string stored as "apiToken" comes back as "***".
    Json wrapped = Json::object();
    wrapped[key] = UserDefaults::standard().get(key);
    return maskSecrets(wrapped)[key].dump();
}

std::string Driver::requests() const {
    // Without a log set through setRequestLog there is nothing to print, so this throws rather
    // than returning an empty string.
    if (!requestLog_) throw DriverError("requests: this run keeps no request log");
    return requestLog_();
}

// --- secrets -----------------------------------------------------------------------

bool isSecretKey(const std::string& key) {
    // Underscores and hyphens are dropped and letters lowercased, so "API_Token" and "api-token"
    // both become "apitoken".
    std::string k;
    for (char c : key)
        if (c != '_' && c != '-') k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const secret[] = {"apitoken", "token",    "password",  "tradepassword", "tradepass",
                                         "pwd",      "idcard",   "cardno",    "smscode",
                                         "authorization", "cookie", "secret", "verifycode"};
    for (const char* s : secret)
        if (k == s) return true;
    // Beyond the exact names, any normalized key longer than 8 characters containing "password" or
    // "token" counts, such as "refreshtoken"; a shorter one such as "mytoken" does not.
    return k.size() > 8 && (k.find("password") != std::string::npos || k.find("token") != std::string::npos);
}

bool isRequestSecretKey(const std::string& key) {
    if (isSecretKey(key)) return true;
    std::string k;
    for (char c : key)
        if (c != '_' && c != '-') k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const personal[] = {"userinput", "code", "cell", "phone", "mobile"};
    for (const char* s : personal)
        if (k == s) return true;
    // Unlike the exact-match list, "phone" and "mobile" match anywhere and at any length, so
    // "userPhone" is masked.
    return k.find("phone") != std::string::npos || k.find("mobile") != std::string::npos;
}

namespace {

Json maskKeys(const Json& value, bool (*secret)(const std::string&)) {
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Null and empty-string values count as empty and are left as they are under a secret
            // key.
            const bool empty = it.value().is_null() || (it.value().is_string() && it.value().get<std::string>().empty());
            // Only scalar values are replaced, numbers and booleans included; an object or array
            // under a secret key is walked into instead, so only its own secret members are
            // hidden.
            if (secret(it.key()) && !empty && !it.value().is_structured()) out[it.key()] = "***";
            else out[it.key()] = maskKeys(it.value(), secret);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        // Array elements have no key of their own, so they are only recursed into, never replaced
        // directly.
        for (const auto& v : value) out.push_back(maskKeys(v, secret));
        return out;
    }
    // A bare scalar outside any object is returned unchanged, since it has no key to test.
    return value;
}

}  // namespace

Json maskSecrets(const Json& value) { return maskKeys(value, isSecretKey); }

Json maskRequestSecrets(const Json& value) { return maskKeys(value, isRequestSecretKey); }

}  // namespace kit
