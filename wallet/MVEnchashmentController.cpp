/*
 * Runs the withdrawal form: three one-row sections (what can be withdrawn, the amount with its
 * limits note, the bound card), then a footer with the button, a preview line of arrival and fee,
 * and a help button. loadWithdrawInfo stores the service's figures in withdrawModel_, and
 * showWithdrawInfo writes them into the rows and either clears the amount or keeps it. Each
 * keystroke schedules the preview through preview_, and the text-change observation caps what is
 * typed. A press goes nextBtnClick (checks, sentAmount_, password prompt), then checkTradePwd,
 * then dealOrders, which reads the wallet records through sending_, then sendWithdrawal, then
 * withdrawReplied. sending_ also settles a withdrawal whose reply never came, by the callbacks set
 * in viewDidLoad.
 */
#include "wallet/MVEnchashmentController.h"

#include "account/MVUserTool.h"
#include "app/MVWebController.h"
#include "app/MVWebModel.h"
#include "app/NumberField.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIImageExtension.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "trading/MVTradeTool.h"
#include "wallet/MVRechargeResultController.h"
#include "wallet/WalletTruth.h"

namespace {

constexpr const char* kFont = "HiraKakuProN-W3";
// %1, %2 and %3 are each replaced once in showWithdrawInfo; %3 must stay last and be followed by
// exactly one character, because the colouring of the quota counts back from the end.
constexpr const char* kLimitNote = "单笔限额%1元，单日限额%2元，当前可免手续费提现额度为%3元";

// Sizes are given in design units and scaled by scaleWidth6, so the text keeps its proportion on
// every screen width.
kit::Font gridFont(double units) { return kit::Font::named(kFont, scaleWidth6(units)); }

// An empty figure from the service is shown as "0", so the note and the card row never have a gap
// where a number belongs.
std::string orZero(const std::string& value) { return kit::isEmptyValue(value) ? std::string("0") : value; }

// Shared styling for the first two rows; the caller adds the note box and, for the amount row, the
// text field.
std::shared_ptr<MVLeverCell> makeLeverRow(const char* image, const char* title) {
    auto cell = std::make_shared<MVLeverCell>(kit::TableViewCellStyle::Value1, "enchashment");
    cell->setCellType(1);
    cell->textLabel()->setTextColor(Palette::text());
    cell->detailTextLabel()->setTextColor(Palette::previewText());
    cell->setDeviderLineColor(Palette::rowLine());
    cell->setBackgroundColor(kit::Color::white());
    cell->imageView()->setImage(kit::Image::named(image));
    cell->setIconSide(MVIconCell::kIconSide);
    cell->textLabel()->setText(title);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
}

// The white box under a row with a small arrow pointing up at it; returns its label.
std::shared_ptr<kit::Label> addNoteBox(kit::TableViewCell& cell, kit::Rect box, kit::Rect labelFrame) {
    // The box and the label take design units through scaleFrame. The hairline is worked out from
    // the screen width directly: it starts at 4% of the width and runs 96% of it along the box's
    // top edge. The arrow sits at y -5, above the box, so it points into the row.
    auto container = std::make_shared<kit::View>(scaleFrame(box));
    auto label = std::make_shared<kit::Label>(scaleFrame(labelFrame));
    label->setBackgroundColor(kit::Color::white());
    label->setTextColor(Palette::hint());
    label->setFont(gridFont(26));
    const double W = scaleScreenWidth();
    auto line = std::make_shared<kit::View>(kit::Rect(0.04 * W, 0, 0.96 * W, 0.5));
    line->setBackgroundColor(Palette::rowLine());
    auto arrow = std::make_shared<kit::ImageView>(kit::Image::named("arrow_top_gray"));
    arrow->setFrame(scaleFrame({60, -5, 10.7, 5}));
    container->addSubview(label);
    container->addSubview(line);
    container->addSubview(arrow);
    cell.addSubview(container);
    return label;
}

std::shared_ptr<kit::View> sectionFooter() {
    // 42 units on the 750 grid; the hairline sits on its bottom edge at height - 0.5.
    auto footer = std::make_shared<kit::View>(scaleFrame6({0, 0, 750, 42}));
    auto line = std::make_shared<kit::View>(kit::Rect(0, footer->frame().height() - 0.5, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(Palette::rowLine());
    footer->addSubview(line);
    return footer;
}

std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    // Only the first occurrence of mark is replaced, and mark must be present in text.
    return text.replace(text.find(mark), mark.size(), value);
}

// The preview line with its two figures set apart from the words.
kit::AttributedString previewText(const MVWithdrawModel::Preview& preview) {
    const std::string arrival = preview.arrival.toString(2);
    const std::string fee = preview.fee.toString(2);
    kit::AttributedString text("预计到账" + arrival + "元，收取手续费" + fee + "元",
                               kit::Font::named(kFont, 13), Palette::previewText());
    text.setColor(Palette::figure(), {4, arrival.size()});
    text.setColor(Palette::figure(), {4 + arrival.size() + 7, fee.size()});
    return text;
}

}  // namespace

MVEnchashmentController::MVEnchashmentController()
    : MVBaseTableViewController(kit::TableViewStyle::Grouped) {
    setScreenOptions({.backgroundOnAppear = Palette::tableGray()});
}

// Out-of-range sections get a static empty pointer, because the reference returned must outlive
// the call.
const std::shared_ptr<MVIconCell>& MVEnchashmentController::cell(int section) const {
    static const std::shared_ptr<MVIconCell> none;
    switch (section) {
        case 0: return availableCell_;
        case 1: return amountCell_;
        case 2: return cardCell_;
        default: return none;
    }
}

// Order matters here. Rows come before the observation, which needs amountField_ to exist. The
// settle callbacks are set before the first request. showWithdrawInfo runs first with an empty
// model, so the form shows zeros until the reply.
void MVEnchashmentController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setTitle("提现");
    createNavLeftItemWithTitle(std::nullopt, std::nullopt, std::nullopt, std::string("common_close_gray"));
    rightNavBtn()->setAccessibilityIdentifier("common_close_gray");
    buildRows();
    setupFooterView();
    // Taps on the table's own ground; controls keep theirs.
    tableView()->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer& tap) {
        // Only a finished tap hides the keyboard; a tap that fails or is cancelled does nothing.
        if (tap.state() == kit::kGestureRecognized) hideKeyboard();
    }));
    // The observation only hears change notifications posted by the amount field. It is held in
    // textChange_, so it ends with the screen.
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                   static_cast<const kit::View*>(amountField_.get()),
                                   [this](const kit::Notification&) { textChange(); });
    // A withdrawal without a reply that the records show: the success it was;
    // one they do not show: the form shows what can be withdrawn now, keeping
    // an amount typed meanwhile that is still within it.
    sending_.settleWith({.done = kit::weakBind(this, [](MVEnchashmentController& screen) {
                             // A reply is made up as a success, so the result screen shows
                             // sentAmount_ as usual; weakBind drops the call once the screen is
                             // gone.
                             screen.withdrawReplied(kit::Json{{"success", true}});
                         }),
                         .notDone = kit::weakBind(this, [](MVEnchashmentController& screen) {
                             // Keeps a typed amount if it is still within the fresh figures.
                             screen.loadWithdrawInfo(true);
                         }),
                         .screen = kit::weakOf(this)});
    showWithdrawInfo();
    getWithdrawInfoWithRequest();
}

