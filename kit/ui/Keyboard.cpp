/*
 * Implements the on-screen keyboard. SystemKeyboardView builds its key rects from its type and
 * size, tracks one pressed key across a touch, and sends keystrokes to textinput::current().
 * Keyboard is a lazily made singleton: update shows the first responder's keys or hides them. show
 * and hide attach or detach the container, animate its frame, and post will and did notifications
 * whose user info keyboardMoveOf reads back. generation_ makes stale completions and follow-up
 * steps stop once another show, hide or reset has run, and alive_ stops completions after discard.
 */
#include "kit/ui/Keyboard.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/GraphicsContext.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace kit {

// Writes the "x","y","w","h" shape that rectFromJson reads back.
Json rectToJson(Rect r) { return Json{{"x", r.x()}, {"y", r.y()}, {"w", r.width()}, {"h", r.height()}}; }

Rect rectFromJson(const Json& j) {
    if (!j.is_object()) return {};
    // A missing or non-numeric field reads as 0, and a non-object gives an empty rect.
    auto num = [&](const char* k) { return j.contains(k) && j[k].is_number() ? j[k].get<double>() : 0.0; };
    return {num("x"), num("y"), num("w"), num("h")};
}

KeyboardMove keyboardMoveOf(const Notification& note, Rect fallbackEnd) {
    KeyboardMove move{.duration = 0, .endFrame = fallbackEnd};
    if (!note.userInfo.is_object()) return move;
    auto d = note.userInfo.find(KeyboardAnimationDurationUserInfoKey);
    if (d != note.userInfo.end() && d->is_number()) move.duration = d->get<double>();
    auto e = note.userInfo.find(KeyboardFrameEndUserInfoKey);
    // If the key is present but not an object, the end frame becomes an empty rect, not the
    // fallback.
    if (e != note.userInfo.end()) move.endFrame = rectFromJson(*e);
    return move;
}

// --- the system keyboard ------------------------------------------------------------

SystemKeyboardView::SystemKeyboardView(KeyboardType type) : type_(type) {
    // No keys are built here. layoutSubviews builds them once the bounds have a size.
    setBackgroundColor(Color::rgb(209, 212, 217));
}

void SystemKeyboardView::setType(KeyboardType t) {
    if (t == type_) return;
    type_ = t;
    // The shift state is dropped and builtFor_ is cleared, so the next layout rebuilds too. The
    // keys are also rebuilt now, so keys() is current before that layout.
    shifted_ = false;
    builtFor_ = {};
    setNeedsLayout();
    buildKeys();
}

void SystemKeyboardView::layoutSubviews() {
    View::layoutSubviews();
    // Rebuilds only when the size has changed, so repeated layouts at one size keep the pressed
    // highlight.
    if (builtFor_ != bounds().size) buildKeys();
}

