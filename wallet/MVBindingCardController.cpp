/*
 * Shows the bind-bank-card screen: a static two-section table for bank, city, card number,
 * bank-held mobile number and SMS code, with a header and a footer holding the notice and the Next
 * button. Bank and city come back from pushed chooser screens through chooseBankInfo and
 * chooseCityInfo. Sending the code posts the current form and keeps the returned order id together
 * with the form it was sent for. Next checks the card and code, refuses a form that has changed
 * since, and sends the verification through binding_. The reply goes to cardBound and then to the
 * completion chain.
 */
#include "wallet/MVBindingCardController.h"

#include "account/CompletionChain.h"
#include "account/MVUserTool.h"
#include "app/FieldPaste.h"
#include "app/MVInfoAlertView.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TextLayout.h"
#include "wallet/MVAboutPhoneController.h"
#include "wallet/MVChooseBankController.h"
#include "wallet/MVChooseCityController.h"
#include "wallet/SpacedText.h"
#include "wallet/WalletTruth.h"

namespace {

constexpr const char* kFont = "HiraKakuProN-W3";
// This text shows in the bank and city rows until a choice replaces it.
constexpr const char* kUnchosen = "请选择";
// The height is in the scaleFrame grid and is shared by the table rows and the card field's frame,
// so the field spans its whole row.
constexpr double kRowHeight = 55.3;

std::shared_ptr<MVIconCell> makeRow(const char* title, const char* image, int cellType) {
    auto row = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "bindingCard");
    row->setBackgroundColor(kit::Color::white());
    row->setDeviderLineColor(Palette::rowLine());
    row->setCellType(cellType);
    row->textLabel()->setTextColor(Palette::text());
    row->detailTextLabel()->setTextColor(Palette::text());
    row->textLabel()->setText(title);
    row->imageView()->setImage(kit::Image::named(image));
    return row;
}

std::shared_ptr<kit::View> line(kit::Rect frame, kit::Color color) {
    auto view = std::make_shared<kit::View>(frame);
    view->setBackgroundColor(color);
    return view;
}

}  // namespace

MVBindingCardController::MVBindingCardController() {
    // The current options are copied so that only the background for appearing changes.
    ScreenOptions options = screenOptions();
    options.backgroundOnAppear = Palette::tableGray();
    setScreenOptions(options);
}

void MVBindingCardController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    kit::NotificationCenter::defaultCenter().post("refreshAccount");
    setTitle("绑定银行卡");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    // The builders attach views to tableView(). buildRows creates the cells that currentForm and
    // nextStep read later, so it must run before any send.
    buildFooter();
    buildHeader();
    buildRows();
    // A binding without a reply: the recharge entry tells whether the account
    // still lacks its card; bound, the chain goes on as after the reply.
    binding_.settleWith({.done = kit::weakBind(&MVBindingCardController::cardBound, this),
                         .screen = kit::weakOf(this)});
}

// The notice is stored even before the footer exists. buildFooter applies it once noticeLabel_ is
// made.
void MVBindingCardController::setNoticeString(std::string notice) {
    noticeString_ = std::move(notice);
    // The chain hands the notice over after the screen has been shown.
    if (noticeLabel_) noticeLabel_->setAttributedText(spacedText(kit::isEmptyValue(noticeString_) ? "" : noticeString_, 8));
}

// --- building -------------------------------------------------------------------------

void MVBindingCardController::buildHeader() {
    // The height is 55 in the scaleFrame grid, and the bottom hairline is placed from this frame's
    // height.
    header_ = std::make_shared<kit::View>(scaleFrame({0, 0, 320, 55}));
    header_->setBackgroundColor(Palette::tableGray());
    auto icon = std::make_shared<kit::ImageView>(kit::Image::named("binding_card_header"));
    setScaleFrame(icon, {8, 18, 25, 23});
    header_->addSubview(icon);
    auto text = std::make_shared<kit::Label>(scaleFrame({39, 11, 270, 38}));
    text->setNumberOfLines(0);
    text->setFont(Fonts::grid(30));
    text->setTextColor(Palette::actionBlue());
    text->setAttributedText(spacedText("绑定成功后，该卡将成为您唯一用于充值和提现的银行卡。", 8));
    header_->addSubview(text);
    header_->addSubview(line({0, header_->frame().height() - 0.5, scaleScreenWidth(), 0.5}, Palette::rowDivider()));
    tableView()->setTableHeaderView(header_);
}