void MVEnchashmentController::rightItemClick() {
    MVBaseTableViewController::rightItemClick();
    // The close item dismisses the whole presented stack, this screen and anything pushed on it.
    dismissViewControllerAnimated(true);
}

// --- building -------------------------------------------------------------------------

void MVEnchashmentController::buildRows() {
    availableCell_ = makeLeverRow("recharge_rmb", "可提现金额(元)");
    availableNote_ = addNoteBox(*availableCell_, {0, 54.5, 320, 30}, {12.8, 9, 272, 14});
    availableNote_->setText("可用余额中除去借款和保证金的部分");

    amountCell_ = makeLeverRow("withdrawals", "提现金额(元)");
    // Digit limits come first from an empty model; showWithdrawInfo resets the maximum length once
    // the real figures arrive.
    amountField_ = std::make_shared<MVTextField>(scaleFrame({160, 10, 146, 42}));
    amountField_->setDelegate(kit::weakOf(this));
    NumberField::holdAmounts(*amountField_, MVWithdrawModel{}.amountDigits());
    amountField_->setFont(gridFont(32));
    amountField_->setTextAlignment(kit::TextAlignment::Right);
    amountField_->setTextColor(Palette::hint());
    amountField_->setPlaceholder("请输入提现金额");
    amountField_->setPlaceholderColor(Palette::hint());
    amountField_->setAccessibilityIdentifier("amountField");
    amountCell_->contentView()->addSubview(amountField_);
    // Two lines of the note need a little more than their design height here.
    limitNote_ = addNoteBox(*amountCell_, {0, 54.5, 320, 40}, {12.8, 6, 296, 34});
    // Zero lines lets the label wrap onto as many lines as the limits text needs.
    limitNote_->setNumberOfLines(0);

    // A plain icon cell rather than a lever row: its detail is the bank and card tail, set in
    // showWithdrawInfo.
    cardCell_ = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "enchashment");
    cardCell_->setBackgroundColor(kit::Color::white());
    cardCell_->setDeviderLineColor(Palette::rowLine());
    cardCell_->textLabel()->setTextColor(Palette::text());
    cardCell_->textLabel()->setText("绑定银行卡");
    cardCell_->imageView()->setImage(kit::Image::named("recharge_bankcard"));
    cardCell_->setCellType(1);
    cardCell_->detailTextLabel()->setTextColor(Palette::hint());
    cardCell_->setSelectionStyle(kit::TableViewCellSelectionStyle::None);

    // table_ keeps the attachment alive. Each section has a 0.1 header; the first two have a
    // hairline footer 42 design units tall, and the card section has no footer view.
    table_ = kit::StaticTable::attach(
        *tableView(),
        {{.rows = {{.cell = availableCell_, .height = scaleHeight6(200)}}, .headerHeight = 0.1,
          .footer = sectionFooter(), .footerHeight = scaleHeight6(42)},
         {.rows = {{.cell = amountCell_, .height = scaleHeight6(230)}}, .headerHeight = 0.1,
          .footer = sectionFooter(), .footerHeight = scaleHeight6(42)},
         {.rows = {{.cell = cardCell_, .height = scaleHeight6(130)}}, .headerHeight = 0.1, .footerHeight = 0.1}},
        kit::weakOf(this));
}

