/*
 * Shows the failed-application screen. viewDidLoad builds the fail view at the top of the design
 * grid and, just below it, a strip with the finish button, whose tap dismisses the presented
 * screen. The left item is made with an empty title.
 */
#include "financing/MVApplyFailController.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVApplyFailController::MVApplyFailController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::headerGround()}) {}

void MVApplyFailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("申请失败");
    createNavLeftItemWithTitle(std::string());
    setupTitleView();
    setupBottomView();
}

void MVApplyFailController::setupTitleView() {
    failView_ = MVApplyFailView::applyFailView();
    failView_->setFrame(scaleFrame6({0, 0, 750, 564}));
    view()->addSubview(failView_);
}

void MVApplyFailController::setupBottomView() {
    // The strip starts at design y 564, where the fail view's frame ends.
    auto bottom = std::make_shared<kit::View>(scaleFrame6({0, 564, 750, 160}));
    finishBtn_ = std::make_shared<MVFinishBtn>();
    finishBtn_->setTitle(std::string("完成"));
    finishBtn_->setAccessibilityIdentifier("finishBtn");
    // The screen's own button.
    finishBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { finishBtnClick(); });
    setDefaultButton(finishBtn_);
    bottom->addSubview(finishBtn_);
    view()->addSubview(bottom);
}

void MVApplyFailController::finishBtnClick() { dismissViewControllerAnimated(true); }
