/*
 * Runs the gate's phone-number screen. viewDidLoad builds a one-row table from the shared form
 * pieces, and each edit restyles the next button after a short delay. The next button sends the
 * start request, and the reply's bizCode picks the login or registration screen. That screen is
 * pushed on the gate's own stack with the number and the opener's continuation. checking_ spans
 * request and reply so taps in between are ignored; the reply handler and startFailed each clear
 * it.
 */
#include "account/MVCheckCellController.h"

#include "account/AccountForm.h"
#include "account/MVLoginController.h"
#include "account/MVRegisterController.h"
#include "account/MVUserTool.h"
#include "app/FieldPaste.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"

MVCheckCellController::MVCheckCellController() : ZTBaseController(AccountForm::screenOptions()) {}

std::shared_ptr<MVCheckCellController> MVCheckCellController::presentFrom(kit::ViewController& from,
                                                                           std::function<void()> toSomeController) {
    auto gate = std::make_shared<MVCheckCellController>();
    auto nav = std::make_shared<kit::NavigationController>(gate);
    from.presentViewController(nav, true);
    // The continuation is set after presenting. It is read only when a start reply is routed,
    // which needs a tap after the view is up.
    gate->setToSomeController(std::move(toSomeController));
    return gate;
}

void MVCheckCellController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("验证手机号");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));

    checkCellHeaderView_ = MVCheckCellHeaderView::checkCellHeaderView();
    // The 320-unit header height matches the 320 passed to formSection below.
    checkCellHeaderView_->setFrame({0, 0, scaleScreenWidth(), scaleHeight6(320)});
    checkCellHeaderView_->cellNumberLabel()->setHidden(true);
    checkCellHeaderView_->setDelegate(kit::weakOf(this));
    // No title and no agreement: the footer keeps its default title and hides the agreement
    // button.
    checkCellFooterView_ = AccountForm::makeFooter(kit::weakOf(this), std::nullopt, false);
    setDefaultButton(checkCellFooterView_->nextStepBtn());
    inputWithImgCell_ = std::make_shared<MVInputWithImgCell>();
    inputWithImgCell_->setInputWithImgCellModel({"login_cell", "请输入手机号码"});
    const auto& field = inputWithImgCell_->inputTextField();
    FieldPaste::holdMobileNumber(*field);
    field->setAccessibilityIdentifier("phoneField");
    field->setDelegate(kit::weakOf(this));

    checkCellTableView_ = AccountForm::makeTable(*this);
    table_ = kit::StaticTable::attach(
        *checkCellTableView_,
        {AccountForm::formSection(inputWithImgCell_, checkCellHeaderView_, 320, checkCellFooterView_)},
        kit::weakOf(this));
    // Each text change of the phone field reaches textDidChange. The observation lives in
    // textChange_, so it lasts as long as the screen does.
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification, field.get(),
                                   [this](const kit::Notification&) { textDidChange(); });
}

void MVCheckCellController::leftItemClick() { dismissViewControllerAnimated(true); }

// --- typing -----------------------------------------------------------------------------

void MVCheckCellController::textDidChange() {
    // The restyle reads the field's text when the delay ends, not as it was at the keystroke.
    restyle_.start(AccountForm::kRestyleDelay, [this] {
        AccountForm::enableWhenFilled(*checkCellFooterView_, *inputWithImgCell_->inputTextField());
    });
}

// Each call moves the view 60 from where it is, so begin and end must pair.
void MVCheckCellController::textFieldDidBeginEditing(kit::TextField&) { AccountForm::riseWhileEditing(*view(), true); }
void MVCheckCellController::textFieldDidEndEditing(kit::TextField&) { AccountForm::riseWhileEditing(*view(), false); }

void MVCheckCellController::clickRemoveKeyboardBtn(MVCheckCellHeaderView&) {
    inputWithImgCell_->inputTextField()->resignFirstResponder();
}

void MVCheckCellController::clickRemoveKeyBoardBtn(MVCheckCellFooterView&) { view()->endEditing(true); }

// --- next step ----------------------------------------------------------------------------

void MVCheckCellController::clickNextStepBtn(MVCheckCellFooterView&) {
    // One start request at a time: a second would send a second SMS.
    if (checking_) return;
    // Unlike enableWhenFilled, this takes the text with its spaces as typed.
    const std::string cell = inputWithImgCell_->inputTextField()->text();
    if (Service::whetherAnEmptyString(cell)) {
        Service::showErrorWithMsg("请输入手机号");
        return;
    }
    if (!Service::determineThePhoneNumberFormat(cell)) {
        Service::showErrorWithMsg("手机号格式不正确，请重新输入");
        return;
    }
    // The flag is set only after both checks pass, so a rejected number leaves the button usable.
    checking_ = true;
    MVUserTool::checkCellWithCell(
        cell,
        kit::weakBind(this,
                      [cell](MVCheckCellController& gate, const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                          // Cleared before routing, so the flag is free again whether or not
                          // bizCode leads anywhere.
                          gate.checking_ = false;
                          gate.routeStartReply(reply, cell);
                      }),
        kit::weakBind(&MVCheckCellController::startFailed, this));
}

// Routed by bizCode whatever `success` says. The number handed on is the one
// the code was sent to, not what the field holds by now.
void MVCheckCellController::routeStartReply(const kit::Json& reply, const std::string& cell) {
    const kit::Json bizCode = kit::valueForKey(reply, "bizCode");
    const long long route = kit::integerValue(bizCode);
    // Any other bizCode, such as a missing key or 0, leaves the screen as it is and pushes
    // nothing.
    if (route != kBizCodeRegistered && route != kBizCodeNew) return;
    auto nav = navigationController();
    if (!nav) return;
    kit::Json requestData = kit::Json::object();
    // bizCode is passed on as the reply gave it; only an absent key becomes null.
    requestData["bizCode"] = kit::isAbsent(bizCode) ? kit::Json() : bizCode;
    requestData["cell"] = cell;
    if (route == kBizCodeRegistered) {
        auto login = std::make_shared<MVLoginController>();
        login->setRequestData(requestData);
        // Both screens get the continuation the opener handed the gate.
        login->setToSomeController(toSomeController_);
        nav->pushViewController(login, true);
    } else {
        auto registration = std::make_shared<MVRegisterController>();
        registration->setRequestData(requestData);
        registration->setToSomeController(toSomeController_);
        nav->pushViewController(registration, true);
    }
}
