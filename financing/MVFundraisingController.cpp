/*
 * Builds the last screen of a loan or renewal request. On load it asks the loan list to reload,
 * shows the result record in the body that matches the road taken, and sets up the way back to the
 * list. Which way back it offers depends on the screen height.
 */
#include "financing/MVFundraisingController.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "financing/FinancingRoad.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Screen.h"

namespace {
// A 480-point-high screen has no room for the finish button: the bar closes instead.
bool isShortScreen() { return kit::Screen::size().height <= 480; }
}  // namespace

MVFundraisingController::MVFundraisingController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::headerGround()}) {}

void MVFundraisingController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    view()->setBackgroundColor(Palette::headerGround());
    // Posted once on load, with this screen as the sender.
    kit::NotificationCenter::defaultCenter().post(FinancingRoad::kReloadList, this);
    setTitle("开始筹款");
    // The body reads the model only here, so the model must be set before load. The renewal body
    // is taller, 462 design points against 416.
    if (loanResultModel_.fromRenewLoan) {
        fundraisingView_ = MVReloanFundView::reloanFundView();
        fundraisingView_->setFrame(scaleFrame({0, 0, 320, 462}));
    } else {
        fundraisingView_ = MVFundraisingView::fundraisingView();
        fundraisingView_->setFrame(scaleFrame({0, 0, 320, 416}));
    }
    fundraisingView_->setLoanResultModel(loanResultModel_);
    view()->addSubview(fundraisingView_);

    // On a short screen the finish button is hidden and a close item on the bar replaces it.
    if (isShortScreen()) {
        createNavLeftItemWithTitle(std::nullopt, std::nullopt, std::nullopt, std::string("common_close_gray"));
        rightNavBtn()->setAccessibilityIdentifier("common_close_gray");
        fundraisingView_->finishBtn()->setHidden(true);
    } else {
        // An empty left button whose tap does nothing: no way back by the bar.
        createNavLeftItemWithTitle(std::string(""));
        fundraisingView_->finishBtn()->setHidden(false);
        fundraisingView_->finishBtn()->addAction(kit::ControlEventTouchUpInside,
                                                 [this](kit::Control&) { finishBtnClick(); });
        setDefaultButton(fundraisingView_->finishBtn());
    }
}

void MVFundraisingController::finishBtnClick() { FinancingRoad::returnToList(*this); }

void MVFundraisingController::leftItemClick() {}

// Runs the base handling first, then returns to the list just as the finish button does.
void MVFundraisingController::rightItemClick() {
    ZTBaseController::rightItemClick();
    finishBtnClick();
}
