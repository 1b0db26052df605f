#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "kit/ui/Button.h"
#include "kit/ui/Color.h"
#include "kit/ui/View.h"

// The footer that ends a confirmation creating a loan: the tick (ticked at
// first), "我已经阅读并同意签署" and the link "《借款协议》". The tick keeps
// its state while the screen lives, whatever the table does.
class AgreementLine {
public:
    struct Look {
        kit::Rect textFrame;                 // small grid
        kit::Color linkColor;
        std::optional<kit::Color> hairline;  // along the footer's foot
    };

    // onToggle runs after each flip of the tick, onLink on the link; both belong
    // to the screen that owns the line.
    AgreementLine(const Look& look, std::function<void()> onToggle, std::function<void()> onLink);

    const std::shared_ptr<kit::View>& view() const { return view_; }
    const std::shared_ptr<kit::Button>& ensureBtn() const { return ensureBtn_; }
    const std::shared_ptr<kit::Button>& protocolBtn() const { return protocolBtn_; }
    bool isAgreed() const { return agreed_; }
    double height() const;

    // The confirm button takes touches only when ready (and ticked), red then, pale otherwise.
    void gate(kit::Button& confirm, bool ready) const;
    // What a tap on the tick does.
    void toggle();

private:

    bool agreed_ = true;
    std::function<void()> onToggle_;
    std::shared_ptr<kit::View> view_;
    std::shared_ptr<kit::Button> ensureBtn_;
    std::shared_ptr<kit::Button> protocolBtn_;
};
