#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/MVCheckCellFooterView.h"
#include "account/MVRegisterFinishController.h"
#include "account/MVRegisterHeaderView.h"
#include "account/MVSmsCell.h"
#include "app/MVInputCell.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

// Registration of a new number with the SMS code and an optional invitation
// code, pushed by the login gate. Taps on the next step within 0.5 s send one
// request; success (the user is saved) leads to the nickname step.
class MVRegisterController : public ZTBaseController,
                             public MVCheckCellFooterViewDelegate,
                             public kit::TextFieldDelegate,
                             public MVSmsCellDelegate {
public:
    // Longer than any invitation code the service gives out.
    static constexpr int kInviteCodeLength = 32;
    static constexpr double kDebounceSeconds = 0.5;
    static constexpr const char* kAgreementTitle = "软件许可使用协议";
    static constexpr const char* kAgreementPath = "mobile/software_permission_agreement.html";

    MVRegisterController();

    const kit::Json& requestData() const { return requestData_; }
    void setRequestData(kit::Json data) { requestData_ = std::move(data); }
    const std::function<void()>& toSomeController() const { return toSomeController_; }
    void setToSomeController(std::function<void()> block) { toSomeController_ = std::move(block); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    using MVSmsCellDelegate::sendSms;
    void sendSms(MVSmsCell& cell, std::function<void(bool)> complete) override;
    void clickNextStepBtn(MVCheckCellFooterView& view) override;
    void clickRemoveKeyBoardBtn(MVCheckCellFooterView& view) override;
    void clickAgreementBtn(MVCheckCellFooterView& view) override;
    // Sends the registration (0.5 s after the last tap).
    void todoSomething();

    // Made when the view loads.
    const std::shared_ptr<kit::TableView>& registerTableView() const { return registerTableView_; }
    const std::shared_ptr<MVSmsCell>& smsCell() const { return smsCell_; }
    const std::shared_ptr<MVInputCell>& inputCell() const { return inputCell_; }
    const std::shared_ptr<MVCheckCellFooterView>& checkCellFooterView() const { return checkCellFooterView_; }
    const std::shared_ptr<MVRegisterHeaderView>& registerHeaderView() const { return registerHeaderView_; }
    const std::shared_ptr<MVRegisterFinishController>& registerFinishController();
    const std::string& inviteCode() const { return inviteCode_; }

    KIT_CLASS_NAME(MVRegisterController)

private:
    void textDidChange();
    void updateNextButton();
    void registered();
    std::shared_ptr<MVInputCell> makeInviteCell();

    kit::Json requestData_ = kit::Json::object();
    std::function<void()> toSomeController_;
    std::shared_ptr<kit::TableView> registerTableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVSmsCell> smsCell_;
    std::shared_ptr<MVInputCell> inputCell_;
    std::shared_ptr<MVCheckCellFooterView> checkCellFooterView_;
    std::shared_ptr<MVRegisterHeaderView> registerHeaderView_;
    std::shared_ptr<MVRegisterFinishController> registerFinishController_;
    std::string inviteCode_;
    kit::Observation textChange_;
    kit::DelayedCall restyle_;
    // Taps in quick succession send one request, after the last of them.
    kit::DelayedCall send_;
    bool focused_ = false;
};
