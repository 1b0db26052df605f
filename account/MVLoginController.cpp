#include "account/MVLoginController.h"

#include "account/MVCheckCellController.h"
#include "account/MVUserTool.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Values.h"

namespace {
constexpr const char* kRestyle = "changeNextBtnStyle";

std::string cellOf(const kit::Json& requestData) { return kit::textOfValue(kit::valueForKey(requestData, "cell")); }
}  // namespace

MVLoginController::MVLoginController() = default;

MVLoginController::~MVLoginController() {
    if (kit::RunLoop::hasMain()) kit::RunLoop::main().cancelAll(this);
}

void MVLoginController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("登录");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    loginTableView_ = MVCheckCellController::makeTable(*this);
    auto self = std::static_pointer_cast<MVLoginController>(shared_from_this());
    loginTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    loginTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                   smsCell()->inputTextField().get(),
                                   [this](const kit::Notification&) { textDidChange(); });
    // The gate's start request has just sent the code.
    smsCell()->justBeginTimer();
}

void MVLoginController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    changeNavStyle();
    changeGrayBgColor();
}

void MVLoginController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    Service::hideAlertView();
    view()->endEditing(true);
}

// --- table ---------------------------------------------------------------------------

int MVLoginController::numberOfRowsInSection(kit::TableView&, int) { return 1; }

std::shared_ptr<kit::TableViewCell> MVLoginController::cellForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return smsCell();
}

double MVLoginController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(130); }
double MVLoginController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight6(425); }
double MVLoginController::heightForFooterInSection(kit::TableView&, int) { return scaleHeight6(500); }

std::shared_ptr<kit::View> MVLoginController::viewForHeaderInSection(kit::TableView&, int) {
    const auto& header = checkCellHeaderView();
    header->cellNumberLabel()->setHidden(false);
    header->cellNumberLabel()->setAttributedText(MVCheckCellHeaderView::sentCodeText(cellOf(requestData_)));
    return header;
}

std::shared_ptr<kit::View> MVLoginController::viewForFooterInSection(kit::TableView&, int) {
    return checkCellFooterView();
}

const std::shared_ptr<MVCheckCellHeaderView>& MVLoginController::checkCellHeaderView() {
    if (!checkCellHeaderView_) {
        checkCellHeaderView_ = MVCheckCellHeaderView::checkCellHeaderView();
        checkCellHeaderView_->setDelegate(std::static_pointer_cast<MVLoginController>(shared_from_this()));
    }
    return checkCellHeaderView_;
}

const std::shared_ptr<MVCheckCellFooterView>& MVLoginController::checkCellFooterView() {
    if (!checkCellFooterView_) {
        checkCellFooterView_ = MVCheckCellFooterView::checkCellFooterView();
        checkCellFooterView_->setDelegate(std::static_pointer_cast<MVLoginController>(shared_from_this()));
        checkCellFooterView_->nextStepBtn()->setTitle(std::string("登录"), kit::ControlStateNormal);
        checkCellFooterView_->agreementBtn()->setHidden(true);
    }
    return checkCellFooterView_;
}

const std::shared_ptr<MVSmsCell>& MVLoginController::smsCell() {
    if (!smsCell_) {
        smsCell_ = std::make_shared<MVSmsCell>();
        auto self = std::static_pointer_cast<MVLoginController>(shared_from_this());
        const auto& field = smsCell_->inputTextField();
        field->setKeyboardType(kit::KeyboardType::NumberPad);
        field->setPlaceholder("请输入短信验证码");
        field->setDelegate(self);
        smsCell_->iconImageView()->setImage(kit::Image::named("login_code"));
        smsCell_->setDelegate(self);
    }
    return smsCell_;
}

// --- typing -------------------------------------------------------------------------------

