/*
 * Runs the recharge confirmation screen: a three-row static table (bound card, the phone the code
 * went to, a code field) with a confirm button in the footer. Confirming checks the code and order
 * id and asks sending_ whether an earlier confirmation of this order still decides the outcome. It
 * may then collect the trade password through a prompt before posting the verify request; a
 * successful reply pushes the recharging progress screen. Resending the code through the SMS cell
 * posts a fresh recharge order, whose reply replaces orderId_ and needVerifyPassword_. Both
 * requests go through the one sending_, so while either is busy the other does nothing.
 */
#include "wallet/MVConformPaymentController.h"

#include "app/FieldPaste.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "trading/MVTradeTool.h"
#include "wallet/MVRechargingController.h"
#include "wallet/WalletTruth.h"

namespace {

// Row height in unscaled points; every use passes it through scaleHeight or scaleFrame.
constexpr double kRowHeight = 55.3;

// Builds one of the two icon rows; the screen keeps each row itself and hands it to the static
// table, so the shared reuse identifier never picks between them.
std::shared_ptr<MVIconCell> makeRow(const char* title, int cellType, const char* image) {
    auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "conformPayment");
    cell->setBackgroundColor(Palette::inputRow());
    cell->setDeviderLineColor(Palette::rowDivider());
    cell->setCellType(cellType);
    cell->textLabel()->setTextColor(Palette::rowText());
    cell->detailTextLabel()->setTextColor(Palette::hint());
    cell->textLabel()->setText(title);
    cell->imageView()->setImage(kit::Image::named(image));
    cell->setIconSide(MVIconCell::kIconSide);
    return cell;
}

}  // namespace

MVConformPaymentController::MVConformPaymentController() {
    ScreenOptions options = screenOptions();
    options.backgroundOnAppear = Palette::tableGray();
    setScreenOptions(options);
}

void MVConformPaymentController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setTitle("确认付款");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    setupFooterView();

    // With no recharge model, a default-constructed one is used, and the card row's text comes
    // from its bankName and endNumber.
    const MVRechargeModel model = rechargeModel_ ? *rechargeModel_ : MVRechargeModel();
    cardCell_ = makeRow("绑定银行卡", 0, "recharge_bankcard");
    cardCell_->detailTextLabel()->setFont(kit::Font::named("HiraKakuProN-W3", 13));
    cardCell_->detailTextLabel()->setText(model.bankName + " 尾号" + model.endNumber);

    // Without a saved user, userModel_ keeps its default, and the phone field shows that model's
    // cell value.
    if (MVUserModel::hasSavedUser()) userModel_ = MVUserModel::savedUser();
    smsCell_ = MVSmsCell::cellWithTableView(*tableView());
    smsCell_->setDelegate(kit::weakOf(this));
    smsCell_->inputTextField()->setKeyboardType(kit::KeyboardType::NumberPad);
    smsCell_->inputTextField()->setText(userModel_.cell);
    smsCell_->inputTextField()->setUserInteractionEnabled(false);
    smsCell_->iconImageView()->setImage(kit::Image::named("login_cell"));

    codeCell_ = makeRow("验证码", 1, "login_code");
    // The code field covers the right part of the code row, framed in the same unscaled units as
    // kRowHeight so it spans the row's full height.
    accessCodeField_ = std::make_shared<MVTextField>(scaleFrame({140, 0, 166, kRowHeight}));
    FieldPaste::holdSmsCode(*accessCodeField_);
    accessCodeField_->setFont(kit::Font::named("HiraKakuProN-W3", 15));
    accessCodeField_->setTextAlignment(kit::TextAlignment::Right);
    accessCodeField_->setTextColor(Palette::hint());
    accessCodeField_->setPlaceholder("请输入收到的短信验证码");
    accessCodeField_->setPlaceholderColor(Palette::hint());
    accessCodeField_->setAccessibilityIdentifier("accessCodeField");
    codeCell_->contentView()->addSubview(accessCodeField_);

    const double height = scaleHeight(kRowHeight);
    // One section of three rows in display order (card, phone, code), all with the same scaled
    // height.
    table_ = kit::StaticTable::attach(*tableView(),
                                      {{.rows = {{.cell = cardCell_, .height = height},
                                                 {.cell = smsCell_, .height = height},
                                                 {.cell = codeCell_, .height = height}}}},
                                      kit::weakOf(this));

    // The table is the screen's own view.
    backgroundTap_ = std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer& g) {
        // Only a recognized tap ends editing and dismisses any shown alert.
        if (g.state() == kit::kGestureRecognized) hideKeyboard();
    });
    tableView()->addGestureRecognizer(backgroundTap_);
    // The order request has just sent the code.
    smsCell_->justBeginTimer();
    // A confirmation without a reply whose order was taken (in progress or
    // decided): the progress screen follows it to its end, as after a reply.
    sending_.settleWith({.done = kit::weakBind(this,
                                               [](MVConformPaymentController& screen) {
                                                   // Settling reuses the success path with a bare
                                                   // success reply that carries no data, so orderId_
                                                   // stays unchanged when the progress screen is
                                                   // pushed.
                                                   screen.verified(kit::Json{{"success", true}});
                                               }),
                         .screen = kit::weakOf(this)});
}

