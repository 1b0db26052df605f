/*
 * Runs the real-name custody account screen, where the user gives a name and an identity number.
 * viewDidLoad builds two icon rows with their fields, then the footer and header, and attaches
 * them as one static table section. nextBtnClick validates both texts, then sends them through
 * MVUserTool. The reply reaches realNameAnswered through a callback bound weakly to the screen. A
 * successful reply clears the identity field and hands the reply to CompletionChain, which picks
 * the next step.
 */
#include "account/MVCreatAccountController.h"

#include "account/AccountForm.h"
#include "account/CompletionChain.h"
#include "account/MVUserTool.h"
#include "account/StepForm.h"
#include "app/FieldPaste.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"

namespace {

// kCustodianRange counts characters in this text, so changing the wording means moving that range
// to match, or the wrong characters get the custodian colour.
constexpr const char* kHeaderText = "您的资金将托管在第三方支付平台新浪支付，请提供真实身份信息以确保账户安全。";
// Where the custodian's name stands in the header text, in characters.
constexpr kit::TextRange kCustodianRange{15, 4};

}  // namespace

MVCreatAccountController::MVCreatAccountController() {
    StepForm::paintOnAppear(*this);
}

void MVCreatAccountController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setTitle("开通资金托管账户");
    createNavLeftItemWithTitle(std::nullopt, std::nullopt, std::nullopt, std::string("common_close_gray"));

    // Both rows share background, divider and text colours; only the cell type, icon and title
    // differ.
    auto row = [](int cellType, const char* icon, const char* title) {
        return StepForm::iconRow({.ground = kit::Color::white(), .divider = Palette::rowLine(), .text = Palette::text(),
                                  .cellType = cellType, .icon = icon, .title = title});
    };
    nameCell_ = row(0, "creat_account_name", "姓名");
    nameField_ = StepForm::addField(*nameCell_, {.frame = {160, 0, 146, StepForm::kRowHeight},
                                                 .text = Palette::hint(),
                                                 .placeholder = "请填写您的真实姓名",
                                                 .identifier = "nameField",
                                                 .rightAligned = true});
    nameField_->setDelegate(kit::weakOf(this));
    // The name is capped at kNameLength (10).
    nameField_->setMaxLength(kNameLength);
    // A name copied from elsewhere often brings a blank or a line break with it.
    FieldPaste::trimPastes(*nameField_);

    identityCell_ = row(1, "creat_account_idcard", "身份证");
    IDField_ = StepForm::addField(*identityCell_, {.frame = {120, 0, 186, StepForm::kRowHeight},
                                                   .keyboard = kit::KeyboardType::NumbersAndPunctuation,
                                                   .text = Palette::hint(),
                                                   .placeholder = "请填写18位身份证号码",
                                                   .identifier = "IDField",
                                                   .rightAligned = true});
    IDField_->setDelegate(kit::weakOf(this));
    // The identity field is handed to AccountForm with kIdentityLength (18) as its length limit.
    AccountForm::takeIdentityNumber(*IDField_, kIdentityLength);

    setupFooterView();
    setupHeaderView();
    const double rowHeight = scaleHeight(StepForm::kRowHeight);
    // One section of two rows, each the scaled standard row height. The screen is passed weakly as
    // the table's owner.
    table_ = kit::StaticTable::attach(
        *tableView(), {{.rows = {{.cell = nameCell_, .height = rowHeight}, {.cell = identityCell_, .height = rowHeight}}}},
        kit::weakOf(this));
    // The table is the screen's own view.
    backgroundTap_ = StepForm::onBackgroundTap(*tableView(), [this] { hideKeyboard(); });
}

void MVCreatAccountController::setupHeaderView() {
    auto header = std::make_shared<kit::View>(scaleFrame({0, 0, 320, 55}));
    header->setBackgroundColor(Palette::tableGray());
    auto icon = std::make_shared<kit::ImageView>(kit::Image::named("creat_account_header"));
    icon->setFrame(scaleFrame({10, 15, 20, 26}));
    header->addSubview(icon);

    headerLabel_ = std::make_shared<kit::Label>(scaleFrame({35, 10, 270, 40}));
    headerLabel_->setNumberOfLines(0);
    kit::AttributedString text(kHeaderText, kit::Font::named("HiraKakuProN-W3", 15 * scaleScreenWidth() / 375),
                               Palette::actionBlue());
    // This recolours only the custodian's name; the rest keeps the action blue given above.
    text.setColor(Palette::custodian(), kCustodianRange);
    text.setParagraphStyle({.lineSpacing = 8});
    headerLabel_->setAttributedText(std::move(text));
    header->addSubview(headerLabel_);

    // The divider sits on the header's bottom edge: its y is the header height minus its own 0.5
    // thickness, across the full screen width.
    auto line = std::make_shared<kit::View>(kit::Rect(0, header->frame().height() - 0.5, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(Palette::rowDivider());
    header->addSubview(line);
    tableView()->setTableHeaderView(header);
}

void MVCreatAccountController::setupFooterView() {
    // The footer's button calls nextBtnClick and is registered as the screen's default button.
    nextButton_ = StepForm::nextButton("下一步", [this] { nextBtnClick(); });
    setDefaultButton(nextButton_);
    auto footer = StepForm::footerWith(scaleFrame({0, 0, 320, 100}), nextButton_);
    footer->setBackgroundColor(Palette::tableGray());
    auto note = std::make_shared<kit::Label>(scaleFrame({0, 80, 320, 15}));
    note->setText("您的资金将全部由新浪支付托管");
    note->setFont(kit::Font::named("HiraKakuProN-W3", 13));
    note->setTextColor(Palette::hint());
    note->setTextAlignment(kit::TextAlignment::Center);
    footer->addSubview(note);
    tableView()->setTableFooterView(footer);
}

// Dismisses the modal stack the screen was presented in.
void MVCreatAccountController::rightItemClick() { dismissViewControllerAnimated(true); }

void MVCreatAccountController::hideKeyboard() { StepForm::hideKeyboard(*view()); }

void MVCreatAccountController::nextBtnClick() {
    // Both texts are read once so that the checks and the request see the same values.
    const std::string name = nameField_->text();
    const std::string identity = IDField_->text();
    // Each pair is a failing condition and its message. The empty checks are listed before the
    // format checks, so an empty field is reported as missing, not as malformed.
    if (!StepForm::passes({{Service::whetherAnEmptyString(name), "请输入姓名"},
                           {Service::whetherAnEmptyString(identity), "请输入身份证号"},
                           {!Service::determineNameFormat(name), "请输入正确的姓名"},
                           {!Service::determineIdentityFormat(identity), "身份证格式不正确，请重新输入"}}))
        return;
    // The third argument is nullptr, so no separate failure callback is given here.
    MVUserTool::setRealNameWithParam(
        {{"realName", name}, {"idCard", identity}},
        kit::weakBind(this, [](MVCreatAccountController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.realNameAnswered(reply); }),
        nullptr);
}

// A missing or false "success" value ends here, and the chain is not advanced.
void MVCreatAccountController::realNameAnswered(const kit::Json& reply) {
    // Every reply comes here; a refused one has shown its message and routes nothing.
    if (!kit::boolValue(kit::valueForKey(reply, "success"))) return;
    // The account is open: the screen holds the number no longer.
    IDField_->setText("");
    // Owner::realName tells the chain which step has just finished, so it can route from that
    // point using the reply.
    CompletionChain::routeInChain(*this, steps(), CompletionChain::Owner::realName, reply);
}
