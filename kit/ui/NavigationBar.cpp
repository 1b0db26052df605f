/*
 * Builds the bar from a NavigationItem and lays it out. NavigationBarButton is a Control around a
 * Label whose tint dims while highlighted or disabled. refresh() turns the item's left and right
 * bar items, its title and the back rule into subviews, reusing buttons per item, and removes
 * anything no longer wanted. layoutSubviews() then places the back button and left views from the
 * left margin, right views inward from the right margin, and the title centred within what
 * remains. applyLook() pushes the bar colours into the background, the title label and every
 * button, then tells the owner through onGeometryChange.
 */
#include "kit/ui/NavigationBar.h"

#include <algorithm>

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Screen.h"

namespace kit {

// --- NavigationBarButton ------------------------------------------------------------------

NavigationBarButton::NavigationBarButton(std::string text, Font font)
    : Control(Rect(0, 0, 44, NavigationBar::kHeight)), label_(View::make<Label>()) {
    // The label starts in the tint colour. The frame is then sized by sizeThatFits, which ignores
    // its argument.
    label_->setText(std::move(text));
    label_->setFont(font);
    label_->setTextColor(tint_);
    addSubview(label_);
    Size s = sizeThatFits({});
    setFrame(Rect(0, 0, s.width, s.height));
}

void NavigationBarButton::setTintColor(Color c) {
    tint_ = c;
    stateDidChange();
}

Size NavigationBarButton::sizeThatFits(Size) const {
    // Width is the label's width plus 8, with a floor of 44: text 20.3 wide gives 44, text 60.2
    // wide gives 69.
    Size t = label_->sizeThatFits({0, 0});
    // Never smaller than a finger.
    return {std::max(44.0, std::ceil(t.width) + 8), NavigationBar::kHeight};
}

void NavigationBarButton::layoutSubviews() {
    Control::layoutSubviews();
    Size t = label_->sizeThatFits({0, 0});
    // The label is left-aligned at x 0, clipped to the button's width, and vertically centred.
    double w = std::min(bounds().width(), std::ceil(t.width));
    label_->setFrame(Rect(0, (bounds().height() - std::ceil(t.height)) / 2, w, std::ceil(t.height)));
}

void NavigationBarButton::stateDidChange() {
    Color c = tint_;
    // The two factors multiply: a highlighted, disabled button at alpha 1 draws at 0.105.
    if (isHighlighted()) c = c.withAlpha(c.a * 0.3);
    if (!isEnabled()) c = c.withAlpha(c.a * 0.35);
    label_->setTextColor(c);
}

// --- NavigationBar -------------------------------------------------------------------------

NavigationBar::NavigationBar() : NavigationBar(Rect(0, 20, Screen::size().width, kHeight)) {}

// The title label is made once here and reused for every item that has a plain title.
NavigationBar::NavigationBar(Rect frame) : View(frame), titleLabel_(View::make<Label>()) {
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateTail);
    applyLook();
}

NavigationBar::~NavigationBar() {
    // Detaches from the item so it keeps no listener for this bar.
    if (item_) item_->setChangeListener(nullptr);
}

void NavigationBar::applyLook() {
    // A clear bar tint means light grey 248. Translucent scales alpha by 0.85; opaque forces alpha
    // 1.
    Color base = barTintColor_.isClear() ? Color::rgb(248, 248, 248) : barTintColor_;
    setBackgroundColor(translucent_ ? base.withAlpha(base.a * 0.85) : base.withAlpha(1));
    titleLabel_->setTextColor(titleAttributes_.color);
    titleLabel_->setFont(titleAttributes_.font);
    if (backButton_) backButton_->setTintColor(tintColor_);
    for (auto& [item, button] : itemButtons_) {
        auto i = item.lock();
        // Buttons whose item is gone, or whose item tint is clear, take the bar's tint.
        button->setTintColor(i && !i->tintColor().isClear() ? i->tintColor() : tintColor_);
    }
    // The owner may need to lay out again, because the background and translucency affect where
    // content goes.
    if (onGeometryChange) onGeometryChange();
    setNeedsLayout();
}

