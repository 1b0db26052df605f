/*
 * Verifies the saved phone number with an SMS code, as the first step of resetting the trade
 * password. The table has two sections: a phone row (read-only, refilled from the saved user on
 * each appearance) and a code row, with a next button in the table footer. The code is requested
 * as soon as the view loads. A send that succeeds stores the reply's bizCode, and the next button
 * sends that bizCode together with the typed code for verification. A successful verification
 * fills the identity check with the name from the reply and pushes it. The identity check is made
 * once and reused.
 */
#include "account/MVPhoneVerificationController.h"

#include "account/MVIDVerificationViewController.h"
#include "account/MVUserModel.h"
#include "account/MVUserTool.h"
#include "account/StepForm.h"
#include "app/FieldPaste.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"

MVPhoneVerificationController::MVPhoneVerificationController() {
    StepForm::paintOnAppear(*this);
}

MVPhoneVerificationController::~MVPhoneVerificationController() = default;

// Built lazily. Later verifications push the same instance and overwrite its name.
std::shared_ptr<MVIDVerificationViewController> MVPhoneVerificationController::IDVc() {
    if (!IDVc_) IDVc_ = std::make_shared<MVIDVerificationViewController>();
    return IDVc_;
}

void MVPhoneVerificationController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setTitle("手机验证");
    // This flag is read only at load. As a first screen, the close image dismisses the stack
    // through rightItemClick, and leftItemClick does nothing.
    if (isFirstShow_) {
        createNavLeftItemWithTitle(std::nullopt, std::nullopt, std::nullopt, std::string("common_close_gray"));
    } else {
        createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    }

    smsCell_ = std::make_shared<MVSmsCell>();
    const auto& phone = smsCell_->inputTextField();
    phone->setKeyboardType(kit::KeyboardType::NumberPad);
    phone->setPlaceholder("请输入手机号");
    // The code goes to the number of the account, whatever is shown.
    phone->setEnabled(false);
    phone->setDelegate(kit::weakOf(this));
    smsCell_->iconImageView()->setImage(kit::Image::named("login_cell"));
    smsCell_->setDelegate(kit::weakOf(this));

    codeCell_ = StepForm::iconRow({.ground = Palette::inputRow(), .divider = Palette::rowDivider(),
                                   .text = Palette::rowText(), .cellType = 1, .icon = "login_code"});
    // The code field shares the row's layout constants with the other step forms. Its delegate is
    // this screen, as is the phone field's.
    accessCodeField_ = StepForm::addField(*codeCell_, {.frame = {38, 0, 197, StepForm::kRowHeight},
                                                       .text = Palette::hint(),
                                                       .placeholder = "请输入短信验证码",
                                                       .identifier = "codeField"});
    accessCodeField_->setDelegate(kit::weakOf(this));
    FieldPaste::holdSmsCode(*accessCodeField_);

    // A hairline along the foot of the phone row's section.
    auto phoneFooter = std::make_shared<kit::View>(scaleFrame6({0, 0, 750, 42}));
    auto line = std::make_shared<kit::View>(
        kit::Rect(0, phoneFooter->frame().height() - 0.5, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(Palette::formFooterLine());
    phoneFooter->addSubview(line);

    setupFooterView();
    // Both rows use this single scaled height.
    const double rowHeight = scaleHeight(StepForm::kRowHeight);
    // The first section carries the hairline footer. The 0.1 header and footer heights keep the
    // two rows close together.
    table_ = kit::StaticTable::attach(
        *tableView(),
        {{.rows = {{.cell = smsCell_, .height = rowHeight}}, .headerHeight = 0.1, .footer = phoneFooter,
          .footerHeight = scaleHeight6(42)},
         {.rows = {{.cell = codeCell_, .height = rowHeight}}, .headerHeight = 0.1, .footerHeight = 0.1}},
        kit::weakOf(this));
    // The table is the screen's own view.
    backgroundTap_ = StepForm::onBackgroundTap(*tableView(), [this] { hideKeyboard(); });

    // Nobody has to ask for the code.
    smsCell_->sendCode();
}

void MVPhoneVerificationController::setupFooterView() {
    nextButton_ = StepForm::nextButton("下一步", [this] { nextBtnClick(); });
    setDefaultButton(nextButton_);
    tableView()->setTableFooterView(StepForm::footerWith(scaleFrame6({0, 0, 750, 206}), nextButton_));
}

void MVPhoneVerificationController::viewWillAppear(bool animated) {
    MVBaseTableViewController::viewWillAppear(animated);
    // The number is only displayed: the send request carries an empty parameter object and never
    // reads this field.
    if (MVUserModel::hasSavedUser()) smsCell_->inputTextField()->setText(MVUserModel::savedUser().cell);
}

void MVPhoneVerificationController::leftItemClick() {
    if (!isFirstShow_) MVBaseTableViewController::leftItemClick();
}

void MVPhoneVerificationController::rightItemClick() {
    if (isFirstShow_) dismissViewControllerAnimated(true);
}

void MVPhoneVerificationController::hideKeyboard() { StepForm::hideKeyboard(*view()); }

void MVPhoneVerificationController::sendSms(MVSmsCell&, std::function<void(bool)> complete) {
    // A transport failure reports false to the cell, just as a refused send does.
    auto failed = [complete] { complete(false); };
    MVUserTool::updatePwdToSendSMSWithParam(
        kit::Json::object(),
        kit::weakBind(this,
                      [complete](MVPhoneVerificationController& screen, const ZTHTTPClient::OperationPtr&,
                                 const kit::Json& reply) {
                          // A missing or non-true "success" value counts as not sent.
                          const bool sent = kit::boolValue(kit::valueForKey(reply, "success"));
                          // A refused resend must not cost the code that already went out.
                          if (sent) screen.bizCode_ = kit::textOfValue(kit::valueForKey(reply, "bizCode"));
                          complete(sent);
                      }),
        kit::weakBind(this, [failed](MVPhoneVerificationController&) { failed(); }));
}

void MVPhoneVerificationController::nextBtnClick() {
    const std::string code = accessCodeField_->text();
    // The checks run in order: an empty code, then a bad code format, then no bizCode because no
    // send has succeeded yet.
    if (!StepForm::passes({{Service::whetherAnEmptyString(code), "请输入手机验证码"},
                           {!Service::isRightFormatPhoneCaptcha(code), "手机验证码格式不正确，请重新输入"},
                           {Service::whetherAnEmptyString(bizCode_), "交易码异常"}}))
        return;
    // The bizCode and the typed code go out together. No failure handler is given, so a failure
    // leaves the screen unchanged.
    MVUserTool::updatePwdToVerifyCodeWithParam(
        {{"bizCode", bizCode_}, {"userInput", code}},
        kit::weakBind(this, [](MVPhoneVerificationController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.codeVerified(reply); }),
        nullptr);
}

void MVPhoneVerificationController::codeVerified(const kit::Json& reply) {
    auto check = IDVc();
    // The name is read from reply.data.name.
    const kit::Json name = kit::valueForKey(kit::valueForKey(reply, "data"), "name");
    // A reply without the name shows an empty row rather than a placeholder word.
    check->setName(kit::isEmptyValue(name) ? std::string() : kit::textOfValue(name));
    // The identity check is pushed onto this screen's own stack, so back returns here.
    if (auto nav = navigationController()) nav->pushViewController(check, true);
}
