#pragma once
#include <memory>
#include <string>

#include "app/MVGuideControllerDelegate.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"

// The first-run guide: four full-screen pictures paged by swiping or by
// tapping the page edges; the start button drawn on the last picture hands
// control back to the delegate.
class MVGuideController : public ZTBaseController {
public:
    static constexpr int kPageCount = 4;

    void viewDidLoad() override;
    // The left edge: one page back (nothing on the first page).
    void toBeforePage();
    // The right edge: one page on (nothing on the last page).
    void toNextPage();
    // Keeps the edge areas on the visible page.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    // The start button.
    void removeGuideView();

    std::shared_ptr<MVGuideControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVGuideControllerDelegate> d) { delegate_ = std::move(d); }

    const std::shared_ptr<kit::ScrollView>& guideSView() const { return guideSView_; }
    const std::shared_ptr<kit::Button>& leftBtn() const { return leftBtn_; }
    const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
    const std::shared_ptr<kit::Button>& startBtn() const { return startBtn_; }

    // The picture of page i (1 to 4) for a screen of that height.
    static std::string pictureName(int page, double screenHeight);

    KIT_CLASS_NAME(MVGuideController)

private:
    // The page the pager shows or is heading for, rounded, so a tap during a
    // page animation steps on from a whole page.
    int currentPage() const;
    void showPage(int page);

    std::shared_ptr<kit::ScrollView> guideSView_;
    std::shared_ptr<kit::Button> leftBtn_;
    std::shared_ptr<kit::Button> rightBtn_;
    std::shared_ptr<kit::Button> startBtn_;
    std::weak_ptr<MVGuideControllerDelegate> delegate_;
};
