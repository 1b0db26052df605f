/*
 * Builds the recharge form: an amount row that holds either a typed field or a preset sum owed,
 * the available balance with the quick-recharge button and a note in its footer, and rows that
 * open the bank and Alipay transfer pages. The recharge model comes from setRechargeModel or, when
 * none was set before the view loaded, from the form's own request. reloadData redraws the limits,
 * balance and owed sum from that model. nextBtnClick checks the amount against the model's limits,
 * sends the order through ordering_, and orderCreated pushes the payment confirmation with the
 * order id, the password flag, the shared model and the loan id.
 */
#include "wallet/MVRechargeController.h"

#include "app/MVInfoAlertView.h"
#include "app/MVWebController.h"
#include "app/MVWebModel.h"
#include "app/NumberField.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "trading/MVTradeTool.h"
#include "wallet/MVConformPaymentController.h"
#include "wallet/RechargeAmount.h"
#include "wallet/RechargeEnd.h"
#include "wallet/TypedAmount.h"

namespace {

// Every row built by makeRow carries this same reuse identifier.
constexpr const char* kReuseIdentifier = "payPrincipal";
// Each transfer page is given by a title and a path relative to the service; openPage turns the
// path into a full URL.
constexpr const char* kBankPageTitle = "通过银行转账充值";
constexpr const char* kBankPagePath = "mobile/recharge_by_bank.html";
constexpr const char* kAlipayPageTitle = "通过支付宝转账充值";
constexpr const char* kAlipayPagePath = "mobile/recharge_by_alipay.html";
constexpr double kNavigationBarHeight = 64;

// A template so the amount row can be an MVLeverCell while the other rows are MVIconCells, all
// styled alike with cell type 1.
template <class Cell>
std::shared_ptr<Cell> makeRow(const char* title, const char* image) {
    auto cell = std::make_shared<Cell>(kit::TableViewCellStyle::Value1, kReuseIdentifier);
    cell->setBackgroundColor(kit::Color::white());
    cell->setDeviderLineColor(Palette::rowLine());
    cell->setCellType(1);
    cell->textLabel()->setTextColor(Palette::text());
    cell->detailTextLabel()->setTextColor(Palette::text());
    cell->textLabel()->setText(title);
    cell->imageView()->setImage(kit::Image::named(image));
    return cell;
}

// A strip with a hairline along its foot.
std::shared_ptr<kit::View> makeLinedView(kit::Rect frame) {
    auto view = std::make_shared<kit::View>(frame);
    // The hairline spans the scaled screen width, not the frame's width.
    auto line = std::make_shared<kit::View>(kit::Rect(0, frame.height() - 0.5, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(Palette::rowDivider());
    view->addSubview(line);
    return view;
}

}  // namespace

MVRechargeController::MVRechargeController()
    : ZTBaseController(ScreenOptions{.endsEditingOnLeave = true, .backgroundOnAppear = Palette::tableGray()}) {}

// May be called before the view loads; the model is then shown by viewDidLoad's reloadData. Once
// the view is loaded, the form redraws at once, as happens when rechargeInfoLoaded calls this.
void MVRechargeController::setRechargeModel(std::shared_ptr<MVRechargeModel> model) {
    rechargeModel_ = std::move(model);
    if (isViewLoaded()) reloadData();
}

void MVRechargeController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("充值");
    createNavLeftItemWithTitle(std::string(), std::nullopt, std::nullopt, std::string("common_close_gray"));
    rightNavBtn()->setAccessibilityIdentifier("common_close_gray");
    setupTableView();
    // Until a model arrives, the rows show what a default-constructed MVRechargeModel gives.
    reloadData();
    // Only a form given no model fetches its own. loadsOwnData_ records that, so later showings
    // fetch again.
    if (!rechargeModel_) {
        loadsOwnData_ = true;
        getRechargeInfoWithRequest();
    }
}

void MVRechargeController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    auto nav = navigationController();
    // A new showing of a kept form, not the way back from the confirmation.
    if (loadsOwnData_ && shownBefore_ && nav && nav->isBeingPresented()) getRechargeInfoWithRequest();
    // The first appearance only sets the flag, because viewDidLoad has just sent the request.
    shownBefore_ = true;
}