void MVBindingCardController::buildFooter() {
    footer_ = std::make_shared<kit::View>(scaleFrame6({0, 0, 750, 286}));
    // The notice gets an 80-high band at the top of the 286-high footer, and the button sits at
    // 165 below it.
    noticeLabel_ = std::make_shared<kit::Label>(scaleFrame6({20, 20, 710, 80}));
    noticeLabel_->setNumberOfLines(0);
    noticeLabel_->setFont(Fonts::grid(26));
    noticeLabel_->setTextColor(Palette::accent());
    noticeLabel_->setAccessibilityIdentifier("bindingNotice");
    footer_->addSubview(noticeLabel_);
    // This shows a notice that was stored before the label existed.
    setNoticeString(noticeString_);
    nextButton_ = std::make_shared<MVNextButton>();
    // The button makes its own frame; its place is below the notice.
    setScaleFrame6(*nextButton_, {0, 165, 750, 121});
    nextButton_->setTitle(std::string("下一步"), kit::ControlStateNormal);
    nextButton_->setAccessibilityIdentifier("bindingNext");
    // The screen's own button.
    nextButton_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { nextStep(); });
    setDefaultButton(nextButton_);
    footer_->addSubview(nextButton_);
    tableView()->setTableFooterView(footer_);
}

void MVBindingCardController::buildRows() {
    bankRow_ = makeRow("开户银行", "binding_bank", 0);
    cityRow_ = makeRow("开户城市", "binding_city", 0);
    cardRow_ = makeRow("银行卡号", "binding_number", 1);
    // Only the two chooser rows start with the placeholder and a blue accessory; the card row gets
    // its own field instead.
    for (const auto& row : {bankRow_, cityRow_}) {
        row->detailTextLabel()->setText(kUnchosen);
        row->setShowBlueAccssory(true);
    }
    // The detail labels are kept so that each choice writes into them directly.
    bankLabel_ = bankRow_->detailTextLabel();
    cityLabel_ = cityRow_->detailTextLabel();

    // The field is placed at x 130 of the scaleFrame grid, right of the row title, at the full row
    // height.
    auto cardField = std::make_shared<MVTextField>(scaleFrame({130, 0, 176, kRowHeight}));
    cardField->setKeyboardType(kit::KeyboardType::NumberPad);
    // Never grouped; a longer number is refused whole, not cut to another card's.
    cardField->setMaxLength(kCardNoLength);
    cardField->setFont(kit::Font::named(kFont, 15));
    cardField->setTextAlignment(kit::TextAlignment::Right);
    cardField->setTextColor(Palette::hint());
    cardField->setPlaceholder("请输入银行卡号");
    cardField->setPlaceholderColor(Palette::hint());
    cardField->setAccessibilityIdentifier("cardNoField");
    cardRow_->contentView()->addSubview(cardField);
    bankCardField_ = cardField;

    smsCell_ = std::make_shared<MVSmsCell>();
    smsCell_->setBackgroundColor(kit::Color::white());
    smsCell_->iconImageView()->setImage(kit::Image::named("login_cell"));
    smsCell_->inputTextField()->setPlaceholder("请输入银行预留手机号");
    FieldPaste::holdMobileNumber(*smsCell_->inputTextField());
    smsCell_->setDelegate(kit::weakOf(this));

    inputWithImgCell_ = std::make_shared<MVInputWithImgCell>();
    inputWithImgCell_->setInputWithImgCellModel({.imgName = "login_code", .placeHolder = "请输入收到的短信验证码"});
    inputWithImgCell_->setBackgroundColor(kit::Color::white());
    FieldPaste::holdSmsCode(*inputWithImgCell_->inputTextField());

    // Section 1's header: the help sentence and its link.
    const double W = scaleScreenWidth();
    const double h = scaleHeight(43);
    phoneHeader_ = std::make_shared<kit::View>(kit::Rect(0, 0, W, h));
    phoneHeader_->setBackgroundColor(kit::Color::white());
    const kit::Font font = kit::Font::named(kFont, 13);
    const std::string sentence = "如银行预留手机号不是您现在的号码，";
    // The sentence is measured on one line with no size limit, so the link button can start
    // exactly where the sentence ends. For example, a sentence width w puts the link at 12 scaled
    // plus w.
    const double sentenceWidth = kit::TextLayout::measure(sentence, font, {0, 0}, 1).width;
    auto label = std::make_shared<kit::Label>(kit::Rect(scaleWidth(12), 0, sentenceWidth, h));
    label->setFont(font);
    label->setTextColor(Palette::text());
    label->setText(sentence);
    phoneHeader_->addSubview(label);
    const std::string link = "点击这里";
    auto linkButton = std::make_shared<kit::Button>(
        kit::Rect(scaleWidth(12) + sentenceWidth, 0, kit::TextLayout::measure(link, font, {0, 0}, 1).width, h));
    linkButton->setTitle(link, kit::ControlStateNormal);
    linkButton->setTitleColor(Palette::accent(), kit::ControlStateNormal);
    linkButton->setTitleFont(font);
    linkButton->setAccessibilityIdentifier("aboutPhone");
    // The header's own button.
    linkButton->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { aboutPhone(); });
    phoneHeader_->addSubview(linkButton);
    // There are hairlines at the top and bottom of the header.
    phoneHeader_->addSubview(line({0, 0, W, 0.5}, Palette::rowLine()));
    phoneHeader_->addSubview(line({0, h - 0.5, W, 0.5}, Palette::rowLine()));

    // Every row in both sections uses this same height.
    const kit::StaticTable::Height rowHeight = scaleHeight(kRowHeight);
    // The rows belong to this screen's table.
    table_ = kit::StaticTable::attach(
        *tableView(),
        {{.rows = {{.cell = bankRow_, .height = rowHeight, .onSelect = [this] { chooseBank(); }},
                   {.cell = cityRow_, .height = rowHeight, .onSelect = [this] { chooseCity(); }},
                   {.cell = cardRow_, .height = rowHeight}},
          .headerHeight = 0.1,
          .footerHeight = scaleHeight(18)},
         {.rows = {{.cell = smsCell_, .height = rowHeight}, {.cell = inputWithImgCell_, .height = rowHeight}},
          .header = phoneHeader_,
          .headerHeight = h,
          .footerHeight = 0.1}},
        kit::weakOf(this));
}

