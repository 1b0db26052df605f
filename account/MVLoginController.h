/*
 * Declares the SMS-code login screen, which acts as the delegate of its own SMS cell, check
 * header, check footer and text fields, so every tap and edit in those views comes back to this
 * one controller. The gate fills requestData and the continuation before it pushes the screen. The
 * views are then built, and their handles are kept in the shared_ptr fields that the accessors
 * expose. A text-change observation and a delayed call are held as members, so both stay alive
 * exactly as long as the controller.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/MVCheckCellFooterView.h"
#include "account/MVCheckCellHeaderView.h"
#include "account/MVSmsCell.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

// SMS-code login of a registered number, pushed by the login gate with the
// start reply's bizCode and the number. Success saves the user (the wrapper),
// posts "refreshHome", runs the continuation once and closes the gate's stack.
class MVLoginController : public ZTBaseController,
                          public MVSmsCellDelegate,
                          public MVCheckCellHeaderViewDelegate,
                          public MVCheckCellFooterViewDelegate,
                          public kit::TextFieldDelegate {
public:
    MVLoginController();

    // {"bizCode", "cell"}, set by the gate.
    const kit::Json& requestData() const { return requestData_; }
    void setRequestData(kit::Json data) { requestData_ = std::move(data); }
    const std::function<void()>& toSomeController() const { return toSomeController_; }
    // The continuation is stored by value, so the caller's copy can go away after this call.
    void setToSomeController(std::function<void()> block) { toSomeController_ = std::move(block); }

    void viewDidLoad() override;

    using MVSmsCellDelegate::sendSms;
    // The using declaration above keeps the base class's other sendSms overloads visible next to
    // this override.
    void sendSms(MVSmsCell& cell, std::function<void(bool)> complete) override;
    // This is the header view's keyboard callback, spelled "Keyboard". The footer's callback below
    // is spelled "KeyBoard". Each spelling must match its own delegate, because with override a
    // rename fails to compile.
    void clickRemoveKeyboardBtn(MVCheckCellHeaderView& view) override;
    void clickNextStepBtn(MVCheckCellFooterView& view) override;
    // This is the footer's callback; see the header's spelling above.
    void clickRemoveKeyBoardBtn(MVCheckCellFooterView& view) override;
    void textFieldDidBeginEditing(kit::TextField& field) override;
    void textFieldDidEndEditing(kit::TextField& field) override;

    // Made when the view loads.
    const std::shared_ptr<kit::TableView>& loginTableView() const { return loginTableView_; }
    const std::shared_ptr<MVCheckCellHeaderView>& checkCellHeaderView() const { return checkCellHeaderView_; }
    const std::shared_ptr<MVCheckCellFooterView>& checkCellFooterView() const { return checkCellFooterView_; }
    const std::shared_ptr<MVSmsCell>& smsCell() const { return smsCell_; }

    KIT_CLASS_NAME(MVLoginController)

private:
    void textDidChange();
    void loginSucceeded();

    // The default is an empty object rather than null, so key lookups made before the gate sets
    // the data still read from an object.
    kit::Json requestData_ = kit::Json::object();
    std::function<void()> toSomeController_;
    std::shared_ptr<kit::TableView> loginTableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVCheckCellHeaderView> checkCellHeaderView_;
    std::shared_ptr<MVCheckCellFooterView> checkCellFooterView_;
    std::shared_ptr<MVSmsCell> smsCell_;
    kit::Observation textChange_;
    // The delayed call is held as a member, so a pending restyle belongs to this controller's
    // lifetime.
    kit::DelayedCall restyle_;
    bool signedIn_ = false;
};