void SystemKeyboardView::buildKeys() {
    keys_.clear();
    // A rebuild invalidates key indexes, so any pressed key is dropped.
    pressed_ = -1;
    const Size s = bounds().size;
    builtFor_ = s;
    // Empty bounds leave no keys but still record the size, so a later nonzero size triggers a
    // build.
    if (s.width <= 0 || s.height <= 0) return;
    const bool pad = type_ == KeyboardType::NumberPad || type_ == KeyboardType::DecimalPad ||
                     type_ == KeyboardType::PhonePad;
    if (pad) {
        // Pads are a 3×4 grid. Example: 300×200 gives 100×50 keys, and "5" (i=4) sits at (100,50).
        // The bottom row holds "." or "+" on the left for decimal and phone pads (empty on a
        // number pad), "0" in the middle and backspace on the right.
        const double w = s.width / 3, h = s.height / 4;
        const char* digits[9] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 9; ++i)
            keys_.push_back({digits[i], digits[i], KeyAction::Insert, Rect(w * (i % 3), h * (i / 3), w, h)});
        if (type_ == KeyboardType::DecimalPad)
            keys_.push_back({".", ".", KeyAction::Insert, Rect(0, h * 3, w, h)});
        else if (type_ == KeyboardType::PhonePad)
            keys_.push_back({"+", "+", KeyAction::Insert, Rect(0, h * 3, w, h)});
        keys_.push_back({"0", "0", KeyAction::Insert, Rect(w, h * 3, w, h)});
        keys_.push_back({"⌫", "", KeyAction::Backspace, Rect(w * 2, h * 3, w, h)});
        return;
    }
    const std::vector<std::string> rows[4] = {
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
        {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"},
        {"a", "s", "d", "f", "g", "h", "j", "k", "l"},
        {"z", "x", "c", "v", "b", "n", "m"},
    };
    // Five rows of height h and a unit of a tenth of the width. Each of the first four rows is
    // centred. Example: width 320 gives a unit of 32, and the 9-key row starts at (320−288)/2 =
    // 16.
    const double h = s.height / 5;
    const double unit = s.width / 10;
    for (int r = 0; r < 4; ++r) {
        const auto& row = rows[r];
        double x = (s.width - unit * static_cast<double>(row.size())) / 2;
        if (r == 3) {
            // Shift and backspace are 1.5 units wide at either end of the last row. Its 7 letters
            // start at (10−7)/2 = 1.5 units, so nothing overlaps.
            keys_.push_back({"⇧", "", KeyAction::Shift, Rect(0, h * r, unit * 1.5, h)});
        }
        for (const auto& k : row) {
            std::string text = k;
            // Only ASCII lowercase letters change, and digits stay as they are.
            if (shifted_ && k[0] >= 'a' && k[0] <= 'z') text[0] = static_cast<char>(k[0] - 'a' + 'A');
            keys_.push_back({text, text, KeyAction::Insert, Rect(x, h * r, unit, h)});
            x += unit;
        }
        if (r == 3) keys_.push_back({"⌫", "", KeyAction::Backspace, Rect(s.width - unit * 1.5, h * r, unit * 1.5, h)});
    }
    // Space spans units 2 to 7.5 and return spans 7.5 to 10 on the bottom row.
    keys_.push_back({"space", " ", KeyAction::Insert, Rect(unit * 2, h * 4, unit * 5.5, h)});
    keys_.push_back({"return", "", KeyAction::Return, Rect(unit * 7.5, h * 4, unit * 2.5, h)});
}

const SystemKeyboardView::Key* SystemKeyboardView::keyWithLabel(std::string_view label) const {
    for (const auto& k : keys_)
        if (k.label == label) return &k;
    return nullptr;
}

int SystemKeyboardView::keyAt(Point p) const {
    // The first key containing the point wins, or -1 when none does.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].rect.contains(p)) return static_cast<int>(i);
    return -1;
}

void SystemKeyboardView::press(const Key& key) {
    // With no current input, shift still toggles but nothing is typed.
    KeyInput* in = textinput::current();
    switch (key.action) {
        case KeyAction::Insert:
            if (in) in->insertText(key.text);
            // Shift applies to one inserted key, then the labels are rebuilt in lower case.
            if (shifted_) {
                shifted_ = false;
                buildKeys();
            }
            break;
        case KeyAction::Backspace:
            if (in) in->deleteBackward();
            break;
        case KeyAction::Return:
            if (in) in->insertReturn();
            break;
        case KeyAction::Shift:
            shifted_ = !shifted_;
            buildKeys();
            break;
        case KeyAction::None: break;
    }
    setNeedsDisplay();
}