// --- choosing -------------------------------------------------------------------------

void MVBindingCardController::chooseBank() {
    // The chooser holds this screen only weakly as its delegate and opens on the last chosen
    // index.
    auto banks = std::make_shared<MVChooseBankController>();
    banks->setDelegate(std::shared_ptr<MVChooseBankControllerDelegate>(kit::weakOf(this)));
    banks->setSelectedIndex(bankIndex_);
    // Without a navigation controller, nothing is pushed.
    if (auto nav = navigationController()) nav->pushViewController(banks, true);
}

// The city chooser gets the same treatment: a weak delegate and the last index path, which may be
// nullopt.
void MVBindingCardController::chooseCity() {
    auto cities = std::make_shared<MVChooseCityController>();
    cities->setDelegate(std::shared_ptr<MVChooseCityControllerDelegate>(kit::weakOf(this)));
    cities->setSelectedIndexPath(indexPath_);
    if (auto nav = navigationController()) nav->pushViewController(cities, true);
}

void MVBindingCardController::aboutPhone() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<MVAboutPhoneController>(), true);
}

// The model feeds the channelCode that currentForm reads, and the index is what the next bank
// chooser opens on.
void MVBindingCardController::chooseBankInfo(const MVBankInfoModel& bankInfo, int andIndex) {
    bankInfoModel_ = bankInfo;
    bankIndex_ = andIndex;
    bankLabel_->setText(bankInfo.channelName);
    // The row sizes its detail to the text: a longer name needs a new layout.
    bankRow_->setNeedsLayout();
}

// The optional index path is stored as given and handed to the next city chooser.
void MVBindingCardController::chooseCityInfo(const MVCityInfoModel& cityInfo, std::optional<kit::IndexPath> andIndex) {
    cityInfoModel_ = cityInfo;
    indexPath_ = andIndex;
    cityLabel_->setText(cityInfo.name);
    cityRow_->setNeedsLayout();
}

// --- the code -------------------------------------------------------------------------

MVBindingCardController::SentForm MVBindingCardController::currentForm() const {
    // An unchosen bank or city leaves its fields empty, and sendSms rejects them. Next compares
    // against this same builder, so every field here is part of what a code is tied to.
    SentForm form;
    if (bankInfoModel_) form.channelCode = bankInfoModel_->channelCode;
    if (cityInfoModel_) {
        form.province = cityInfoModel_->provinceName;
        form.city = cityInfoModel_->name;
    }
    // A missing card field leaves cardNo empty, which fails the first check.
    if (auto field = bankCardField()) form.cardNo = field->text();
    form.cell = smsCell_->inputTextField()->text();
    return form;
}