void NavigationBar::setTranslucent(bool t) {
    // Only translucency short-circuits on an unchanged value; the other setters always reapply the
    // look.
    if (translucent_ == t) return;
    translucent_ = t;
    applyLook();
}

void NavigationBar::setBarTintColor(Color c) {
    barTintColor_ = c;
    applyLook();
}

void NavigationBar::setTintColor(Color c) {
    tintColor_ = c;
    applyLook();
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes a) {
    titleAttributes_ = std::move(a);
    applyLook();
    // Laid out at once so the title label takes its new font's size immediately.
    layoutIfNeeded();
}

void NavigationBar::setHidden(bool h) {
    if (h == isHidden()) return;
    View::setHidden(h);
    // Hiding changes the content frame the owner computes, so it is told.
    if (onGeometryChange) onGeometryChange();
}

void NavigationBar::setTopItem(std::shared_ptr<NavigationItem> item, bool canGoBack) {
    // The listener is swapped only when the item itself changes; canGoBack and refresh are applied
    // every call.
    if (item_ != item) {
        if (item_) item_->setChangeListener(nullptr);
        item_ = std::move(item);
        if (item_) {
            std::weak_ptr<View> weak = weak_from_this();
            // A weak capture, so the item does not keep the bar alive. The cast holds because
            // weak_from_this refers to this bar.
            item_->setChangeListener([weak] {
                if (auto v = weak.lock()) static_cast<NavigationBar*>(v.get())->refresh();
            });
        }
    }
    canGoBack_ = canGoBack;
    refresh();
}

// Shown means the button is currently a subview here; refresh removes it when the rule fails.
bool NavigationBar::isBackButtonShown() const { return backButton_ && backButton_->superview().get() == this; }

std::shared_ptr<View> NavigationBar::currentTitleView() const { return titleView_; }

std::shared_ptr<View> NavigationBar::leftItemView() const {
    if (!leftViews_.empty()) return leftViews_.front();
    if (isBackButtonShown()) return backButton_;
    return nullptr;
}

std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item) {
    // Custom views are used as they are, and no button is made for them.
    if (item->customView()) return item->customView();
    for (auto& [weak, button] : itemButtons_)
        if (weak.lock() == item) {
            button->label()->setText(item->title());
            button->setEnabled(item->isEnabled());
            button->sizeToFit();
            return button;
        }
    auto button = View::make<NavigationBarButton>(item->title());
    // A clear item tint falls back to the bar's tint.
    button->setTintColor(item->tintColor().isClear() ? tintColor_ : item->tintColor());
    button->setEnabled(item->isEnabled());
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addAction(ControlEventTouchUpInside, [weakItem](Control&) {
        if (auto i = weakItem.lock(); i && i->action()) {
            auto action = i->action();  // the action may replace the item
            action();
        }
    });
    // Stored against a weak item, so the button list does not keep items alive; expired entries
    // are pruned in refresh.
    itemButtons_.emplace_back(item, button);
    return button;
}

