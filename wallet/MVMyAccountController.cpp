/*
 * Builds and fills the wallet screen: a grouped table with a tappable account header, a section of
 * four amount rows described by kAmountRows, a section holding the records row, and withdraw and
 * recharge buttons pinned below the table. Data takes one path: getHomeDataWithRequest asks
 * MVHomeTool for the home info, homeDataLoaded passes the reply to showReply, showReply parses the
 * user index and asset models, and reloadData writes each amount into its row. The table must be
 * built before any reply is shown, because reloadData writes straight into amountCells_ and
 * tableView_. A delayed safety call ends a pull refresh that neither a reply nor a failure has
 * ended.
 */
#include "wallet/MVMyAccountController.h"

#include "account/CompletionChain.h"
#include "account/MVPersonalController.h"
#include "account/MVUserModel.h"
#include "app/MVToolSupport.h"
#include "app/MVUseableAmountAlertView.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIImageExtension.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "home/MVHomeTool.h"
#include "home/MVMoreViewController.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/NavigationController.h"
#include "trading/MVTradeTool.h"
#include "wallet/MVEnchashmentController.h"
#include "wallet/MVFundsDetailController.h"

namespace {

// Key under which MVToolSupport keeps a home-data reply; viewDidLoad reads it so the rows show
// something before the network answers.
constexpr const char* kUserIndexKey = "UserIndex";
// Room for the navigation bar; the table's bottom inset and the buttons' y both subtract it from
// the screen height.
constexpr double kNavigationBarHeight = 64;

// One amount row: its title, the asset-model string that supplies its amount, the cell type handed
// to MVIconCell, and its icon name.
struct AmountRow {
    // The product's titles carry leading blanks that lined them up behind icons of
    // unequal widths; every icon here is 22 pt, so the titles start together without.
    const char* title;
    // A pointer to member lets reloadData read userIndexAssetModel_.*field for every row in one
    // loop.
    std::string MVUserIndexAssetModel::*field;
    int cellType;
    const char* image;
};

// Order here is the row order of section 0 and the index into amountCells_. Row 0 must stay the
// available balance, because availableBtn_ and the row-0 onSelect are attached by index. Only the
// market-value row uses cell type 1.
const AmountRow kAmountRows[4] = {
    {"可用余额", &MVUserIndexAssetModel::availableMoney, 0, "recharge_rmb"},
    {"冻结资金", &MVUserIndexAssetModel::frozenMoney, 0, "myaccount_treasury"},
    {"借款总额", &MVUserIndexAssetModel::borrowMoney, 0, "myaccount_loan"},
    {"持仓市值", &MVUserIndexAssetModel::stockValue, 1, "myaccount_value"},
};

// A Value1 cell puts the title on the left and the amount on the right; the amount stays empty
// until reloadData fills it.
std::shared_ptr<MVIconCell> makeRow(const char* title, int cellType, const char* image) {
    auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "personalInfo");
    cell->setDeviderLineColor(Palette::rowLine());
    cell->setCellType(cellType);
    cell->textLabel()->setTextColor(Palette::rowText());
    cell->detailTextLabel()->setTextColor(Palette::rowText());
    cell->setBackgroundColor(kit::Color::white());
    cell->textLabel()->setText(title);
    cell->imageView()->setImage(kit::Image::named(image));
    return cell;
}

// A plain strip with a hairline along its foot.
std::shared_ptr<kit::View> makeSectionHeader() {
    // A 320 by 18 design frame scaled to the screen. The hairline sits 0.5 pt above the strip's
    // foot, so at y 17.5 when the height stays 18. It spans the scaled screen width rather than
    // the header's own width.
    auto header = std::make_shared<kit::View>(scaleFrame({0, 0, 320, 18}));
    auto line = std::make_shared<kit::View>(kit::Rect(0, header->frame().height() - 0.5, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(Palette::sectionLine());
    header->addSubview(line);
    return header;
}

// Both background images are solid-colour images the size of the button, so the normal and pressed
// states differ only in accent shade.
std::shared_ptr<kit::Button> makeBottomButton(kit::Rect frame, const char* title, const char* image,
                                              const char* identifier) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setTitle(std::string(title), kit::ControlStateNormal);
    button->setImage(kit::Image::named(image), kit::ControlStateNormal);
    button->setBackgroundImage(imageViewColor(Palette::accent(), frame.size), kit::ControlStateNormal);
    button->setBackgroundImage(imageViewColor(Palette::accentHighlighted(), frame.size),
                               kit::ControlStateHighlighted);
    button->setTitleColor(Palette::onAccent(), kit::ControlStateNormal);
    button->setTitleFont(kit::Font::named("HiraKakuProN-W3", 18));
    button->setAccessibilityIdentifier(identifier);
    return button;
}

}  // namespace

MVMyAccountController::MVMyAccountController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::tableGray()}) {}

// Section 0 picks one of the four amount cells by row, so row must be 0 to 3 there. Any other
// section returns the records cell whatever the row.
const std::shared_ptr<MVIconCell>& MVMyAccountController::cell(int section, int row) const {
    return section == 0 ? amountCells_[row] : recordsCell_;
}

