/*
 * Builds a modal alert, which is a translucent full-window layer holding a rounded box of title,
 * message and buttons, and allows it one answer. The constructor fixes the button order, with the
 * cancel button at index 0 when given. rebuildButtons recreates one button and one separator per
 * title, and layoutSubviews arranges them as a row of two or as a column with the cancel button
 * last, then centres the box. show puts the alert on the key window, registers it and wires Escape
 * and Enter to buttons. A tap reaches buttonTapped, which informs the delegate and calls
 * dismissWithClickedButtonIndex, and shown_ and done_ limit each alert to one showing and one
 * dismissal.
 */
#include "kit/ui/AlertView.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/Button.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/Label.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {
constexpr double kPadding = 16;
constexpr double kTopPadding = 20;
constexpr double kButtonHeight = 44;
const Color kButtonColor = Color::rgb(0, 122, 255);
const Color kSeparatorColor = Color::rgb(200, 200, 204);

// Holds weak pointers, so the list never keeps an alert alive; expired entries are pruned when any
// alert is dismissed.
std::vector<std::weak_ptr<AlertView>>& registry() {
    static std::vector<std::weak_ptr<AlertView>> r;
    return r;
}
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    if (!cancelButtonTitle.empty()) {
        buttonTitles_.push_back(std::move(cancelButtonTitle));
        // The cancel button is always index 0 when present, so the other titles start at 1.
        cancelIndex_ = 0;
    }
    for (auto& t : otherButtonTitles) buttonTitles_.push_back(std::move(t));

    setBackgroundColor(Color::black().withAlpha(0.4));
    // Only the width counts here; layoutSubviews replaces the frame with one sized to the content.
    box_ = View::make(Rect(0, 0, kBoxWidth, 100));
    box_->setBackgroundColor(Color::rgb(248, 248, 248));
    box_->setCornerRadius(12);
    box_->setClipsToBounds(true);
    titleLabel_ = View::make<Label>();
    titleLabel_->setFont(Font::boldSystem(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    // Zero lines lets the text wrap onto as many lines as it needs.
    titleLabel_->setNumberOfLines(0);
    messageLabel_ = View::make<Label>();
    messageLabel_->setFont(Font::system(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    addSubview(box_);
    titleLabel_->setText(title_);
    messageLabel_->setText(message_);
    rebuildButtons();
}

AlertView::~AlertView() = default;

void AlertView::setTitle(std::string t) {
    title_ = std::move(t);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

void AlertView::setMessage(std::string m) {
    message_ = std::move(m);
    messageLabel_->setText(message_);
    setNeedsLayout();
}

int AlertView::addButtonWithTitle(std::string title) {
    buttonTitles_.push_back(std::move(title));
    rebuildButtons();
    // New buttons go at the end, so the new index is the count minus one; every button is
    // recreated.
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    // An out-of-range index gives an empty string rather than touching the vector.
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttonTitles_[static_cast<std::size_t>(index)];
}

void AlertView::rebuildButtons() {
    // The old buttons and separators must leave the box first, or each rebuild would stack
    // duplicates on screen.
    for (auto& b : buttons_) b->removeFromSuperview();
    for (auto& s : separators_) s->removeFromSuperview();
    buttons_.clear();
    separators_.clear();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto b = View::make<Button>(ButtonType::Custom);
        b->setTitle(buttonTitles_[static_cast<std::size_t>(i)]);
        b->setTitleColor(kButtonColor);
        b->setTitleColor(kButtonColor.withAlpha(0.3), ControlStateHighlighted);
        b->setTitleFont(i == cancelIndex_ ? Font::boldSystem(17) : Font::system(17));
        // Built in the constructor, before the alert can hand out references
        // to itself: the button finds its alert through the view tree.
        b->addAction(ControlEventTouchUpInside, [i](Control& c) {
            // The index is captured by value; if the button is no longer inside box_ inside an
            // AlertView, the cast yields null and the tap is ignored.
            auto box = c.superview();
            if (auto alert = std::dynamic_pointer_cast<AlertView>(box ? box->superview() : nullptr))
                alert->buttonTapped(i);
        });
        box_->addSubview(b);
        buttons_.push_back(b);
    }
    // One separator per button; in the two-button layout the second one becomes the vertical
    // divider.
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto line = View::make(Rect(0, 0, 1, 0.5));
        line->setBackgroundColor(kSeparatorColor);
        line->setUserInteractionEnabled(false);
        box_->addSubview(line);
        separators_.push_back(line);
    }
    setNeedsLayout();
}

void AlertView::layoutSubviews() {
    View::layoutSubviews();
    const double w = kBoxWidth;
    const double textW = w - 2 * kPadding;
    double y = kTopPadding;
    // An empty label gets a zero-height frame and adds no spacing; otherwise y advances by its
    // rounded-up height plus a 4-point gap.
    auto placeLabel = [&](const std::shared_ptr<Label>& l) {
        if (l->text().empty()) {
            l->setFrame(Rect(kPadding, y, textW, 0));
            return;
        }
        Size s = l->sizeThatFits({textW, 0});
        l->setFrame(Rect(kPadding, y, textW, std::ceil(s.height)));
        y += std::ceil(s.height) + 4;
    };
    placeLabel(titleLabel_);
    placeLabel(messageLabel_);
    // When the message is non-empty, its trailing 4 plus kTopPadding - 4 leaves exactly
    // kTopPadding above the buttons.
    y += kTopPadding - 4;

    // Order on screen: two buttons side by side (cancel left); otherwise a
    // column with the cancel button last.
    const int n = numberOfButtons();
    // Example: at width 270 the buttons are 135 wide at x 0 and 135; separator 0 spans the top
    // edge and separator 1 is the line between them.
    if (n == 2) {
        for (int i = 0; i < 2; ++i) {
            buttons_[static_cast<std::size_t>(i)]->setFrame(Rect(i * w / 2, y, w / 2, kButtonHeight));
        }
        separators_[0]->setFrame(Rect(0, y, w, 0.5));
        separators_[1]->setFrame(Rect(w / 2, y, 0.5, kButtonHeight));
        y += kButtonHeight;
    } else {
        // Example: cancel at 0 with others at 1 and 2 gives order 1, 2, 0, so the cancel button is
        // the bottom row.
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            if (i != cancelIndex_) order.push_back(i);
        if (cancelIndex_ >= 0) order.push_back(cancelIndex_);
        for (std::size_t k = 0; k < order.size(); ++k) {
            auto idx = static_cast<std::size_t>(order[k]);
            buttons_[idx]->setFrame(Rect(0, y, w, kButtonHeight));
            // Separator k sits on the top edge of the k-th row on screen, whichever button that
            // row holds.
            separators_[k]->setFrame(Rect(0, y, w, 0.5));
            y += kButtonHeight;
        }
    }
    const Rect b = bounds();
    // The box is centred on whole points, and its height is the final y.
    box_->setFrame(Rect(std::round((b.width() - w) / 2), std::round((b.height() - y) / 2), w, y));
}

void AlertView::show() {
    auto win = Window::keyWindow();
    // Without a key window, or if the alert is already shown or dismissed, nothing happens, so an
    // alert appears at most once.
    if (!win || shown_ || done_) return;
    setFrame(win->bounds());
    win->addSubviewAboveKeyboard(shared_from_this());
    // Shown at once: its buttons rest from now.
    comeToRestIn(0);
    shown_ = true;
    // Added only on showing, so visibleAlerts lists alerts in the order they appeared.
    registry().push_back(std::static_pointer_cast<AlertView>(shared_from_this()));
    // Escape presses the cancel button; an alert without one keeps waiting.
    if (cancelIndex_ >= 0 && cancelIndex_ < static_cast<int>(buttons_.size()))
        escape::setCancelButton(shared_from_this(), buttons_[static_cast<std::size_t>(cancelIndex_)]);
    // Enter answers as the one other button, or as the only button there is.
    const int others = numberOfButtons() - (cancelIndex_ >= 0 ? 1 : 0);
    // Example: cancel plus one other gives confirm = 1; a lone button, cancel or not, gives 0;
    // three or more buttons leave Enter unassigned.
    int confirm = -1;
    if (others == 1) confirm = cancelIndex_ == 0 ? 1 : 0;
    else if (numberOfButtons() == 1) confirm = 0;
    if (confirm >= 0 && confirm < static_cast<int>(buttons_.size()))
        returnkey::setDefaultButton(shared_from_this(), buttons_[static_cast<std::size_t>(confirm)]);
    // Lays out now, so the box has its real size from the first frame drawn.
    layoutIfNeeded();
}

void AlertView::buttonTapped(int index) {
    if (done_ || !shown_) return;
    // A strong reference keeps the alert alive while dismissal removes it from its superview.
    auto keep = shared_from_this();
    // One answer per alert: the other buttons go dead at the first press.
    for (auto& b : buttons_) b->setEnabled(false);
    // The delegate hears of the click before it hears of the dismissal.
    if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

// The animated flag is ignored, and removal is immediate.
void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (done_) return;
    done_ = true;
    auto keep = shared_from_this();
    for (auto& b : buttons_) b->setEnabled(false);
    bool wasShown = shown_;
    shown_ = false;
    removeFromSuperview();
    auto& r = registry();
    // Also drops entries whose alerts have already been destroyed.
    r.erase(std::remove_if(r.begin(), r.end(),
                           [&](const std::weak_ptr<AlertView>& w) {
                               auto a = w.lock();
                               return !a || a.get() == this;
                           }),
            r.end());
    // Only an alert that was on screen sends the dismissal notice; dismissing one that was never
    // shown is silent.
    if (wasShown)
        if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    std::vector<std::shared_ptr<AlertView>> out;
    for (auto& w : registry())
        if (auto a = w.lock(); a && a->shown_ && a->window()) out.push_back(a);
    return out;
}

}  // namespace kit