void NavigationBar::refresh() {
    std::vector<std::shared_ptr<View>> left, right;
    std::shared_ptr<View> title;
    bool back = false;
    if (item_) {
        for (auto& i : item_->leftBarButtonItems())
            if (i) left.push_back(viewForItem(i));
        for (auto& i : item_->rightBarButtonItems())
            if (i) right.push_back(viewForItem(i));
        // Any left item suppresses the back button, as does hidesBackButton or having nothing to
        // go back to.
        back = canGoBack_ && !item_->hidesBackButton() && left.empty();
        if (item_->titleView()) {
            title = item_->titleView();
        } else if (!item_->title().empty()) {
            titleLabel_->setText(item_->title());
            title = titleLabel_;
        }
    }
    // Title-only buttons whose items are gone go too.
    itemButtons_.erase(std::remove_if(itemButtons_.begin(), itemButtons_.end(),
                                      [](const auto& e) { return e.first.expired(); }),
                       itemButtons_.end());

    // Everything in keep stays or becomes a subview; every other subview is removed.
    std::vector<std::shared_ptr<View>> keep = left;
    keep.insert(keep.end(), right.begin(), right.end());
    if (title) keep.push_back(title);
    if (back) {
        if (!backButton_) {
            // Created lazily on first need and reused afterwards, including its single action.
            backButton_ = View::make<NavigationBarButton>("<", Font::system(24));
            backButton_->setTintColor(tintColor_);
            backButton_->setAccessibilityIdentifier("back");
            std::weak_ptr<View> weak = weak_from_this();
            backButton_->addAction(ControlEventTouchUpInside, [weak](Control&) {
                auto v = weak.lock();
                if (!v) return;
                auto* bar = static_cast<NavigationBar*>(v.get());
                if (bar->onBack) {
                    // onBack is copied before the call so the callable stays alive even if the
                    // callback reassigns onBack.
                    auto cb = bar->onBack;
                    cb();
                }
            });
        }
        keep.push_back(backButton_);
    }
    // Drop what the previous item showed.
    auto subs = subviews();
    // Iterates a copy, because removeFromSuperview changes the subview list.
    for (auto& s : subs)
        if (std::find(keep.begin(), keep.end(), s) == keep.end()) s->removeFromSuperview();
    for (auto& v : keep)
        if (v->superview().get() != this) addSubview(v);
    leftViews_ = std::move(left);
    rightViews_ = std::move(right);
    titleView_ = std::move(title);
    setNeedsLayout();
    // Lays out now so the frames are final when refresh returns.
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    // place keeps a view's size, sets its x and centres it vertically, rounding to whole points.
    auto place = [&](const std::shared_ptr<View>& v, double x) {
        Rect f = v->frame();
        v->setFrame(Rect(x, std::round((h - f.height()) / 2), f.width(), f.height()));
    };
    double leftEdge = kSideMargin;
    if (isBackButtonShown()) {
        // Resized on every layout before placement.
        backButton_->sizeToFit();
        place(backButton_, kSideMargin);
        // With the back button 44 wide at x 8, leftEdge becomes 60.
        leftEdge = backButton_->frame().maxX() + kItemSpacing;
    }
    for (auto& v : leftViews_) {
        place(v, leftEdge);
        leftEdge = v->frame().maxX() + kItemSpacing;
    }
    double rightEdge = w - kSideMargin;
    for (auto& v : rightViews_) {
        // Right views go inward in vector order, so the first sits rightmost: with w 320 and a
        // 44-wide view, x is 268 and rightEdge becomes 260.
        rightEdge -= v->frame().width();
        place(v, rightEdge);
        rightEdge -= kItemSpacing;
    }
    if (!titleView_) return;
    if (titleView_ == titleLabel_) {
        // The label takes its text's width, centred on the bar while the items leave room.
        Size t = titleLabel_->sizeThatFits({0, 0});
        // The larger of the two occupied sides is used on both, keeping the title centred: with w
        // 320, leftEdge 60 and rightEdge 260, side is 60 and maxW is 200.
        double side = std::max(leftEdge, w - rightEdge);
        double maxW = std::max(0.0, w - 2 * side);
        double tw = std::min(std::ceil(t.width), maxW);
        titleLabel_->setFrame(Rect(std::round((w - tw) / 2), std::round((h - std::ceil(t.height)) / 2), tw,
                                   std::ceil(t.height)));
    } else {
        // A title view keeps its own size and is centred on the bar without regard to the items.
        Rect f = titleView_->frame();
        titleView_->setFrame(Rect(std::round((w - f.width()) / 2), std::round((h - f.height()) / 2), f.width(),
                                  f.height()));
    }
}

}  // namespace kit