void MVMyAccountController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("我的账户");
    createNavLeftItemWithTitle(std::nullopt, std::string("home_left"), std::nullopt, std::string("icon_more"));
    leftNavBtn()->setAccessibilityIdentifier("home_left");
    rightNavBtn()->setAccessibilityIdentifier("icon_more");
    // These two calls must come before showReply below, since it ends in reloadData, which writes
    // into the cells and the table built here.
    setupTableView();
    setupBottomBtn();
    // The last reply stays on screen until a fresh one comes.
    if (const kit::Json stored = MVToolSupport::storedReply(kUserIndexKey); !stored.is_null()) showReply(stored);

    // A pull asks for the home data again; the spinner is stopped by homeDataLoaded, by
    // homeDataFailed, or by the safety timer.
    refreshHeader_ = kit::RefreshHeader::attach(tableView_, [this] { getHomeDataWithRequest(); });
    // kFirstRefreshDelay (0.25 s) after the view loads, the header is set refreshing without a
    // pull.
    firstRefresh_.start(kFirstRefreshDelay, [this] { refreshHeader_->beginRefreshing(); });
    // Any "refreshAccount" notification reloads the data. The observation is kept in
    // refreshAccount_.
    refreshAccount_ = kit::Observation(this, "refreshAccount", nullptr,
                                       [this](const kit::Notification&) { getHomeDataWithRequest(); });
}

void MVMyAccountController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    // Without a saved user, the header keeps whatever it last showed.
    if (MVUserModel::hasSavedUser()) titleView_->setUserModel(MVUserModel::savedUser());
    // Every appearance asks again, so returning from another screen refreshes the amounts.
    getHomeDataWithRequest();
}

// --- building -------------------------------------------------------------------------

void MVMyAccountController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    // The bottom inset adds the button height to the navigation bar height, so the last row can
    // scroll clear of the buttons pinned below.
    tableView_->setContentInset({0, 0, scaleHeight(51.5) + kNavigationBarHeight, 0});
    tableView_->setBackgroundColor(Palette::tableGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    view()->addSubview(tableView_);

    titleView_ = MVAccountTitleView::accountTitleView();
    titleView_->setFrame(scaleFrame({0, 0, 320, 65}));
    titleView_->setAccessibilityIdentifier("accountHeader");
    // The header belongs to this screen.
    titleView_->addGestureRecognizer(
        std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer& tap) {
            // Only a recognised tap opens personal info; other gesture states are ignored.
            if (tap.state() == kit::kGestureRecognized) seePersonalInfo();
        }));
    tableView_->setTableHeaderView(titleView_);

    kit::StaticTable::Section amounts{.header = makeSectionHeader(), .headerHeight = scaleHeight(18),
                                      .footerHeight = 0.1};
    for (int r = 0; r < 4; ++r) {
        amountCells_[r] = makeRow(kAmountRows[r].title, kAmountRows[r].cellType, kAmountRows[r].image);
        amounts.rows.push_back({.cell = amountCells_[r], .height = scaleHeight(55.35)});
    }
    // The rows belong to this screen's table.
    amounts.rows[0].onSelect = [this] { clickAvailableBtn(); };
    // The info button sits on row 0's content view. Selecting row 0 opens the same explanation
    // through onSelect.
    availableBtn_ = std::make_shared<kit::Button>(scaleFrame6({260, 48, 34, 34}));
    availableBtn_->setBackgroundImage(kit::Image::named("availableBtn"), kit::ControlStateNormal);
    availableBtn_->setAccessibilityIdentifier("availableBtn");
    amountCells_[0]->contentView()->addSubview(availableBtn_);

    // The records row uses cell type 1 like the market value row, and it shows the blue accessory
    // because it opens another screen.
    recordsCell_ = makeRow("充值提现记录", 1, "myaccount_detail");
    recordsCell_->setShowBlueAccssory(true);
    kit::StaticTable::Section records{.rows = {{.cell = recordsCell_, .height = scaleHeight(55.35),
                                                .onSelect = [this] { seeFundsDetail(); }}},
                                      .header = makeSectionHeader(), .headerHeight = scaleHeight(18),
                                      .footerHeight = 0.1};
    // The static table serves both sections and their selection handlers, and it is given only a
    // weak reference to this screen.
    table_ = kit::StaticTable::attach(*tableView_, {std::move(amounts), std::move(records)}, kit::weakOf(this));
}

void MVMyAccountController::setupBottomBtn() {
    const kit::Size screen = kit::Screen::size();
    const double W = screen.width;
    const double h = scaleHeight(51.5);
    // The buttons rest on the visible bottom edge. For example, with a 667 pt screen and a button
    // height of 51.5: y = 667 − 51.5 − 64 = 551.5.
    const double y = screen.height - h - kNavigationBarHeight;
    withdrawalsBtn_ = makeBottomButton({0, y, W / 2, h}, " 提现", "myaccount_withdrawals", "withdrawals");
    rechargeBtn_ = makeBottomButton({W / 2, y, W / 2, h}, " 充值", "myaccount_recharge", "recharge");
    // The screen's own buttons.
    withdrawalsBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { withdrawalsBtnClick(); });
    rechargeBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { rechargeBtnClick(); });
    // A 0.5 pt divider at the centre line between the two halves. It is scaleHeight(65) tall, more
    // than the buttons' scaleHeight(51.5).
    bottomDivider_ = std::make_shared<kit::View>(kit::Rect(W / 2, y, 0.5, scaleHeight(65)));
    bottomDivider_->setBackgroundColor(Palette::accentDivider());
    view()->addSubview(withdrawalsBtn_);
    view()->addSubview(rechargeBtn_);
    view()->addSubview(bottomDivider_);
}

