#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/View.h"

namespace kit {

// Posted by the keyboard, object = null. User info: the begin and end frames
// in screen coordinates ({"x","y","w","h"}), the duration (0.25) and the curve
// (a kit::AnimationCurve as an integer).
inline constexpr const char* KeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* KeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* KeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* KeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* KeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* KeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* KeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* KeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* KeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* KeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

Json rectToJson(Rect r);
Rect rectFromJson(const Json& j);

// What a keyboard notification says about the move: its duration (0 when not
// given) and where the keyboard ends (`fallbackEnd` when not given).
struct KeyboardMove {
    double duration = 0;
    Rect endFrame;
};
KeyboardMove keyboardMoveOf(const Notification& note, Rect fallbackEnd = {});

// The on-screen keyboard of a keyboard type: keys drawn by the view itself;
// a tap on a key sends its keystroke down the same path as typing.
class SystemKeyboardView : public View {
public:
    enum class KeyAction { Insert, Backspace, Return, Shift, None };
    struct Key {
        std::string label;
        std::string text;  // what Insert types
        KeyAction action = KeyAction::Insert;
        Rect rect;
    };

    explicit SystemKeyboardView(KeyboardType type = KeyboardType::Default);
    KeyboardType type() const { return type_; }
    void setType(KeyboardType t);
    const std::vector<Key>& keys() const { return keys_; }
    // The key with that label, or null.
    const Key* keyWithLabel(std::string_view label) const;
    // Presses the key (as a tap on it would).
    void press(const Key& key);
    bool isShifted() const { return shifted_; }

    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, Rect rect) override;
    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;
    void touchesCancelled(const Touch& t) override;
    std::string className() const override { return "SystemKeyboardView"; }
    // A key types: it acts, as a button does.
    ClickRole clickRole() const override { return ClickRole::Acts; }
    std::string debugState() const override;

private:
    void buildKeys();
    int keyAt(Point p) const;

    KeyboardType type_;
    std::vector<Key> keys_;
    int pressed_ = -1;
    bool shifted_ = false;
    Size builtFor_;
};

// The one keyboard. It follows the first responder: when a KeyInput becomes
// first responder, its input view (or the system keyboard of its type) rises
// from the bottom of its window over 0.25 s, with its input accessory view on
// top; when no KeyInput is first responder any more, it falls. It places its
// container on the responder's window with Window::attachKeyboardView.
// Every first-responder change tells it (View), making it when none exists
// yet: the first field focused in a process gets its keys like any other.
class Keyboard {
public:
    static Keyboard& shared();
    // Forgets the keyboard (tests): the next change of focus makes a new one,
    // as in a fresh process.
    static void discard();
    static constexpr double kAnimationDuration = 0.25;
    // 216 points, 226 on screens 414 points wide.
    static double heightForScreenWidth(double width);
    // Custom input views are forced to the screen's width and this height.
    static constexpr double kInputViewHeight = 216;

    // Up (or rising).
    bool isVisible() const { return visible_; }
    // Where it is (or is going), screen coordinates; below the screen when hidden.
    Rect frame() const { return frame_; }
    // Holds the accessory view and the input view; attached to a window while visible.
    const std::shared_ptr<View>& containerView() const { return container_; }
    // The view showing the keys: the system keyboard or the responder's input view.
    std::shared_ptr<View> currentInputView() const { return inputView_; }
    std::shared_ptr<View> currentAccessoryView() const { return accessoryView_; }
    const std::shared_ptr<SystemKeyboardView>& systemKeyboard() const { return system_; }
    // `view` lies on the keys shown: the system keyboard or the responder's
    // input view (any pad), not the accessory. False while there is no keyboard.
    static bool liesOnKeys(const View& view);
    // The keys are rising to lie under that window point: a click there is
    // meant for them, though they take none while they move.
    static bool keysRisingUnder(Point windowPoint);
    bool showsSystemKeyboard() const { return visible_ && inputView_ == system_; }

    // Follows View::firstResponder(); runs on every first-responder change.
    void update();
    // The responder's input or accessory view changed while it stays first responder.
    void reloadInputViews() { update(); }

    // Input language of the system keyboard when nothing is being composed.
    const std::string& inputLanguage() const { return inputLanguage_; }
    void setInputLanguage(std::string lang) { inputLanguage_ = std::move(lang); }

    // Hides at once, posting nothing (tests start from here).
    void reset();

private:
    Keyboard();
    void show(KeyInput& input, View& responder);
    void hide();
    void post(const char* name, Rect begin, Rect end);
    Rect screenBounds() const;

    std::shared_ptr<View> container_;
    std::shared_ptr<SystemKeyboardView> system_;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> accessoryView_;
    bool visible_ = false;
    Rect frame_;
    unsigned generation_ = 0;
    std::weak_ptr<View> host_;
    bool hostAttached_ = false;
    std::string inputLanguage_ = "en-US";
    // Animation completions outlive a discarded keyboard.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kit
