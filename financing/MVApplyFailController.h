#pragma once
#include <memory>

#include "app/MVFinishBtn.h"
#include "app/ZTBaseController.h"
#include "financing/MVApplyFailView.h"
#include "kit/foundation/ClassName.h"

// "申请失败": the end of a financing application that did not go through.
// Presented over the road; "完成" dismisses it, and the bar offers no way back.
class MVApplyFailController : public ZTBaseController {
public:
    MVApplyFailController();

    void viewDidLoad() override;
    void leftItemClick() override {}
    void finishBtnClick();

    const std::shared_ptr<MVApplyFailView>& failView() const { return failView_; }
    const std::shared_ptr<MVFinishBtn>& finishBtn() const { return finishBtn_; }

    KIT_CLASS_NAME(MVApplyFailController)

private:
    void setupTitleView();
    void setupBottomView();

    std::shared_ptr<MVApplyFailView> failView_;
    std::shared_ptr<MVFinishBtn> finishBtn_;
};