void SystemKeyboardView::draw(GraphicsContext& ctx, Rect) {
    // Pad layouts have at most 12 keys and the letter layout has 40, so the count picks the font.
    const bool pad = keys_.size() <= 12;
    const Font font = Font::system(pad ? 24 : 18);
    const Font small = Font::system(14);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const Key& k = keys_[i];
        const bool special = k.action != KeyAction::Insert || k.label == "space";
        const Rect r = k.rect.inset({3, 3, 3, 3});
        Color face = special ? Color::rgb(172, 179, 188) : Color::white();
        if (static_cast<int>(i) == pressed_) face = Color::rgb(188, 192, 199);
        if (k.action == KeyAction::Shift && shifted_) face = Color::white();
        ctx.fillRoundedRect(r, 5, face);
        // Labels over three bytes, such as "space" and "return", use the small font.
        const Font& f = k.label.size() > 3 && k.action != KeyAction::Backspace && k.action != KeyAction::Shift
                            ? small
                            : font;
        const double lh = f.lineHeight();
        ctx.drawText(k.label, Rect(r.x(), r.y() + (r.height() - lh) / 2, r.width(), lh), f, Color::black(),
                     TextAlignment::Center);
    }
}

void SystemKeyboardView::touchesBegan(const Touch& t) {
    // Touches come in window coordinates (null means the window) and are converted to this view's
    // own coordinates.
    pressed_ = keyAt(convertPointFrom(t.windowLocation, nullptr));
    setNeedsDisplay();
}

void SystemKeyboardView::touchesMoved(const Touch& t) {
    const int k = keyAt(convertPointFrom(t.windowLocation, nullptr));
    if (k != pressed_) {
        pressed_ = k;
        setNeedsDisplay();
    }
}

void SystemKeyboardView::touchesEnded(const Touch& t) {
    const int k = keyAt(convertPointFrom(t.windowLocation, nullptr));
    const int was = pressed_;
    pressed_ = -1;
    setNeedsDisplay();
    // A key is pressed only if the touch ends on the key it was last over, so sliding off a key
    // cancels it.
    if (k >= 0 && k == was) {
        const Key key = keys_[static_cast<std::size_t>(k)];  // press() may rebuild the keys
        press(key);
    }
}

void SystemKeyboardView::touchesCancelled(const Touch&) {
    pressed_ = -1;
    setNeedsDisplay();
}

