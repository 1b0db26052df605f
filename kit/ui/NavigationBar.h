#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Control.h"
#include "kit/ui/Font.h"
#include "kit/ui/View.h"

namespace kit {

class BarButtonItem;
class Label;
class NavigationItem;

// The bar's own text buttons: the back chevron and title-only items. The
// text dims while a touch is down on it.
class NavigationBarButton : public Control {
public:
    explicit NavigationBarButton(std::string text, Font font = Font::system(17));
    const std::shared_ptr<Label>& label() const { return label_; }
    void setTintColor(Color c);
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    std::string className() const override { return "NavigationBarButton"; }

protected:
    void stateDidChange() override;

private:
    std::shared_ptr<Label> label_;
    Color tint_ = Color::rgb(0, 122, 255);
};

// How the bar draws its title label.
struct TitleTextAttributes {
    Color color = Color::black();
    Font font = Font::boldSystem(17);
};

// The bar across the top of a navigation controller's view: 44 points high
// at y 20, under the status bar. It shows the top controller's item: the
// title (label or title view) centred, left items from x 8, right items
// ending 8 from the right edge, and a back button ("<") when the item has no
// left item, does not hide the back button, and there is a screen to go back to.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kSideMargin = 8;
    static constexpr double kItemSpacing = 8;

    NavigationBar();
    explicit NavigationBar(Rect frame);
    ~NavigationBar() override;

    // Translucent (the default): content runs under the bar. Opaque: it starts below.
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t);
    // The bar's colour; clear means the platform's light default.
    Color barTintColor() const { return barTintColor_; }
    void setBarTintColor(Color c);
    // Colour of the back chevron and title items.
    Color tintColor() const { return tintColor_; }
    void setTintColor(Color c);
    // Colour and font of the title label (a title view keeps its own look).
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes a);

    // --- what it shows ------------------------------------------------------------
    void setTopItem(std::shared_ptr<NavigationItem> item, bool canGoBack);
    const std::shared_ptr<NavigationItem>& topItem() const { return item_; }
    // The title label (shown when the item has no title view).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // The view in the title's place now (the item's title view or the label); null when empty.
    std::shared_ptr<View> currentTitleView() const;
    // The back button, shown only when the rules above allow it.
    const std::shared_ptr<NavigationBarButton>& backButton() const { return backButton_; }
    bool isBackButtonShown() const;
    // The views placed for the left and right items, left to right.
    const std::vector<std::shared_ptr<View>>& leftViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightViews() const { return rightViews_; }
    // What the driver's `back` taps: the first left item's view, else the
    // back button when shown; null when neither is there.
    std::shared_ptr<View> leftItemView() const;
    // Brings the bar in line with its item (done on every item change).
    void refresh();

    // Set by the navigation controller.
    std::function<void()> onBack;
    std::function<void()> onGeometryChange;

    void setHidden(bool h);
    void layoutSubviews() override;
    std::string className() const override { return "NavigationBar"; }

private:
    std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item);
    void applyLook();

    bool translucent_ = true;
    Color barTintColor_ = Color::clear();
    Color tintColor_ = Color::rgb(0, 122, 255);
    TitleTextAttributes titleAttributes_;

    std::shared_ptr<NavigationItem> item_;
    bool canGoBack_ = false;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<NavigationBarButton> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_, rightViews_;
    // Buttons made for title-only items, kept while their item shows.
    std::vector<std::pair<std::weak_ptr<BarButtonItem>, std::shared_ptr<NavigationBarButton>>> itemButtons_;
    std::shared_ptr<View> titleView_;
};

}  // namespace kit