// --- building -------------------------------------------------------------------------

void MVRechargeController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView_->setContentInset({0, 0, kNavigationBarHeight, 0});
    tableView_->setBackgroundColor(Palette::tableGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    view()->addSubview(tableView_);

    // The amount cell is built first. Whether it gets a text field depends on hasEnsuranceCash_,
    // which must already be set when the view loads.
    buildAmountCell();
    balanceCell_ = makeRow<MVIconCell>("可用余额(元)", "recharge_rmb");
    bankCell_ = makeRow<MVIconCell>("银行转账", "recharge_bank");
    bankCell_->setShowBlueAccssory(true);
    alipayCell_ = makeRow<MVIconCell>("支付宝转账", "recharge_alipay");
    alipayCell_->setShowBlueAccssory(true);

    const double tall = scaleHeight6(200);
    const double row = scaleHeight6(130);
    // A near-zero height, so the sections without a header or footer show no gap there.
    const double none = scaleHeight(0.1);
    // The rows belong to this screen's table.
    table_ = kit::StaticTable::attach(
        *tableView_,
        {{.rows = {{.cell = amountCell_, .height = tall}}, .headerHeight = none, .footerHeight = none},
         {.rows = {{.cell = balanceCell_, .height = row}},
          .header = makeLinedView(scaleFrame({0, 0, 320, 18})),
          .headerHeight = scaleHeight(18),
          .footer = makeFooter(),
          .footerHeight = scaleHeight(130)},
         {.rows = {{.cell = bankCell_, .height = row, .onSelect = [this] { openPage(kBankPageTitle, kBankPagePath); }},
                   {.cell = alipayCell_,
                    .height = row,
                    .onSelect = [this] { openPage(kAlipayPageTitle, kAlipayPagePath); }}},
          .headerHeight = none,
          .footerHeight = none}},
        kit::weakOf(this));
}

void MVRechargeController::buildAmountCell() {
    amountCell_ = makeRow<MVLeverCell>("充值金额(元)", "recharge_amount");
    amountCell_->detailTextLabel()->setTextColor(Palette::messageText());
    // When a sum is owed, no field is made and amountField_ stays null; reloadData shows the sum
    // in the detail label instead.
    if (!hasEnsuranceCash_) {
        amountField_ = std::make_shared<MVTextField>(scaleFrame({160, 10, 146, 42}));
        // The amount is checked with its cents: a point typed on a desktop
        // keyboard stays where it was typed, never dropped to join the digits.
        // An amount above the limit is typed as it is and refused at the press:
        // a digit dropped while typing would order another sum.
        NumberField::holdAmounts(*amountField_, RechargeAmount::kMaxWholeDigits);
        amountField_->setFont(Fonts::grid(32));
        amountField_->setTextAlignment(kit::TextAlignment::Right);
        amountField_->setTextColor(Palette::hint());
        amountField_->setPlaceholder("请输入充值金额");
        amountField_->setPlaceholderColor(Palette::hint());
        amountField_->setAccessibilityIdentifier("amountField");
        amountCell_->contentView()->addSubview(amountField_);
    }

    // A strip below the input holds a separator, an upward arrow and the limits label. It starts
    // at design y 54.5, just under the field.
    auto strip = std::make_shared<kit::View>(scaleFrame({0, 54.5, 320, 30}));
    const double W = scaleScreenWidth();
    // The separator starts at 4% of the width and runs 96% of it, so it reaches the right edge.
    auto line = std::make_shared<kit::View>(kit::Rect(0.04 * W, 0, 0.96 * W, 0.5));
    line->setBackgroundColor(Palette::rowLine());
    strip->addSubview(line);
    auto arrow = std::make_shared<kit::ImageView>(scaleFrame({60, -5, 10.7, 5}));
    arrow->setImage(kit::Image::named("arrow_top_gray"));
    strip->addSubview(arrow);
    limitsLabel_ = std::make_shared<kit::Label>(scaleFrame({12.8, 9, 272, 14}));
    limitsLabel_->setBackgroundColor(kit::Color::white());
    limitsLabel_->setTextColor(Palette::hint());
    limitsLabel_->setFont(Fonts::grid(22));
    strip->addSubview(limitsLabel_);
    amountCell_->contentView()->addSubview(strip);
}

