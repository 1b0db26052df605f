#pragma once
#include <memory>
#include <string>

#include "app/ZTBaseController.h"
#include "home/MVMessageDetailView.h"
#include "home/MVMessageModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"

// One message in full. Opened by the message centre (pushed, back button) or
// by push routing with the origin "remote" (the root of a presented stack,
// closed by its right button). A message carrying share data also shows
// "返回首页", which goes back to the first screen of the stack.
class MVMessageDetailController : public ZTBaseController {
public:
    static constexpr const char* kRemote = "remote";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The close button: dismisses the presented stack.
    void rightItemClick() override;

    const MVMessageModel& messageModel() const { return messageModel_; }
    void setMessageModel(MVMessageModel model) { messageModel_ = std::move(model); }
    const std::string& fromController() const { return fromController_; }
    void setFromController(std::string from) { fromController_ = std::move(from); }

    std::shared_ptr<MVMessageDetailView> detailView() const { return detailView_.lock(); }
    // Null for a message without share data.
    const std::shared_ptr<kit::Button>& shareBtn() const { return shareBtn_; }

    void setupMessageDetailView();
    void setupShareBtn();
    void shareBtnClick();
    // Tells the service the message was read. Opening a message does not call it.
    void markMessageRead();

    KIT_CLASS_NAME(MVMessageDetailController)

private:
    MVMessageModel messageModel_;
    std::string fromController_;
    std::weak_ptr<MVMessageDetailView> detailView_;
    std::shared_ptr<kit::Button> shareBtn_;
};
