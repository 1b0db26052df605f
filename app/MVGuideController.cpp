/*
 * Builds the guide pager in viewDidLoad and keeps its edge buttons on the visible page. Taps on
 * the edges go through currentPage and showPage, which move the buttons and animate the offset;
 * swipes reach scrollViewDidScroll, which moves the buttons as the offset changes. The start
 * button only tells the delegate.
 */
#include "app/MVGuideController.h"

#include "app/Palette.h"
#include "kit/foundation/WeakBind.h"

#include <algorithm>
#include <cmath>

#include "app/UIViewExtension.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Screen.h"

namespace {

bool isShortScreen(double height) { return height == 480; }

}  // namespace

std::string MVGuideController::pictureName(int page, double screenHeight) {
    // Page 3 gives "guide3", or "guide3_4" on a screen 480 points high.
    std::string name = "guide" + std::to_string(page);
    if (isShortScreen(screenHeight)) name += "_4";
    return name;
}

void MVGuideController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    const kit::Size screen = kit::Screen::size();
    const double W = screen.width;
    const double H = screen.height;
    const bool shortScreen = isShortScreen(H);

    guideSView_ = std::make_shared<kit::ScrollView>(kit::Rect(0, 0, W, H));
    // Four screen widths side by side, one picture each; paging makes a swipe stop on a whole
    // page.
    guideSView_->setContentSize({kPageCount * W, H});
    guideSView_->setPagingEnabled(true);
    guideSView_->setBounces(false);
    guideSView_->setShowsHorizontalScrollIndicator(false);
    guideSView_->setShowsVerticalScrollIndicator(false);
    guideSView_->setDelegate(kit::weakOf(this));

    for (int i = 1; i <= kPageCount; ++i) {
        auto picture = std::make_shared<kit::ImageView>(kit::Rect((i - 1) * W, 0, W, H));
        picture->setImage(kit::Image::named(pictureName(i, H)));
        guideSView_->addSubview(picture);
    }

    // On taller screens the edge buttons sit lower on the grid: y 500 rather than 420.
    const double edgeY = shortScreen ? 420 : 500;
    leftBtn_ = std::make_shared<kit::Button>();
    setScaleFrame6(leftBtn_, {0, edgeY, 60, 90});
    leftBtn_->setAccessibilityIdentifier("guideLeft");
    leftBtn_->addTarget(this, kit::ControlEventTouchUpInside, kit::weakBind(&MVGuideController::toBeforePage, this));
    guideSView_->addSubview(leftBtn_);

    rightBtn_ = std::make_shared<kit::Button>();
    setScaleFrame6(rightBtn_, {690, edgeY, 60, 90});
    rightBtn_->setAccessibilityIdentifier("guideRight");
    rightBtn_->addTarget(this, kit::ControlEventTouchUpInside, kit::weakBind(&MVGuideController::toNextPage, this));
    guideSView_->addSubview(rightBtn_);

    // Transparent: the start button is drawn in the fourth picture.
    startBtn_ = std::make_shared<kit::Button>();
    // x 2250 is three grid widths of 750, which puts the button on the fourth page.
    setScaleFrame6(startBtn_, {2250, shortScreen ? 970.0 : 1155.0, 750, 120});
    startBtn_->setBackgroundColor(kit::Color::clear());
    startBtn_->setBorderWidth(1);
    startBtn_->setBorderColor(kit::Color::clear());
    startBtn_->setTitleColor(Palette::guideStart(), kit::ControlStateNormal);
    startBtn_->setAccessibilityIdentifier("guideStart");
    startBtn_->addTarget(this, kit::ControlEventTouchUpInside,
                         kit::weakBind(&MVGuideController::removeGuideView, this));
    guideSView_->addSubview(startBtn_);

    view()->addSubview(guideSView_);
}

int MVGuideController::currentPage() const {
    const double W = guideSView_->bounds().width();
    // A pager with no width has no pages to count.
    if (W <= 0) return 0;
    // An offset of 1.6 widths rounds to page 2; the clamp keeps an overscrolled offset within
    // pages 0 to 3.
    const int page = static_cast<int>(std::lround(guideSView_->contentOffset().x / W));
    return std::clamp(page, 0, kPageCount - 1);
}

void MVGuideController::showPage(int page) {
    const double W = guideSView_->bounds().width();
    const double x = page * W;
    // The buttons move before the animation starts, so they are already on the new page.
    setX(*leftBtn_, x);
    // The grid's 690 of 750, scaled to the pager width, puts the right button at the page's right
    // edge.
    setX(*rightBtn_, x + 690 * W / 750);
    auto pager = guideSView_;
    kit::View::animate(0.25, [pager, x] { pager->setContentOffset({x, 0}); });
}

void MVGuideController::toBeforePage() {
    const int page = currentPage();
    if (page == 0) return;
    showPage(page - 1);
}

void MVGuideController::toNextPage() {
    const int page = currentPage();
    if (page == kPageCount - 1) return;
    showPage(page + 1);
}

void MVGuideController::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // Only the guide pager moves the buttons.
    if (&scrollView != guideSView_.get()) return;
    const double offset = scrollView.contentOffset().x;
    const double W = scrollView.bounds().width();
    setX(*leftBtn_, offset);
    setX(*rightBtn_, offset + 690 * W / 750);
}

void MVGuideController::removeGuideView() {
    // Without a live delegate the tap does nothing.
    if (auto d = delegate_.lock()) d->clickRemoveGuideViewBtn(*this);
}