void MVEnchashmentController::setupFooterView() {
    auto footer = std::make_shared<kit::View>(scaleFrame({0, 0, 320, 100}));
    // The button frame is on the 750 grid, while the footer is on the 320 grid; both background
    // images are made at the button's scaled size.
    const kit::Rect buttonFrame = scaleFrame6({30, 106, 690, 102});
    nextBtn_ = std::make_shared<kit::Button>(buttonFrame);
    nextBtn_->setBackgroundImage(imageViewColor(Palette::accent(), buttonFrame.size), kit::ControlStateNormal);
    nextBtn_->setBackgroundImage(imageViewColor(Palette::accentHighlighted(), buttonFrame.size),
                                 kit::ControlStateHighlighted);
    nextBtn_->setCornerRadius(scaleHeight6(10));
    nextBtn_->setClipsToBounds(true);
    nextBtn_->setTitle(std::string("立即提现"), kit::ControlStateNormal);
    nextBtn_->setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    nextBtn_->setTitleFont(gridFont(36));
    nextBtn_->setAccessibilityIdentifier("nextBtn");
    nextBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { nextBtnClick(); });
    setDefaultButton(nextBtn_);

    noteLabel_ = std::make_shared<kit::Label>();
    noteLabel_->setFont(kit::Font::named(kFont, 13));
    noteLabel_->setTextColor(Palette::previewText());
    // Starting text with zero figures lets placeNoteLine size the line before any data arrives.
    noteLabel_->setText("预计到账0.00元，收取手续费0.00元");

    questionBtn_ = std::make_shared<kit::Button>();
    questionBtn_->setImage(kit::Image::named("withdrawals_question"), kit::ControlStateNormal);
    questionBtn_->setAccessibilityIdentifier("withdrawals_question");
    questionBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { aboutFees(); });

    footer->addSubview(nextBtn_);
    footer->addSubview(noteLabel_);
    footer->addSubview(questionBtn_);
    // Runs once the label and button have been created, since it measures one and places the
    // other.
    placeNoteLine();
    tableView()->setTableFooterView(footer);
}