// The checks run in order and only the first problem is shown. On a problem the countdown button
// is enabled again and complete is never called.
void MVBindingCardController::sendSms(MVSmsCell& cell, std::function<void(bool)> complete) {
    // While a binding request is pending, no new code is requested; complete(false) reports the
    // refusal.
    if (binding_.busy()) {
        if (complete) complete(false);
        return;
    }
    const SentForm form = currentForm();
    const char* problem = nullptr;
    if (Service::whetherAnEmptyString(form.channelCode)) problem = "银行编码错误";
    else if (Service::whetherAnEmptyString(form.province)) problem = "省份名错误";
    else if (Service::whetherAnEmptyString(form.city)) problem = "城市名错误";
    // Only emptiness here: the digits are checked at Next.
    else if (Service::whetherAnEmptyString(form.cardNo)) problem = "银行卡格式不正确，请重新输入";
    else if (!Service::determineThePhoneNumberFormat(form.cell)) problem = "手机号格式不正确，请重新输入";
    if (problem) {
        Service::showErrorWithMsg(problem);
        cell.timeBtn()->setUserInteractionEnabled(true);
        return;
    }
    // A code moves nothing, and a new one replaces it: a lost reply is a plain failure.
    binding_.hold([&] {
        // The form is captured by value, so the reply is recorded with what was actually sent, not
        // with fields edited while waiting.
        MVUserTool::bindCardWithParam(
            {{"province", form.province},
             {"city", form.city},
             {"cardNo", form.cardNo},
             {"cell", form.cell},
             {"channelCode", form.channelCode}},
            kit::weakBind(this, [form, complete](MVBindingCardController& screen, const ZTHTTPClient::OperationPtr&,
                                                 const kit::Json& reply) { screen.cardSent(form, reply, complete); }),
            [complete](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {
                // A network error only reports failure; the earlier order id and form stay as they
                // were.
                if (complete) complete(false);
            });
    });
}

void MVBindingCardController::cardSent(const SentForm& form, const kit::Json& reply,
                                       const std::function<void(bool)>& complete) {
    const kit::Json data = kit::valueForKey(reply, "data");
    const kit::Json orderId = kit::valueForKey(data, "order_id");
    // A success without an order to confirm cannot be finished: ask again.
    const bool sent = kit::boolValue(kit::valueForKey(reply, "success")) && !kit::isEmptyValue(orderId);
    if (sent) {
        // Only a sent code replaces the order id, cell and form. A failed send keeps whatever an
        // earlier success stored.
        orderId_ = kit::textOfValue(orderId);
        const kit::Json cell = kit::valueForKey(data, "cell");
        // The cell is empty when the reply has none, and nextStep then leaves it out of the verify
        // request.
        cell_ = kit::isEmptyValue(cell) ? std::string() : kit::textOfValue(cell);
        sentForm_ = form;
    }
    // complete receives whether a code was sent. For example, success true with an empty order_id
    // gives false.
    if (complete) complete(sent);
}

// --- binding --------------------------------------------------------------------------

void MVBindingCardController::nextStep() {
    // When mayStart returns false this call stops; it receives nextStep weakly bound to this
    // screen.
    if (!binding_.mayStart(kit::weakBind(&MVBindingCardController::nextStep, this))) return;
    const std::string cardNo = bankCardField() ? bankCardField()->text() : std::string();
    const std::string code = inputWithImgCell_->inputTextField()->text();
    const char* problem = nullptr;
    // The checks go in order: empty card, bad card format, empty code, then a missing or outdated
    // sent form. Only the first one found is shown.
    if (Service::whetherAnEmptyString(cardNo)) problem = "请输入银行卡号";
    else if (!Service::judgmentBankcardFormat(cardNo)) problem = "银行卡格式不正确，请重新输入";
    else if (Service::whetherAnEmptyString(code)) problem = "请输入手机验证码";
    // A code binds what it was sent for: a changed bank, city, card or number needs a new one.
    else if (Service::whetherAnEmptyString(orderId_) || !sentForm_ || !(*sentForm_ == currentForm()))
        problem = "请重新获取验证码";
    if (problem) {
        Service::showErrorWithMsg(problem);
        return;
    }
    kit::Json param = {{"orderId", orderId_}, {"code", code}};
    // The cell from the send reply goes along only when that reply carried one.
    if (!cell_.empty()) param["cell"] = cell_;
    // Only the success reply is handled here, going to cardBound, and no error handler is passed.
    // WalletTruth::cardBinding() goes to binding_ with the request.
    binding_.send(
        [&] {
            MVUserTool::bindCardVerifyWithParam(
                param,
                kit::weakBind(this, [](MVBindingCardController& screen, const ZTHTTPClient::OperationPtr&,
                                       const kit::Json& reply) { screen.cardBound(reply); }),
                nullptr);
        },
        WalletTruth::cardBinding());
}

void MVBindingCardController::cardBound(const kit::Json& reply) {
    // Both the verify reply and the replyless settle set up in viewDidLoad arrive here. They are
    // routed as the bank-card owner through this screen's steps.
    CompletionChain::routeInChain(*this, steps(), CompletionChain::Owner::bankCard, reply);
}

// --- leaving --------------------------------------------------------------------------

void MVBindingCardController::leftItemClick() {
    // Back asks before leaving. Only the right-hand handler is set, and it dismisses the screen
    // with animation if the screen still exists.
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({.titleText = "退出操作", .ensureText = "是否放弃本次操作", .leftTitle = "取消", .rightTitle = "退出"});
    alert->setRightHandler(std::function<void()>(kit::weakBind(
        this, [](MVBindingCardController& screen) { screen.dismissViewControllerAnimated(true); })));
    alert->show();
}