void MVLoginController::textDidChange() {
    const auto& field = smsCell()->inputTextField();
    if (kit::utf8Length(field->text()) > static_cast<std::size_t>(kCodeLength))
        field->setText(kit::utf8Prefix(field->text(), kCodeLength));
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::RunLoop::main().postDelayed(
        0.1,
        [weak] {
            auto s = weak.lock();
            if (!s) return;
            auto& login = static_cast<MVLoginController&>(*s);
            const bool empty = Service::removeSpacesFromString(login.smsCell()->inputTextField()->text()).empty();
            login.checkCellFooterView()->nextStepBtn()->changeNextBtnStyleWithIndex(empty ? 0 : 1);
        },
        this, kRestyle);
}

void MVLoginController::textFieldDidBeginEditing(kit::TextField&) { MVCheckCellController::moveView(*view(), -60); }
void MVLoginController::textFieldDidEndEditing(kit::TextField&) { MVCheckCellController::moveView(*view(), 60); }

void MVLoginController::clickRemoveKeyboardBtn(MVCheckCellHeaderView&) { view()->endEditing(true); }
void MVLoginController::clickRemoveKeyBoardBtn(MVCheckCellFooterView&) { view()->endEditing(true); }

// --- sign in ------------------------------------------------------------------------------

void MVLoginController::clickNextStepBtn(MVCheckCellFooterView&) {
    if (signedIn_) return;
    const kit::Json cell = kit::valueForKey(requestData_, "cell");
    const std::string code = smsCell()->inputTextField()->text();
    const kit::Json bizCode = kit::valueForKey(requestData_, "bizCode");
    if (Service::whetherAnEmptyString(kit::textOfValue(cell))) {
        Service::showErrorWithMsg("请输入手机号");
        return;
    }
    if (Service::whetherAnEmptyString(code)) {
        Service::showErrorWithMsg("请输入手机验证码");
        return;
    }
    if (!Service::determineThePhoneNumberFormat(cell)) {
        Service::showErrorWithMsg("手机号格式不正确，请重新输入");
        return;
    }
    if (!Service::isRightFormatPhoneCaptcha(code)) {
        Service::showErrorWithMsg("手机验证码格式不正确，请重新输入");
        return;
    }
    if (Service::whetherAnEmptyString(kit::textOfValue(bizCode))) {
        Service::showErrorWithMsg("交易码异常");
        return;
    }
    showWaitingView();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    MVUserTool::verifyCodeWithParam(
        {{"cell", cell}, {"bizCode", bizCode}, {"userInput", code}},
        [weak](const ZTHTTPClient::OperationPtr&, const kit::Json&) {
            if (auto s = weak.lock()) static_cast<MVLoginController&>(*s).loginSucceeded();
        },
        [weak](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {
            if (auto s = weak.lock()) static_cast<MVLoginController&>(*s).hidenWaitngView();
        });
}

void MVLoginController::loginSucceeded() {
    // A second reply (two taps) must not post or continue again.
    if (signedIn_) return;
    signedIn_ = true;
    hidenWaitngView();
    kit::NotificationCenter::defaultCenter().post("refreshHome");
    auto continuation = std::move(toSomeController_);
    toSomeController_ = nullptr;
    if (continuation) continuation();
    dismissViewControllerAnimated(true);
}

void MVLoginController::sendSms(MVSmsCell& cell, std::function<void(bool)> complete) {
    const std::string number = cellOf(requestData_);
    if (Service::whetherAnEmptyString(number)) {
        Service::showErrorWithMsg("手机号格式不正确，请重新输入");
        cell.timeBtn()->setUserInteractionEnabled(true);
        return;
    }
    showWaitingView();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The gate's bizCode stays: the resend's is not taken over.
    MVUserTool::checkCellWithCell(
        number,
        [weak, complete](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
            if (auto s = weak.lock()) static_cast<MVLoginController&>(*s).hidenWaitngView();
            if (complete) complete(kit::boolValue(kit::valueForKey(reply, "success")));
        },
        [weak, complete](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {
            if (auto s = weak.lock()) static_cast<MVLoginController&>(*s).hidenWaitngView();
            if (complete) complete(false);
        });
}