// The line is exactly as wide as its text; the "?" stands just after it.
void MVEnchashmentController::placeNoteLine() {
    // unit is points per 320-grid unit, and setScaleFrame takes grid units, so measured points are
    // divided back. Say the screen is 375 wide, so unit is 1.171875, and the text measures 234.375
    // points, which is 200 units. The "?" then goes at (11.71875 + 234.375) / 1.171875 + 5 = 215
    // units.
    const double unit = scaleScreenWidth() / 320;
    const double textWidth = noteLabel_->font().widthOfText(noteLabel_->text());
    setScaleFrame(noteLabel_, {10, 10, textWidth / unit, 18});
    const kit::Rect line = noteLabel_->frame();
    setScaleFrame(questionBtn_, {(line.x() + line.width()) / unit + 5, 10, 18, 18});
}

// --- data -----------------------------------------------------------------------------

void MVEnchashmentController::getWithdrawInfoWithRequest() { loadWithdrawInfo(false); }

// Any reply replaces withdrawModel_ with the model built from its "data". No failure handler is
// given, so a failed request leaves the figures already shown.
void MVEnchashmentController::loadWithdrawInfo(bool keepAmount) {
    MVTradeTool::getShowWithdrawInfoWithParam(
        kit::Json::object(),
        kit::weakBind(this, [keepAmount](MVEnchashmentController& screen, const ZTHTTPClient::OperationPtr&,
                                         const kit::Json& reply) {
            screen.withdrawModel_ = MVWithdrawModel::fromDict(kit::valueForKey(reply, "data"));
            screen.showWithdrawInfo(keepAmount);
        }),
        nullptr);
}

void MVEnchashmentController::showWithdrawInfo(bool keepAmount) {
    // Before the first reply, the default model supplies every figure.
    MVWithdrawModel info = withdrawModel_.value_or(MVWithdrawModel{});
    setAmount(*availableCell_->detailTextLabel(), info.canWithdraw);
    amountField_->setMaxLength(info.amountDigits());

    const std::string quota = orZero(info.freeWithdrawMoney);
    const std::string note =
        replaced(replaced(replaced(kLimitNote, "%1", orZero(info.perTrade)), "%2", orZero(info.perDay)), "%3", quota);
    kit::AttributedString limits(note, gridFont(26), Palette::hint());
    limits.setParagraphStyle({.lineSpacing = scaleWidth6(6)});
    // The quota's length is taken as an AttributedString, so it counts in the same units as
    // limits.length().
    const std::size_t quotaLength = kit::AttributedString(quota).length();
    // The quota is followed only by "元", so it starts at length - 1 - quotaLength. With quota
    // "500", the last four characters are "500元", and the colour covers the first three of them.
    limits.setColor(Palette::actionBlue(), {limits.length() - 1 - quotaLength, quotaLength});
    limitNote_->setAttributedText(std::move(limits));

    // Both the bank name and the card tail are needed; with either missing, the row reads "未绑定".
    const bool hasCard = !kit::isEmptyValue(info.bankName) && !kit::isEmptyValue(info.tail);
    cardCell_->detailTextLabel()->setText(hasCard ? info.bankName + " 尾号" + info.tail : "未绑定");

    // The amount starts afresh with the information it is checked against (a
    // kept one while it is still within it: never another number), and the
    // preview follows it.
    if (!keepAmount || info.cappedText(amountField_->committedText())) amountField_->setText("");
    // Any pending preview is dropped, because the preview is redrawn right away from the amount as
    // it now stands.
    preview_.cancel();
    textFieldDidChanged();
    // The static rows are reloaded so the new detail texts and notes are laid out.
    tableView()->reloadData();
}

// --- the amount -----------------------------------------------------------------------

