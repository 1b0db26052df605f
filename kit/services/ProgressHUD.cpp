/*
 * Keeps one ProgressHUDView in a file-wide static, together with the colours to give it, and puts
 * it over the key window's bounds on showWithStatus. Showing again reuses the view, brings it to
 * the top and replaces the text; dismiss drops it from both the static and the window. isVisible,
 * status and view all treat a view that has no superview as hidden. ProgressHUDView lays out a
 * centred panel sized to the status text and passes touches only to a navigation bar below it.
 */
#include "kit/services/ProgressHUD.h"

#include <algorithm>
#include <iterator>

#include "kit/services/ActivitySpinner.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {
constexpr double kSpinnerSize = 36;
constexpr double kMinPanel = 100;
constexpr double kPadding = 12;

struct HudState {
    std::shared_ptr<ProgressHUDView> view;
    // The colours are kept here so that a view made later picks them up.
    Color foreground = Color::hex(ProgressHUD::kForeground);
    Color panel = Color::gray(0, 0.8);
};

HudState& hud() {
    static HudState s;
    return s;
}
}  // namespace

ProgressHUDView::ProgressHUDView() {
    setAccessibilityIdentifier("hud");
    setBackgroundColor(Color::clear());
    panel_ = std::make_shared<View>();
    panel_->setCornerRadius(10);
    panel_->setUserInteractionEnabled(false);
    addSubview(panel_);
    spinner_ = std::make_shared<ActivitySpinner>(Rect{0, 0, kSpinnerSize, kSpinnerSize});
    spinner_->setLineWidth(3);
    panel_->addSubview(spinner_);
    label_ = std::make_shared<Label>();
    label_->setFont(Font(ProgressHUD::kFontName, ProgressHUD::kFontSize));
    label_->setNumberOfLines(0);
    label_->setTextAlignment(TextAlignment::Center);
    panel_->addSubview(label_);
}

ProgressHUDView::~ProgressHUDView() = default;

void ProgressHUDView::setStatus(const std::string& status) {
    label_->setText(status);
    // An empty status hides the label, and layout then sizes the panel for the spinner alone.
    label_->setHidden(status.empty());
    setNeedsLayout();
    // Lays out at once, so the panel's size follows the new text immediately.
    layoutIfNeeded();
}

const std::string& ProgressHUDView::status() const { return label_->text(); }

void ProgressHUDView::setForegroundColor(Color c) {
    spinner_->setColor(c);
    label_->setTextColor(c);
}

void ProgressHUDView::setPanelColor(Color c) { panel_->setBackgroundColor(c); }

void ProgressHUDView::layoutSubviews() {
    const Rect b = bounds();
    // The text wraps within the window's width less 80.
    const double maxText = std::max(0.0, b.width() - 80);
    Size text{0, 0};
    if (!label_->text().empty()) text = label_->sizeThatFits({maxText, 0});
    // For example, text measuring 150x30 gives w = 174 and h = max(100, 24 + 36 + 10 + 30) = 100;
    // with no text the panel is 100x100.
    const double w = std::max(kMinPanel, text.width + 2 * kPadding);
    const double h = text.height > 0 ? std::max(kMinPanel, kPadding * 2 + kSpinnerSize + 10 + text.height)
                                     : kMinPanel;
    panel_->setFrame({b.midX() - w / 2, b.midY() - h / 2, w, h});
    // Centres the spinner, the 10 gap and the text as one block; in that example the spinner's top
    // is (100 - 36 - 10 - 30) / 2 = 12.
    const double spinnerTop = text.height > 0 ? (h - kSpinnerSize - 10 - text.height) / 2 : (h - kSpinnerSize) / 2;
    spinner_->setFrame({(w - kSpinnerSize) / 2, spinnerTop, kSpinnerSize, kSpinnerSize});
    label_->setFrame({kPadding, spinnerTop + kSpinnerSize + 10, w - 2 * kPadding, text.height});
}

std::shared_ptr<View> ProgressHUDView::hitTest(Point p) {
    // The covering view answers for any point inside it, unless it has no superview, in which case
    // this answer is returned as it is.
    auto self = View::hitTest(p);
    View* parent = superviewPointer();
    if (!self || !parent) return self;
    // What the touch would reach without the indicator: a navigation bar keeps it.
    const Point inParent = convertPointTo(p, parent);
    const auto& siblings = parent->subviews();
    // Finds this view's place among its siblings; the ones before it lie beneath it.
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    // Walks down from the sibling just below toward the bottom, and stops at the first one that
    // takes the point.
    for (auto below = std::make_reverse_iterator(it); below != siblings.rend(); ++below) {
        auto hit = (*below)->hitTest((*below)->convertPointFrom(inParent, parent));
        if (!hit) continue;
        // A hit inside a NavigationBar makes the indicator answer null, declining the touch so the
        // bar can take it.
        for (View* v = hit.get(); v && v != parent; v = v->superviewPointer())
            if (dynamic_cast<NavigationBar*>(v)) return nullptr;
        // Any other view below is blocked: the indicator keeps the touch.
        return self;
    }
    return self;
}

void ProgressHUD::showWithStatus(const std::string& status) {
    auto win = Window::keyWindow();
    if (!win) return;
    auto& s = hud();
    // A view left behind by a window that is gone starts afresh.
    if (s.view && !s.view->superview()) s.view.reset();
    if (!s.view) {
        s.view = std::make_shared<ProgressHUDView>();
        s.view->setForegroundColor(s.foreground);
        s.view->setPanelColor(s.panel);
    }
    auto& v = s.view;
    // The frame and alpha are set without animation, so the indicator appears at full size at
    // once.
    View::performWithoutAnimation([&] {
        v->setFrame(win->bounds());
        v->setAlpha(1);
    });
    // Added last, above every screen; shown again, it comes back to the top.
    if (v->superview() != win) {
        v->removeFromSuperview();
        win->addSubview(v);
    } else {
        win->bringSubviewToFront(v.get());
    }
    v->setStatus(status);
    // Starting a spinner that is already animating returns early, so showing again keeps it
    // turning smoothly.
    v->spinner()->startAnimating();
}

void ProgressHUD::dismiss() {
    auto& s = hud();
    if (!s.view) return;
    // The static is cleared before tear-down, so the state already reads as hidden.
    auto v = std::move(s.view);
    s.view.reset();
    v->spinner()->stopAnimating();
    v->removeFromSuperview();
}

bool ProgressHUD::isVisible() {
    const auto& v = hud().view;
    // Hidden when there is no view or the view has left its window.
    return v && v->superview() != nullptr;
}

std::string ProgressHUD::status() { return isVisible() ? hud().view->status() : std::string(); }

std::shared_ptr<ProgressHUDView> ProgressHUD::view() { return isVisible() ? hud().view : nullptr; }

void ProgressHUD::setForegroundColor(Color c) {
    hud().foreground = c;
    // Updates a view already present; a view made later takes the stored colour when it is
    // created.
    if (hud().view) hud().view->setForegroundColor(c);
}

void ProgressHUD::setPanelColor(Color c) {
    hud().panel = c;
    if (hud().view) hud().view->setPanelColor(c);
}

}  // namespace kit