// --- taps -----------------------------------------------------------------------------

void MVMyAccountController::leftItemClick() {
    ZTBaseController::leftItemClick();
    // The menu opens only when this screen sits inside a side menu controller; otherwise only the
    // base behaviour runs.
    if (auto side = kit::SideMenuController::containing(*this)) side->presentLeftMenuViewController(true);
}

void MVMyAccountController::rightItemClick() {
    ZTBaseController::rightItemClick();
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<MVMoreViewController>(), true);
}

void MVMyAccountController::withdrawalsBtnClick() {
    // Withdrawal is presented modally in its own navigation controller rather than pushed onto
    // this one.
    presentViewController(std::make_shared<kit::NavigationController>(std::make_shared<MVEnchashmentController>()),
                          true);
}

void MVMyAccountController::seeFundsDetail() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<MVFundsDetailController>(), true);
}

// The service names the account's first missing step, or hands the recharge data.
void MVMyAccountController::rechargeBtnClick() {
    // No failure handler is given. weakBind drops the reply if the screen is gone by the time it
    // arrives.
    MVTradeTool::getTradeRechargeWithParam(
        kit::Json::object(),
        kit::weakBind(this, [](MVMyAccountController& screen, const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
            // route handles the reply; the closure runs when it hands over recharge data, and it
            // presents the recharge form with that data.
            CompletionChain::route(screen, reply, [&screen](const kit::Json& r) {
                CompletionChain::presentRecharge(screen, r);
            });
        }),
        nullptr);
}

void MVMyAccountController::seePersonalInfo() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<MVPersonalController>(), true);
}

void MVMyAccountController::clickAvailableBtn() {
    // A fresh alert with fixed texts is built on every tap.
    auto alert = MVUseableAmountAlertView::useableAmountAlertView();
    alert->setEnsureModel({.titleText = "可用于购买股票的金额",
                           .contentText = "您的充值金额、配资保证金及配资借款金额未使用的部分",
                           .ensureTitle = "知道了"});
    alert->show();
}

// --- data -----------------------------------------------------------------------------

void MVMyAccountController::getHomeDataWithRequest() {
    // Offline the stored reply (if any) is handed over at once and nothing is
    // waited for; an indicator shown then would have nobody to hide it.
    if (Service::networkFlag()) showWaitingView();
    // Success and failure are both weak-bound, so a reply arriving after the screen is gone
    // touches nothing.
    MVHomeTool::getHomeInfoWithParam(
        kit::Json::object(),
        kit::weakBind(this, [](MVMyAccountController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.homeDataLoaded(reply); }),
        kit::weakBind(&MVMyAccountController::homeDataFailed, this));
    // Arms the safety timer, so a spinner that no reply stops is ended after kRefreshSafetySeconds
    // (15 s).
    endRefreshingAfter(kRefreshSafetySeconds);
}

void MVMyAccountController::endRefreshingAfter(int seconds) {
    refreshSafety_.start(seconds, [this] { endRefreshing(); });
}

void MVMyAccountController::endRefreshing() {
    // Checking isRefreshing first lets the reply path and the timer both call this without ending
    // the spinner twice.
    if (refreshHeader_ && refreshHeader_->isRefreshing()) refreshHeader_->endRefreshing();
}

void MVMyAccountController::homeDataLoaded(const kit::Json& reply) {
    // The waiting view is hidden even when none was shown, as happens offline.
    hidenWaitngView();
    endRefreshing();
    showReply(reply);
}

void MVMyAccountController::homeDataFailed() {
    hidenWaitngView();
    endRefreshing();
}

void MVMyAccountController::showReply(const kit::Json& reply) {
    // The user index is parsed from "data", and the asset summary from "asset" nested inside it.
    const kit::Json data = kit::valueForKey(reply, "data");
    userIndexModel_ = MVUserIndexModel::fromDict(data);
    userIndexAssetModel_ = MVUserIndexAssetModel::fromDict(kit::valueForKey(data, "asset"));
    reloadData();
}

void MVMyAccountController::reloadData() {
    for (int r = 0; r < 4; ++r) {
        // Each amount row is looked up by the same index as kAmountRows[r].
        auto& detail = *amountCells_[r]->detailTextLabel();
        // An amount the reply lacks shows nothing rather than the last one.
        detail.setText("");
        setAmountWithYuan(detail, userIndexAssetModel_.*kAmountRows[r].field);
    }
    // The cells were changed in place; reloadData makes the table lay them out again.
    tableView_->reloadData();
}