bool MVEnchashmentController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange,
                                                            const std::string&) {
    // Every edit is let through. The preview follows kPreviewDelay seconds later, and capping
    // happens after the text changes, in textChange.
    if (&field == amountField_.get()) preview_.start(kPreviewDelay, [this] { textFieldDidChanged(); });
    return true;
}

void MVEnchashmentController::textChange() {
    // A word still being composed is no amount yet: the cap waits for its commit.
    if (amountField_->hasMarkedText()) return;
    const MVWithdrawModel info = withdrawModel_.value_or(MVWithdrawModel{});
    // cappedText returns a value only when the text is past what may be withdrawn; the field is
    // then set to that value.
    if (auto capped = info.cappedText(amountField_->text())) {
        amountField_->setText(*capped);
        // The person typed another amount than the one now shown.
        Service::showErrorWithMsg(kOverLimitNotice);
    }
}

void MVEnchashmentController::textFieldDidChanged() {
    const MVWithdrawModel info = withdrawModel_.value_or(MVWithdrawModel{});
    // committedText leaves out text still being composed. The line is placed again because its
    // width follows the new figures.
    noteLabel_->setAttributedText(previewText(info.previewFor(amountField_->committedText())));
    placeNoteLine();
}

// --- withdrawing ----------------------------------------------------------------------

void MVEnchashmentController::nextBtnClick() {
    // While the password prompt is in use, a second press does nothing.
    if (auto shown = tradePwdAlertView_.lock(); shown && shown->inUse()) return;
    const MVWithdrawModel info = withdrawModel_.value_or(MVWithdrawModel{});
    // The text is parsed as a Decimal, so an empty or non-numeric availableMoney counts as zero
    // and stops here.
    if (kit::Decimal::parse(info.availableMoney) <= kit::Decimal(0)) {
        Service::showErrorWithMsg("可提现金额为0元");
        return;
    }
    const std::string amount = amountField_->text();
    if (Service::whetherAnEmptyString(amount)) {
        Service::showErrorWithMsg("请输入提现金额");
        return;
    }
    // What is sent is the amount checked here, in the form it is shown afterwards.
    switch (info.checkAmount(amount)) {
        case MVWithdrawModel::AmountCheck::Malformed: Service::showErrorWithMsg("请输入正确的提现金额"); return;
        case MVWithdrawModel::AmountCheck::OverLimit: Service::showErrorWithMsg(kOverLimitNotice); return;
        case MVWithdrawModel::AmountCheck::Ok: break;
    }
    // What became of earlier withdrawals comes first, and the same sum again
    // as one whose outcome the person was not shown goes only on their word.
    const std::string checked = MVWithdrawModel::normalisedAmount(amount);
    // mayStart gets nextBtnClick to run again and the terms of this sum with no records yet; when
    // it returns false, the prompt is not shown.
    if (!sending_.mayStart(kit::weakBind(&MVEnchashmentController::nextBtnClick, this),
                           WalletTruth::withdrawal(kit::Decimal::parse(checked), nullptr).terms))
        return;
    // Stored before the prompt: dealOrders sends nothing while sentAmount_ is empty.
    sentAmount_ = checked;
    // The keyboard is put away before the prompt appears.
    if (amountField_->isFirstResponder()) amountField_->endEditing(true);
    tradePwdAlertView()->showAlertView(true);
}

// Held only weakly, so once the prompt is gone, the next call builds a new one with this screen as
// its delegate.
std::shared_ptr<MVTradePwdAlertView> MVEnchashmentController::tradePwdAlertView() {
    if (auto shown = tradePwdAlertView_.lock()) return shown;
    auto prompt = MVTradePwdAlertView::create();
    prompt->setDelegate(kit::weakOf(this));
    tradePwdAlertView_ = prompt;
    return prompt;
}

void MVEnchashmentController::checkTradePwd(const std::string& pwd) {
    tradePassword_ = pwd;
    // An empty password shows an error and leaves the prompt open for another try.
    if (Service::whetherAnEmptyString(tradePassword_)) {
        tradePassword_.clear();
        Service::showErrorWithMsg("交易密码不正确，请重试");
        return;
    }
    // The prompt is hidden before sending, so it cannot be used again while the request is out.
    if (auto prompt = tradePwdAlertView_.lock()) prompt->hideAlertView(true);
    dealOrders();
}