std::shared_ptr<kit::View> MVRechargeController::makeFooter() {
    auto footer = makeLinedView(scaleFrame({0, 0, 320, 130}));
    // Laid out in scaleFrame6 coordinates like the other scaleFrame6 frames; the corner radius
    // uses the same scale.
    nextBtn_ = std::make_shared<kit::Button>(scaleFrame6({30, 52, 690, 102}));
    nextBtn_->setBackgroundColor(Palette::accent());
    nextBtn_->setCornerRadius(scaleHeight6(10));
    nextBtn_->setTitle(std::string("快捷充值"));
    nextBtn_->setTitleColor(kit::Color::white());
    nextBtn_->setTitleFont(Fonts::grid(36));
    nextBtn_->setAccessibilityIdentifier("nextBtn");
    // The screen's own button.
    nextBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { nextBtnClick(); });
    setDefaultButton(nextBtn_);
    footer->addSubview(nextBtn_);

    // The note sits inside the footer below the button, and setNumberOfLines(0) lets its text
    // wrap.
    auto note = std::make_shared<kit::Label>(scaleFrame({12, 92, 296, 28}));
    note->setNumberOfLines(0);
    kit::AttributedString text("由于第三方支付限制，如单笔充值金额超过5万元，请使用以下方式充值：", Fonts::grid(24),
                               Palette::rowText());
    text.setParagraphStyle({.lineSpacing = scaleHeight6(6)});
    note->setAttributedText(std::move(text));
    footer->addSubview(note);
    return footer;
}

void MVRechargeController::reloadData() {
    // A missing model is read as a default-constructed one, so the limits and balance still get
    // text.
    const MVRechargeModel model = rechargeModel_ ? *rechargeModel_ : MVRechargeModel();
    auto& detail = *amountCell_->detailTextLabel();
    // The detail is cleared first; it shows the owed sum only when a sum is owed and
    // RechargeAmount::owed reads amount_. Otherwise it stays empty.
    detail.setText("");
    if (hasEnsuranceCash_)
        if (auto owed = RechargeAmount::owed(amount_)) ::setAmount(detail, RechargeAmount::orderText(*owed));
    limitsLabel_->setText(RechargeAmount::limitsText(model));
    balanceCell_->detailTextLabel()->setText("");
    ::setAmount(*balanceCell_->detailTextLabel(), model.amount);
    tableView_->reloadData();
}

// --- taps -------------------------------------------------------------------------------

void MVRechargeController::openPage(const char* title, const char* path) {
    // ZTHTTPClient::urlForPath makes the full address from the relative page path.
    auto web = std::make_shared<MVWebController>(MVWebModel::modelWithTitle(title, ZTHTTPClient::urlForPath(path)));
    if (auto nav = navigationController()) nav->pushViewController(web, true);
}

void MVRechargeController::rightItemClick() {
    // Outside the speed-capital flow, the navigation controller is taken first,
    // RechargeEnd::dismissStack runs, and that controller is then popped to its root.
    if (!fromSpeedCapital_) {
        auto nav = navigationController();
        RechargeEnd::dismissStack(*this);
        if (nav) nav->popToRootViewControllerAnimated(true);
        return;
    }
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({.titleText = "退出操作", .ensureText = "是否放弃本次配资操作", .leftTitle = "取消",
                         .rightTitle = "退出"});
    // The exit handler is weak-bound. It posts RechargeEnd's notification with the speed-capital
    // flag set to true and then dismisses the form.
    alert->setRightHandler(std::function<void()>(kit::weakBind(this, [](MVRechargeController& form) {
        kit::NotificationCenter::defaultCenter().post(RechargeEnd::kNotification, nullptr,
                                                      kit::Json{{RechargeEnd::kFromSpeedCapitalKey, true}});
        form.dismissViewControllerAnimated(true);
    })));
    alert->show();
}