void MVConformPaymentController::viewWillAppear(bool animated) {
    MVBaseTableViewController::viewWillAppear(animated);
    changeGrayBgColor();
}

void MVConformPaymentController::setupFooterView() {
    auto footer = std::make_shared<kit::View>(scaleFrame({0, 0, 320, 88}));
    nextBtn_ = std::make_shared<MVYellowBtn>(scaleFrame6({30, 52, 690, 102}));
    nextBtn_->setCornerRadius(scaleHeight6(10));
    nextBtn_->setTitleFont(kit::Font::named("HiraKakuProN-W3", 18));
    nextBtn_->setTitle(std::string("确认付款"));
    nextBtn_->setAccessibilityIdentifier("confirmBtn");
    // The screen's own button.
    nextBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { nextBtnClick(); });
    setDefaultButton(nextBtn_);
    footer->addSubview(nextBtn_);
    tableView()->setTableFooterView(footer);
}

void MVConformPaymentController::hideKeyboard() {
    tableView()->endEditing(true);
    Service::hideAlertView();
}

// --- confirming ---------------------------------------------------------------------------

void MVConformPaymentController::nextBtnClick() {
    // A prompt that is already up means the password step is under way, so another tap is ignored.
    if (auto shown = tradePwdAlertView(); shown && shown->inUse()) return;
    if (Service::whetherAnEmptyString(accessCodeField_->text())) {
        Service::showErrorWithMsg("手机验证码格式不正确，请重新输入");
        return;
    }
    // Without an order there is nothing the code could confirm.
    if (Service::whetherAnEmptyString(orderId_)) {
        Service::showErrorWithMsg("请重新获取验证码");
        return;
    }
    // What became of an earlier confirmation of this order comes first.
    if (!sending_.mayStart(kit::weakBind(&MVConformPaymentController::nextBtnClick, this), confirmation().terms))
        return;
    // needVerifyPassword_ is text from the order reply, read as a boolean. When it holds, the
    // prompt comes first and dealOrders runs later from checkTradePwd.
    if (kit::boolValue(needVerifyPassword_)) {
        showTradePwdAlert();
        return;
    }
    dealOrders();
}

void MVConformPaymentController::showTradePwdAlert() {
    view()->endEditing(true);
    if (auto shown = tradePwdAlertView(); shown && shown->inUse()) return;
    auto prompt = MVTradePwdAlertView::create();
    prompt->setDelegate(kit::weakOf(this));
    prompt->showAlertView(true);
    tradePwdAlertView_ = prompt;
}

void MVConformPaymentController::checkTradePwd(const std::string& pwd) {
    tradePassword_ = pwd;
    // An empty entry is cleared and refused, and the prompt stays up for another try.
    if (Service::whetherAnEmptyString(tradePassword_)) {
        tradePassword_.clear();
        Service::showErrorWithMsg("请输入交易密码");
        return;
    }
    if (auto prompt = tradePwdAlertView()) prompt->hideAlertView(true);
    dealOrders();
}

