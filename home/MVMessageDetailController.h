#pragma once
#include <memory>
#include <string>

#include "app/ZTBaseController.h"
#include "home/MVMessageModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"

// One message in full. Opened by the message centre (pushed) or by push
// routing with the origin "remote" (the root of a presented stack, closed by
// its right button).
class MVMessageDetailController : public ZTBaseController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The close button: dismisses the presented stack.
    void rightItemClick() override;

    const MVMessageModel& messageModel() const { return messageModel_; }
    void setMessageModel(MVMessageModel model) { messageModel_ = std::move(model); }
    const std::string& fromController() const { return fromController_; }
    void setFromController(std::string from) { fromController_ = std::move(from); }

    KIT_CLASS_NAME(MVMessageDetailController)

private:
    void setupMessageDetailView();

    MVMessageModel messageModel_;
    std::string fromController_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> timeLabel_;
    std::shared_ptr<kit::Label> contentLabel_;
};