void MVEnchashmentController::dealOrders() {
    // Nothing is sent while a withdrawal is out, or when no checked amount was stored.
    if (sending_.busy() || sentAmount_.empty()) return;
    kit::Json param = {{"amount", sentAmount_}};
    if (!Service::whetherAnEmptyString(tradePassword_)) param["tradePass"] = tradePassword_;
    // The password is asked for again on every withdrawal; none is kept past its request.
    tradePassword_.assign(tradePassword_.size(), '\0');
    tradePassword_.clear();
    // The records just before the withdrawal leaves: should its reply be lost,
    // a withdrawal of the same sum among them is never taken for it. Records
    // that cannot be read send nothing, and the next press reads them again.
    sending_.readFirst(
        [&] {
            MVUserTool::readWalletRecords(
                1,
                kit::weakBind(this, [param](MVEnchashmentController& screen, const ZTHTTPClient::OperationPtr&,
                                            const kit::Json& reply) {
                    const kit::Json* records = WalletTruth::recordsOf(reply);
                    if (!records) return;
                    // param is captured by value, so the amount and password reach sendWithdrawal
                    // after dealOrders has returned.
                    screen.sendWithdrawal(param, *records);
                }),
                nullptr);
        },
        kNotSentNotice);
}

void MVEnchashmentController::sendWithdrawal(const kit::Json& param, const kit::Json& recordsBefore) {
    // Checked again because the records reply can arrive after another withdrawal has been sent.
    if (sending_.busy()) return;
    sending_.send(
        [&] {
            MVTradeTool::postVerfyWithdrawCodeWithParam(
                param,
                kit::weakBind(this, [](MVEnchashmentController& screen, const ZTHTTPClient::OperationPtr&,
                                       const kit::Json& reply) { screen.withdrawReplied(reply); }),
                nullptr);
        },
        WalletTruth::withdrawal(kit::Decimal::parse(kit::textOfValue(kit::valueForKey(param, "amount"))),
                                recordsBefore));
}

void MVEnchashmentController::withdrawReplied(const kit::Json& reply) {
    // The result screen shows sentAmount_ and the card as it was last loaded.
    if (kit::boolValue(kit::valueForKey(reply, "success"))) {
        const MVWithdrawModel info = withdrawModel_.value_or(MVWithdrawModel{});
        fundDetailModel_ = std::make_shared<MVFundDetailModel>();
        fundDetailModel_->money = sentAmount_;
        fundDetailModel_->bankName = info.bankName;
        fundDetailModel_->bankCardTailNumber = info.tail;
        auto result = std::make_shared<MVRechargeResultController>();
        result->setIsRechargeType(false);
        result->setFundDetailModel(fundDetailModel_);
        auto nav = navigationController();
        // Pushed only while this screen is on top, so a late reply neither stacks a second result
        // nor pushes over another screen.
        if (nav && nav->topViewController().get() == this) nav->pushViewController(result, true);
        return;
    }
    const long long code = kit::integerValue(kit::valueForKey(reply, "code"));
    if (code == kCodeNeedsPassword || code == kCodeWrongPassword) {
        view()->endEditing(true);
        // A fresh prompt with empty boxes.
        tradePwdAlertView_.reset();
        tradePwdAlertView()->showAlertView(true);
        return;
    }
    // What may be withdrawn moves with the market: after a refusal the form
    // shows the figures as they are now.
    loadWithdrawInfo(true);
}

void MVEnchashmentController::aboutFees() {
    // The help page URL is the client's base URL followed by the page path.
    if (auto nav = navigationController())
        nav->pushViewController(
            std::make_shared<MVWebController>(MVWebModel::modelWithTitle(
                "关于提现手续费", ZTHTTPClient::baseURL() + "mobile/about_withdraw_charge.html")),
            true);
}

void MVEnchashmentController::hideKeyboard() {
    // Ends editing anywhere in the table and hides any alert the service is showing.
    tableView()->endEditing(true);
    Service::hideAlertView();
}