void MVConformPaymentController::dealOrders() {
    // While a confirmation or a resend is in flight, this call does nothing.
    if (sending_.busy()) return;
    kit::Json param = {{"code", accessCodeField_->text()}, {"orderId", orderId_}};
    if (!Service::whetherAnEmptyString(tradePassword_)) param["tradePassword"] = tradePassword_;
    // A password goes with one attempt only; a later one asks again.
    tradePassword_.clear();
    view()->endEditing(true);
    sending_.send(
        [&] {
            MVTradeTool::postVerifyRechargeWithParam(
                param,
                kit::weakBind(this, [](MVConformPaymentController& screen, const ZTHTTPClient::OperationPtr&,
                                       const kit::Json& reply) { screen.verified(reply); }),
                nullptr);
        },
        confirmation());
    // Clearing param removes the copy of the password held in this local.
    param.clear();
}

PendingRequests::Request MVConformPaymentController::confirmation() const {
    // The order id and the buy amount identify this confirmation; the amount is empty when there
    // is no recharge model.
    return WalletTruth::rechargeConfirmation(orderId_, rechargeModel_ ? rechargeModel_->buyAmount : std::string());
}

void MVConformPaymentController::verified(const kit::Json& reply) {
    // On a refusal, only the two password codes reopen the prompt; any other code ends here
    // without further action on this screen.
    if (!kit::boolValue(kit::valueForKey(reply, "success"))) {
        const long long code = kit::integerValue(kit::valueForKey(reply, "code"));
        if (code == kCodeNeedsPassword || code == kCodeWrongPassword) showTradePwdAlert();
        return;
    }
    // A reply naming a new order id replaces orderId_ before it is handed to the progress screen;
    // otherwise the current id is passed on.
    const kit::Json newOrder = kit::valueForKey(kit::valueForKey(reply, "data"), "order_id");
    if (!kit::isEmptyValue(newOrder)) orderId_ = kit::textOfValue(newOrder);
    auto recharging = std::make_shared<MVRechargingController>();
    recharging->setLoanId(loanId_);
    recharging->setRechargeModel(rechargeModel_);
    recharging->setOrderId(orderId_);
    // Without a navigation controller, nothing is pushed.
    if (auto nav = navigationController()) nav->pushViewController(recharging, true);
}

// --- sending the code again -----------------------------------------------------------------

void MVConformPaymentController::sendSms(MVSmsCell&, std::function<void(bool)> complete) {
    // A resend needs an idle sending_ and a non-empty buy amount; otherwise the cell is told of
    // failure at once.
    if (sending_.busy() || !rechargeModel_ || Service::whetherAnEmptyString(rechargeModel_->buyAmount)) {
        complete(false);
        return;
    }
    kit::Json param = {{"amount", rechargeModel_->buyAmount}};
    if (!Service::whetherAnEmptyString(loanId_)) param["loanId"] = loanId_;
    // The cell answers itself when the screen has gone; both handlers hold the completion.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(complete));
    // A new code (and order) replaces the last: a lost reply is a plain failure.
    sending_.hold([&] {
        MVTradeTool::postTradeRechargeWithParam(
            param,
            kit::weakBind(this, [done](MVConformPaymentController& screen, const ZTHTTPClient::OperationPtr&,
                                       const kit::Json& reply) { screen.resent(reply, *done); }),
            [done](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) { (*done)(false); });
    });
}

void MVConformPaymentController::resent(const kit::Json& reply, const std::function<void(bool)>& complete) {
    if (!kit::boolValue(kit::valueForKey(reply, "success"))) {
        complete(false);
        return;
    }
    const kit::Json data = kit::valueForKey(reply, "data");
    // Both fields are overwritten from the new order even when the reply lacks them, and the cell
    // hears of success only after both are stored.
    orderId_ = kit::textOfValue(kit::valueForKey(data, "order_id"));
    needVerifyPassword_ = kit::textOfValue(kit::valueForKey(data, "needVerifyPassword"));
    complete(true);
}