std::string SystemKeyboardView::debugState() const {
    switch (type_) {
        case KeyboardType::Default: return "default";
        case KeyboardType::NumberPad: return "numberPad";
        case KeyboardType::DecimalPad: return "decimalPad";
        case KeyboardType::PhonePad: return "phonePad";
        case KeyboardType::NamePhonePad: return "namePhonePad";
        case KeyboardType::NumbersAndPunctuation: return "numbersAndPunctuation";
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// --- the keyboard -------------------------------------------------------------------------

namespace {
// Holds the accessory view and the keys; what the window shows.
class KeyboardContainer : public View {
public:
    std::string className() const override { return "Keyboard"; }
};
}  // namespace

namespace {
// Never destroyed at exit: its views must not outlive the animation registry.
Keyboard* g_keyboard = nullptr;
}  // namespace

Keyboard& Keyboard::shared() {
    // Made on the first call. Only discard deletes it.
    if (!g_keyboard) g_keyboard = new Keyboard();
    return *g_keyboard;
}

bool Keyboard::liesOnKeys(const View& view) {
    return g_keyboard && g_keyboard->inputView_ && view.isDescendantOf(g_keyboard->inputView_.get());
}

bool Keyboard::keysRisingUnder(Point windowPoint) {
    const Keyboard* k = g_keyboard;
    // True only while the keyboard is up and its container still has animations running. The keys'
    // bounds are converted to window coordinates for the test.
    if (!k || !k->visible_ || !k->inputView_ || !k->container_->hasRunningAnimations()) return false;
    const View& keys = *k->inputView_;
    return keys.convertRectTo(keys.bounds(), nullptr).contains(windowPoint);
}

void Keyboard::discard() {
    if (!g_keyboard) return;
    // reset detaches the views and bumps the generation. Deleting the keyboard then expires
    // alive_, so pending completions return early.
    g_keyboard->reset();
    delete g_keyboard;
    g_keyboard = nullptr;
}

Keyboard::Keyboard()
    : container_(std::make_shared<KeyboardContainer>()),
      system_(std::make_shared<SystemKeyboardView>(KeyboardType::Default)) {}

double Keyboard::heightForScreenWidth(double width) { return width >= 414 ? 226 : 216; }

Rect Keyboard::screenBounds() const {
    // Falls back to the screen's bounds when there is no key window.
    if (auto w = Window::keyWindow()) return w->bounds();
    return Screen::bounds();
}

void Keyboard::update() {
    auto fr = View::firstResponder();
    // Any first responder that is also a KeyInput shows the keyboard. Otherwise it hides, but only
    // when it is up, so hide notifications are not posted over and over.
    auto* in = fr ? dynamic_cast<KeyInput*>(fr.get()) : nullptr;
    if (in)
        show(*in, *fr);
    else if (visible_)
        hide();
}

void Keyboard::post(const char* name, Rect begin, Rect end) {
    Json info{{KeyboardFrameBeginUserInfoKey, rectToJson(begin)},
              {KeyboardFrameEndUserInfoKey, rectToJson(end)},
              {KeyboardAnimationDurationUserInfoKey, kAnimationDuration},
              {KeyboardAnimationCurveUserInfoKey, static_cast<int>(AnimationCurve::EaseInOut)}};
    NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

void Keyboard::show(KeyInput& input, View& responder) {
    Window* window = responder.window();
    // Holds the key window for the rest of this call when the responder has no window of its own.
    std::shared_ptr<Window> key = window ? nullptr : Window::keyWindow();
    if (!window) window = key.get();
    const Rect screen = window ? window->bounds() : Screen::bounds();
    const double width = screen.width();

    std::shared_ptr<View> keys = input.inputView();
    // The old keys and type are captured here to decide below whether the keys move.
    const std::shared_ptr<View> keysBefore = inputView_;
    const KeyboardType typeBefore = system_->type();
    double keysHeight;
    if (keys) {
        keysHeight = kInputViewHeight;
    } else {
        keys = system_;
        // The system keyboard takes the responder's type. setType rebuilds only when the type
        // changes.
        system_->setType(input.keyboardType());
        keysHeight = heightForScreenWidth(width);
    }
    std::shared_ptr<View> accessory = input.inputAccessoryView();
    // The accessory keeps its own height, but its width is forced to the screen's.
    const double accessoryHeight = accessory ? accessory->frame().height() : 0;
    const double total = keysHeight + accessoryHeight;

    if (inputView_ != keys) {
        // An old view is removed only if it is still in the container, so a view its owner has
        // moved elsewhere stays put.
        if (inputView_ && inputView_->superview() == container_) inputView_->removeFromSuperview();
        inputView_ = keys;
        container_->addSubview(inputView_);
    }
    if (accessoryView_ != accessory) {
        if (accessoryView_ && accessoryView_->superview() == container_) accessoryView_->removeFromSuperview();
        accessoryView_ = accessory;
        if (accessoryView_) container_->addSubview(accessoryView_);
    }
    // The input view gets the keyboard's size whatever frame it was given.
    View::performWithoutAnimation([&] {
        // In container coordinates, the accessory sits on top and the keys below it. Example:
        // width 375 with no accessory gives 216-point system keys, and the end frame's y is the
        // screen height minus 216.
        inputView_->setFrame({0, accessoryHeight, width, keysHeight});
        if (accessoryView_) accessoryView_->setFrame({0, 0, width, accessoryHeight});
        inputView_->layoutIfNeeded();
    });

    // A keyboard left up on a window that is gone (a finished session) counts as down.
    if (visible_ && hostAttached_ && host_.expired()) visible_ = false;
    const Rect end{0, screen.height() - total, width, total};
    // When already up, the move starts from the last target frame. Otherwise it starts just below
    // the screen.
    const Rect begin = visible_ ? frame_ : Rect{0, screen.height(), width, total};
    // Keys that rise, move or change under the pointer take no click until
    // they have rested there.
    const bool moves = !visible_ || begin != end || keys != keysBefore ||
                       (keys == system_ && system_->type() != typeBefore);
    visible_ = true;
    frame_ = end;
    // Observers, or a later show, hide or reset, bump the counter. The checks below then stop this
    // call's remaining steps and its completion.
    const unsigned gen = ++generation_;

    hostAttached_ = window != nullptr;
    // A weak reference, so the keyboard does not keep the window alive. hostAttached_ tells a
    // window that has gone apart from no window at all.
    host_ = window ? window->weak_from_this() : std::weak_ptr<View>();
    if (window) window->attachKeyboardView(container_);
    // The container jumps to the begin frame without animation and then animates to the end frame.
    View::performWithoutAnimation([&] {
        container_->setFrame(begin);
        container_->setHidden(false);
    });
    post(KeyboardWillShowNotification, begin, end);
    post(KeyboardWillChangeFrameNotification, begin, end);
    if (gen != generation_) return;  // an observer moved the responder on

    auto done = [this, alive = std::weak_ptr<int>(alive_), gen, begin, end, moves](bool) {
        if (alive.expired() || gen != generation_) return;
        if (moves) container_->comeToRestIn(0);
        post(KeyboardDidChangeFrameNotification, begin, end);
        post(KeyboardDidShowNotification, begin, end);
    };
    // Without a main run loop, the frame is set and the completion runs at once.
    if (!RunLoop::hasMain()) {
        container_->setFrame(end);
        done(true);
        return;
    }
    View::animate(kAnimationDuration, 0, AnimationCurve::EaseInOut, [&] { container_->setFrame(end); }, done);
}

void Keyboard::hide() {
    const Rect screen = screenBounds();
    const Rect begin = frame_;
    // The keyboard falls straight down and keeps its size. begin is the last target frame, so a
    // hide during a rise starts from where the rise was headed.
    const Rect end{0, screen.height(), begin.width(), begin.height()};
    visible_ = false;
    frame_ = end;
    const unsigned gen = ++generation_;
    post(KeyboardWillHideNotification, begin, end);
    post(KeyboardWillChangeFrameNotification, begin, end);
    // An observer that showed the keyboard again leaves this hide unfinished.
    if (gen != generation_) return;

    auto done = [this, alive = std::weak_ptr<int>(alive_), gen, begin, end](bool) {
        if (alive.expired() || gen != generation_) return;
        // Detaching happens only in the completion, so the container stays on the window while it
        // falls.
        container_->setHidden(true);
        if (auto w = container_->window()) w->detachKeyboardView();
        else if (container_->superview()) container_->removeFromSuperview();
        post(KeyboardDidChangeFrameNotification, begin, end);
        post(KeyboardDidHideNotification, begin, end);
    };
    if (!RunLoop::hasMain()) {
        container_->setFrame(end);
        done(true);
        return;
    }
    View::animate(kAnimationDuration, 0, AnimationCurve::EaseInOut, [&] { container_->setFrame(end); }, done);
}

void Keyboard::reset() {
    // Bumping the generation makes any pending show or hide completion do nothing.
    ++generation_;
    container_->removeAllAnimations();
    container_->comeToRestIn(-std::numeric_limits<double>::infinity());
    if (auto w = container_->window()) w->detachKeyboardView();
    else if (container_->superview()) container_->removeFromSuperview();
    if (inputView_ && inputView_->superview() == container_) inputView_->removeFromSuperview();
    if (accessoryView_ && accessoryView_->superview() == container_) accessoryView_->removeFromSuperview();
    inputView_.reset();
    accessoryView_.reset();
    visible_ = false;
    frame_ = {};
    hostAttached_ = false;
    host_.reset();
    // Puts the language back to the default it starts with.
    inputLanguage_ = "en-US";
}

}  // namespace kit
