#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/View.h"

// Receives the keypad's taps; the keypad edits no text itself.
class AFFNumericKeyboardDelegate {
public:
    virtual ~AFFNumericKeyboardDelegate() = default;
    virtual void numberKeyboardInput(long number) = 0;
    virtual void numberKeyboardBackspace() = 0;
    virtual void changeKeyboardType() = 0;
};

// The stock-code keypad: digits 1 to 9 with letter hints like a telephone
// pad, then the switch to the system keyboard, 0 and backspace. Always 216
// points high and as wide as the screen.
class AFFNumericKeyboard : public kit::View {
public:
    static constexpr double kHeight = 216;
    static constexpr double kKeyHeight = 54;
    static constexpr int kSwitchTag = 10;
    static constexpr int kZeroTag = 11;
    static constexpr int kBackspaceTag = 12;

    explicit AFFNumericKeyboard(kit::Rect frame);

    // The key of row x (0-3), column y (0-2), not yet added.
    std::shared_ptr<kit::Button> creatButtonWithX(int x, int y);
    void clickButton(const kit::Button& button);

    // Not owned: the keypad never keeps its field's screen alive.
    std::shared_ptr<AFFNumericKeyboardDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AFFNumericKeyboardDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::vector<std::string>& arrLetter() const { return arrLetter_; }
    // The key tagged 1 to 12.
    std::shared_ptr<kit::Button> key(int tag);

    KIT_CLASS_NAME(AFFNumericKeyboard)

private:
    std::vector<std::string> arrLetter_;
    std::weak_ptr<AFFNumericKeyboardDelegate> delegate_;
};
