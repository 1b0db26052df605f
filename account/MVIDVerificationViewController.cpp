/*
 * Runs the identity check of the trade-password reset. viewDidLoad builds a disabled row showing
 * the name set through setName, plus an identity-number row, and attaches both as one static table
 * section. nextBtnClick checks the number and sends it through MVUserTool. On success,
 * identityVerified clears the number and pushes a set-password screen in reset mode onto the same
 * navigation stack.
 */
#include "account/MVIDVerificationViewController.h"

#include "account/AccountForm.h"
#include "account/MVSetPasswordController.h"
#include "account/MVUserTool.h"
#include "account/StepForm.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"

MVIDVerificationViewController::MVIDVerificationViewController() {
    StepForm::paintOnAppear(*this);
}

// Before the view loads only name_ is stored, and viewDidLoad copies it into the field. After
// that, the field is updated at once.
void MVIDVerificationViewController::setName(std::string name) {
    name_ = std::move(name);
    // The screen is kept and shown again after a later verification.
    if (inputWithImageCell_) inputWithImageCell_->inputTextField()->setText(name_);
}

void MVIDVerificationViewController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setTitle("身份验证");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));

    inputWithImageCell_ = std::make_shared<MVInputWithImgCell>();
    // The empty placeholder is skipped by setInputWithImgCellModel, so the cell keeps its default
    // placeholder; only the icon is applied.
    inputWithImageCell_->setInputWithImgCellModel({.imgName = "creat_account_name", .placeHolder = ""});
    inputWithImageCell_->inputTextField()->setText(name_);
    // The name is shown but cannot be edited; only the identity number is sent.
    inputWithImageCell_->inputTextField()->setEnabled(false);

    identityCell_ = StepForm::iconRow({.ground = Palette::inputRow(), .divider = Palette::rowDivider(),
                                       .text = Palette::rowText(), .cellType = 1, .icon = "creat_account_idcard"});
    // Digits and letters: the last character of a number may be an X.
    IDField_ = StepForm::addField(*identityCell_, {.frame = {38, 0, 197, StepForm::kRowHeight},
                                                   .keyboard = kit::KeyboardType::NumbersAndPunctuation,
                                                   .text = Palette::hint(),
                                                   .placeholder = "请输入实名认证时的证件号码",
                                                   .identifier = "IDField"});
    // The screen becomes the field's text delegate, and AccountForm limits the number to
    // kIdentityLength (18).
    IDField_->setDelegate(kit::weakOf(this));
    AccountForm::takeIdentityNumber(*IDField_, kIdentityLength);

    setupFooterView();
    const double rowHeight = scaleHeight(StepForm::kRowHeight);
    // The table holds a single section with the name row above the identity row.
    table_ = kit::StaticTable::attach(*tableView(),
                                      {{.rows = {{.cell = inputWithImageCell_, .height = rowHeight},
                                                 {.cell = identityCell_, .height = rowHeight}},
                                        .headerHeight = 0.1}},
                                      kit::weakOf(this));
    // The table is the screen's own view.
    backgroundTap_ = StepForm::onBackgroundTap(*tableView(), [this] { hideKeyboard(); });
}

void MVIDVerificationViewController::setupFooterView() {
    nextButton_ = StepForm::nextButton("下一步", [this] { nextBtnClick(); });
    setDefaultButton(nextButton_);
    tableView()->setTableFooterView(StepForm::footerWith(scaleFrame6({0, 0, 750, 206}), nextButton_));
}

void MVIDVerificationViewController::hideKeyboard() { StepForm::hideKeyboard(*view()); }

void MVIDVerificationViewController::nextBtnClick() {
    const std::string identity = IDField_->text();
    // The empty check comes first, so an empty field shows the missing-number message rather than
    // the format one.
    if (!StepForm::passes({{Service::whetherAnEmptyString(identity), "请输入身份证号"},
                           {!Service::determineIdentityFormat(identity), "身份证格式不正确，请重新输入"}}))
        return;
    // No failure callback is given; only success moves the screen on.
    MVUserTool::updatePwdToVerifyIDWithParam({{"idCard", identity}},
                                             kit::weakBind(&MVIDVerificationViewController::identityVerified, this),
                                             nullptr);
}

void MVIDVerificationViewController::identityVerified() {
    // The kept screen holds no identity number once it has served.
    IDField_->setText("");
    // A new set-password screen is made each time. If there is no navigation controller, nothing
    // is pushed, but the field has already been cleared.
    auto reset = std::make_shared<MVSetPasswordController>();
    reset->setIsResetPassword(true);
    if (auto nav = navigationController()) nav->pushViewController(std::move(reset), true);
}
