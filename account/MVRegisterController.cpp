#include "account/MVRegisterController.h"

#include "account/AccountForm.h"
#include "account/MVCheckCellController.h"
#include "account/MVCheckCellHeaderView.h"
#include "account/MVUserTool.h"
#include "app/MVWebController.h"
#include "app/MVWebModel.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Values.h"
#include "kit/ui/NavigationController.h"

namespace {
constexpr const char* kRestyle = "changeNextBtnStyle";
constexpr const char* kTodo = "todoSomething";
}  // namespace

MVRegisterController::MVRegisterController() = default;

MVRegisterController::~MVRegisterController() {
    if (kit::RunLoop::hasMain()) kit::RunLoop::main().cancelAll(this);
}

void MVRegisterController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("注册");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    registerTableView_ = MVCheckCellController::makeTable(*this);
    auto self = std::static_pointer_cast<MVRegisterController>(shared_from_this());
    registerTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    registerTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                   smsCell()->inputTextField().get(),
                                   [this](const kit::Notification&) { textDidChange(); });
    smsCell()->justBeginTimer();
}

void MVRegisterController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    changeNavStyle();
    changeGrayBgColor();
}

void MVRegisterController::viewDidAppear(bool animated) {
    ZTBaseController::viewDidAppear(animated);
    // The code field takes the focus once, when the row is first on screen.
    if (focused_) return;
    focused_ = true;
    smsCell()->inputTextField()->becomeFirstResponder();
}

void MVRegisterController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    Service::hideAlertView();
    view()->endEditing(true);
}

// --- table ------------------------------------------------------------------------------

int MVRegisterController::numberOfSections(kit::TableView&) { return 2; }
int MVRegisterController::numberOfRowsInSection(kit::TableView&, int) { return 1; }

std::shared_ptr<kit::TableViewCell> MVRegisterController::cellForRowAtIndexPath(kit::TableView&,
                                                                                kit::IndexPath indexPath) {
    if (indexPath.section == 0) return smsCell();
    return inputCell();
}

double MVRegisterController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(130); }

double MVRegisterController::heightForHeaderInSection(kit::TableView&, int section) {
    return scaleHeight6(section == 0 ? 130 : 42);
}

double MVRegisterController::heightForFooterInSection(kit::TableView&, int section) {
    return section == 0 ? 0.1 : scaleHeight6(500);
}

std::shared_ptr<kit::View> MVRegisterController::viewForHeaderInSection(kit::TableView&, int section) {
    if (section != 0) return nullptr;
    const auto& header = registerHeaderView();
    header->cellLabel()->setAttributedText(MVCheckCellHeaderView::sentCodeText(AccountForm::cellOf(requestData_)));
    return header;
}

std::shared_ptr<kit::View> MVRegisterController::viewForFooterInSection(kit::TableView&, int section) {
    if (section != 1) return nullptr;
    return checkCellFooterView();
}

const std::shared_ptr<MVSmsCell>& MVRegisterController::smsCell() {
    if (!smsCell_) {
        smsCell_ = AccountForm::makeCodeCell(std::static_pointer_cast<MVRegisterController>(shared_from_this()));
    }
    return smsCell_;
}

const std::shared_ptr<MVInputCell>& MVRegisterController::inputCell() {
    if (!inputCell_) {
        inputCell_ = std::make_shared<MVInputCell>(kit::TableViewCellStyle::Value1, "MVInputCell");
        inputCell_->setBackgroundColor(ZTColor_hexValue::colorWithHexString("E7E7E7"));
        const auto& field = inputCell_->textField();
        field->setPlaceholder("请输入邀请码（选填）");
        field->setTextColor(ZTColor_hexValue::colorWithHexString("1D1D1D"));
        field->setPlaceholderColor(ZTColor_hexValue::colorWithHexString("959595"));
        field->setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(30)));
        field->setAccessibilityIdentifier("inviteField");
        field->setDelegate(std::static_pointer_cast<MVRegisterController>(shared_from_this()));
        inputCell_->imageView()->setImage(kit::Image::named("share_code"));
    }
    return inputCell_;
}