void MVRechargeController::nextBtnClick() {
    // mayStart returns false when this press must not start an order, and it is handed this method
    // to call again.
    if (!ordering_.mayStart(kit::weakBind(&MVRechargeController::nextBtnClick, this))) return;
    // With no field, as when a sum is owed, the typed text counts as empty.
    const std::string typed = amountField_ ? amountField_->text() : std::string();
    const bool preset = !Service::whetherAnEmptyString(amount_);
    // With no preset sum and an empty field, for example "", the press stops here with an error.
    if (!preset && Service::whetherAnEmptyString(typed)) {
        Service::showErrorWithMsg("请输入正确的金额");
        return;
    }
    // A sum owed is ordered whole, rounded up; a typed amount exactly as checked.
    const auto value = preset ? RechargeAmount::owed(amount_) : TypedAmount::read(typed);
    // An amount that neither reader accepts stops here with the same message.
    if (!value) {
        Service::showErrorWithMsg("请输入正确的金额");
        return;
    }
    const MVRechargeModel model = rechargeModel_ ? *rechargeModel_ : MVRechargeModel();
    // Zero is below the minimum, as any sum short of it; with no minimum known, no sum at all.
    std::string refusal = RechargeAmount::limitNotice(*value, model);
    if (refusal.empty() && value->isZero()) refusal = "请输入正确的金额";
    if (!refusal.empty()) {
        Service::showErrorWithMsg(refusal);
        return;
    }
    // Editing ends only once the amount has passed every check, so a refused press leaves the
    // keyboard up.
    view()->endEditing(true);

    // The same text is sent as "amount" and later stored as buyAmount, so the confirmation shows
    // exactly the sum ordered.
    const std::string amount = RechargeAmount::orderText(*value);
    kit::Json param = {{"amount", amount}};
    // loanId is sent only when one was given.
    if (!Service::whetherAnEmptyString(loanId_)) param["loanId"] = loanId_;
    ordering_.send(
        [&] {
            MVTradeTool::postTradeRechargeWithParam(
                param,
                kit::weakBind(this, [amount](MVRechargeController& form, const ZTHTTPClient::OperationPtr&,
                                             const kit::Json& reply) { form.orderCreated(reply, amount); }),
                nullptr);
        },
        // An order waiting for its code shows nowhere (the records list only
        // paid recharges), and nothing is paid without the code.
        InFlight::Unreadable{kOrderUnknownNotice});
}

void MVRechargeController::orderCreated(const kit::Json& reply, const std::string& amount) {
    // A reply without a true "success" pushes nothing.
    if (!kit::boolValue(kit::valueForKey(reply, "success"))) return;
    const kit::Json data = kit::valueForKey(reply, "data");
    // A model is created if none exists so buyAmount has somewhere to go. The same shared model is
    // handed to the confirmation, so both screens see the same buyAmount.
    if (!rechargeModel_) rechargeModel_ = std::make_shared<MVRechargeModel>();
    rechargeModel_->buyAmount = amount;
    auto confirm = std::make_shared<MVConformPaymentController>();
    // The order id and the password flag are passed on as text, whatever their type in the reply.
    confirm->setOrderId(kit::textOfValue(kit::valueForKey(data, "order_id")));
    confirm->setNeedVerifyPassword(kit::textOfValue(kit::valueForKey(data, "needVerifyPassword")));
    confirm->setRechargeModel(rechargeModel_);
    if (!Service::whetherAnEmptyString(loanId_)) confirm->setLoanId(loanId_);
    if (auto nav = navigationController()) nav->pushViewController(confirm, true);
}

// --- data -------------------------------------------------------------------------------

void MVRechargeController::getRechargeInfoWithRequest() {
    // No failure handler is given, so a failed request leaves the form on its current model.
    MVTradeTool::getTradeRechargeWithParam(
        kit::Json::object(),
        kit::weakBind(this, [](MVRechargeController& form, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { form.rechargeInfoLoaded(reply); }),
        nullptr);
}

// The step the reply names is not consulted: the chain has already ended.
void MVRechargeController::rechargeInfoLoaded(const kit::Json& reply) {
    // Going through setRechargeModel replaces the model and, since the view is loaded, redraws the
    // form.
    setRechargeModel(std::make_shared<MVRechargeModel>(MVRechargeModel::fromDict(kit::valueForKey(reply, "data"))));
}