const std::shared_ptr<MVCheckCellFooterView>& MVRegisterController::checkCellFooterView() {
    if (!checkCellFooterView_) {
        checkCellFooterView_ = AccountForm::makeFooter(
            std::static_pointer_cast<MVRegisterController>(shared_from_this()), std::string("立即注册"), true);
    }
    return checkCellFooterView_;
}

const std::shared_ptr<MVRegisterHeaderView>& MVRegisterController::registerHeaderView() {
    if (!registerHeaderView_) registerHeaderView_ = MVRegisterHeaderView::registerHeaderView();
    return registerHeaderView_;
}

const std::shared_ptr<MVRegisterFinishController>& MVRegisterController::registerFinishController() {
    if (!registerFinishController_) registerFinishController_ = std::make_shared<MVRegisterFinishController>();
    return registerFinishController_;
}

// --- typing -----------------------------------------------------------------------------

void MVRegisterController::textDidChange() {
    AccountForm::clampText(*smsCell()->inputTextField(), kCodeLength);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::RunLoop::main().postDelayed(
        0.1,
        [weak] {
            auto s = weak.lock();
            if (!s) return;
            auto& reg = static_cast<MVRegisterController&>(*s);
            const bool code = !Service::removeSpacesFromString(reg.smsCell()->inputTextField()->text()).empty();
            const bool invite = !Service::removeSpacesFromString(reg.inputCell()->textField()->text()).empty();
            // Only ever enables; the button's own rule did so at the first change already.
            if (code && invite) reg.checkCellFooterView()->nextStepBtn()->changeNextBtnStyleWithIndex(1);
        },
        this, kRestyle);
}

void MVRegisterController::clickRemoveKeyBoardBtn(MVCheckCellFooterView&) { view()->endEditing(true); }

void MVRegisterController::clickAgreementBtn(MVCheckCellFooterView&) {
    auto web = std::make_shared<MVWebController>();
    web->initWebWithWebModel(MVWebModel::modelWithTitle(kAgreementTitle, ZTHTTPClient::urlForPath(kAgreementPath)));
    if (auto nav = navigationController()) nav->pushViewController(web, true);
}

// --- register -----------------------------------------------------------------------------

void MVRegisterController::clickNextStepBtn(MVCheckCellFooterView&) {
    const kit::Json cell = kit::valueForKey(requestData_, "cell");
    const std::string code = smsCell()->inputTextField()->text();
    if (!AccountForm::checkNumberAndCode(cell, code)) return;
    const std::string typed = inputCell()->textField()->text();
    inviteCode_ = Service::whetherAnEmptyString(typed) ? std::string() : typed;
    // Taps in quick succession send one request, after the last of them.
    auto& loop = kit::RunLoop::main();
    loop.cancelPrevious(this, kTodo);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    loop.postDelayed(
        kDebounceSeconds,
        [weak] {
            if (auto s = weak.lock()) static_cast<MVRegisterController&>(*s).todoSomething();
        },
        this, kTodo);
}

void MVRegisterController::todoSomething() {
    Service::showWaitingProgressView();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    const kit::Json param = {{"cell", kit::valueForKey(requestData_, "cell")},
                             {"bizCode", kit::valueForKey(requestData_, "bizCode")},
                             {"userInput", smsCell()->inputTextField()->text()},
                             {"inviteCode", inviteCode_}};
    MVUserTool::verifyCodeWithParam(
        param,
        [weak](const ZTHTTPClient::OperationPtr&, const kit::Json&) {
            auto s = weak.lock();
            if (!s) return;
            auto& reg = static_cast<MVRegisterController&>(*s);
            Service::hideWaitingProgressView();
            const auto& finish = reg.registerFinishController();
            finish->setToSomeController(reg.toSomeController_);
            auto nav = reg.navigationController();
            // A second success (a late reply) must not push the finish screen twice.
            if (!nav || finish->parentViewController()) return;
            nav->pushViewController(finish, true);
        },
        [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) { Service::hideWaitingProgressView(); });
}

void MVRegisterController::sendSms(MVSmsCell& cell, std::function<void(bool)> complete) {
    AccountForm::resendCode(
        cell, AccountForm::cellOf(requestData_), [this] { showWaitingView(); },
        [] { Service::hideWaitingProgressView(); }, std::move(complete));
}
