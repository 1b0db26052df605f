/*
 * Runs the home screen in two modes, picked by the login state. Signed in, it shows a one-row
 * table holding MVHomeHeaderView, with pull-to-refresh and an account badge. Signed out, it shows
 * a panel with MVHomeTitleView, a ticker of recent loans stepped by a repeating timer, and a
 * picture. refresh runs on every appearance and on a "refreshHome" notification; each mode's setup
 * removes the other mode's views. The two bottom buttons stay in both modes, and they and the bar
 * buttons send signed-out users through the login gate first.
 */
#include "home/MVHomeViewController.h"

#include "app/Palette.h"
#include "app/Routes.h"
#include "app/Service.h"
#include "app/UIImageExtension.h"
#include "app/UIViewExtension.h"
#include "financing/MVAddBailController.h"
#include "financing/MVStockCapitalController.h"
#include "financing/MVWarningController.h"
#include "home/MVHomeTool.h"
#include "home/MVMessageTool.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace {

// Height of the bar above the view. Positions here are in the view under the bar, so the buttons'
// top subtracts it.
constexpr double kNavigationBarHeight = 64;
constexpr double kBottomButtonUnits = 360;
constexpr int kBoardcastRowsShown = 5;

// A 480-point-high screen, for which the login and overview layouts use shorter positions.
bool isShortScreen() { return kit::Screen::size().height == 480; }
// Only the 640x960 native screen gets the shorter ticker.
bool isRetina35() { return kit::Screen::nativeSize() == kit::Size{640, 960}; }

// True when the text ends with tail; a tail longer than the text never matches.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The bottom buttons are measured by the screen's own height. Elsewhere a
// 480-point screen counts as 568 high, which would run them 88 points past
// its bottom edge; the views above them end at 645 and 545 units there, which
// fit above buttons measured this way.
double buttonUnits(double units) { return units * kit::Screen::size().height / 1334; }

// Top of the bottom buttons in the view under the bar; the signed-in table ends there.
double bottomButtonsTop() {
    // On a 568-point screen the buttons are 360*568/1334, about 153.3 points high, so they start
    // at 568 - 153.3 - 64, about 350.7.
    return kit::Screen::size().height - buttonUnits(kBottomButtonUnits) - kNavigationBarHeight;
}

std::shared_ptr<kit::Button> makeBottomButton(kit::Rect frame, const char* image, const char* caption,
                                              const char* identifier) {
    auto button = std::make_shared<kit::Button>(frame);
    // Plain color images serve as the normal and pressed backgrounds, each sized to the button.
    button->setBackgroundImage(imageViewColor(Palette::headerGround(), frame.size), kit::ControlStateNormal);
    button->setBackgroundImage(imageViewColor(Palette::barTint(), frame.size), kit::ControlStateHighlighted);
    button->setImage(kit::Image::named(image), kit::ControlStateNormal);
    // 22 points on a 568-high screen, scaled with the screen height. The image is moved up by that
    // much to leave room for the caption below it.
    const double raise = 22 * kit::Screen::size().height / 568;
    button->setImageEdgeInsets({-raise, 0, raise, 0});
    // The caption spans one button, half the 750-unit width, and sits 274 units down. Interaction
    // is off so a tap on it still reaches the button.
    auto label = std::make_shared<kit::Label>(kit::Rect(0, buttonUnits(274), scaleWidth6(375), buttonUnits(40)));
    label->setText(caption);
    label->setFont(Fonts::grid(30));
    label->setTextColor(Palette::hint());
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    button->addSubview(label);
    button->setAccessibilityIdentifier(identifier);
    return button;
}

}  // namespace

// --- appearing ---------------------------------------------------------------------------

void MVHomeViewController::viewDidLoad() {
    // The bottom buttons are built once here; the two mode views are rebuilt on each refresh.
    ZTBaseController::viewDidLoad();
    setupBottomButtons();
    setBarButtons("no_message");
    // A posted "refreshHome" runs the same refresh that appearing does.
    refreshHome_ = kit::Observation(this, "refreshHome", nullptr, [this](const kit::Notification&) { refresh(); });
    setTitlePicture();
}

void MVHomeViewController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    refresh();
    // The unread count is requested only when signed in.
    if (Service::isLogin()) requestUnreadCount();
    // Offline, the requests above each raised "网络异常"; appearing says nothing.
    Service::hideAlertView();
    view()->setBackgroundColor(kit::Color::black());
    if (auto nav = navigationController()) nav->navigationBar()->setBarTintColor(Palette::barTint());
    setTitlePicture();
}

void MVHomeViewController::viewDidDisappear(bool animated) {
    ZTBaseController::viewDidDisappear(animated);
    // The ticker stops while the screen is hidden. Setting beginBro_ lets startBoardcast run again
    // when the signed-out view is next built.
    boardcastTimer_.cancel();
    beginBro_ = true;
}

void MVHomeViewController::setBarButtons(const std::string& rightImage) {
    // The right image name also becomes the button's accessibility identifier, so the identifier
    // tracks the unread state.
    createNavLeftItemWithTitle(std::nullopt, std::string("home_left"), std::nullopt, rightImage);
    leftNavBtn()->setAccessibilityIdentifier("home_left");
    rightNavBtn()->setAccessibilityIdentifier(rightImage);
}

// changeNavStyle puts a title label in place; the home screen shows its picture.
void MVHomeViewController::setTitlePicture() {
    auto picture = std::make_shared<kit::ImageView>(kit::Rect(0, 0, scaleWidth6(65), scaleHeight6(50)));
    picture->setImage(kit::Image::named("home_nav"));
    picture->setContentMode(kit::ContentMode::ScaleAspectFit);
    navigationItem()->setTitleView(picture);
}

void MVHomeViewController::setupBottomButtons() {
    // Two half-width buttons side by side, with one line along their top and one between them.
    const double W = kit::Screen::size().width;
    const double top = bottomButtonsTop();
    const double h = buttonUnits(kBottomButtonUnits);
    financingBtn_ = makeBottomButton({0, top, W / 2, h}, "home_pei_unlogin", "首次五千元免息", "homeFinancing");
    tradingBtn_ = makeBottomButton({W / 2, top, W / 2, h}, "home_chao_unlogin", "佣金低至万三", "homeTrading");
    // The screen's own buttons.
    financingBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { financingBtnClick(); });
    tradingBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { tradingBtnClick(); });
    view()->addSubview(financingBtn_);
    view()->addSubview(tradingBtn_);
    auto along = std::make_shared<kit::View>(kit::Rect(0, top, W, 0.5));
    auto between = std::make_shared<kit::View>(kit::Rect(W / 2, top, 0.5, h));
    for (const auto& line : {along, between}) {
        line->setBackgroundColor(Palette::homeButtonLine());
        view()->addSubview(line);
    }
}

// --- refreshing --------------------------------------------------------------------------

void MVHomeViewController::refresh() {
    if (Service::isLogin()) {
        // Signed in, the header appears at once with the last loaded models; the reply then fills
        // it again.
        setupLoginView();
        requestUserIndex();
    } else {
        // Signed out, nothing changes until the overview reply arrives; its handler swaps the
        // views.
        requestLoanOverview();
    }
}

void MVHomeViewController::setupLoginView() {
    // Clears the previous table, badge and refresh state so that repeated refreshes do not stack
    // views.
    removeLoginView();
    const double W = kit::Screen::size().width;
    // The table ends where the bottom buttons begin.
    homeTableView_ = std::make_shared<kit::TableView>(kit::Rect(0, 0, W, bottomButtonsTop()));
    homeTableView_->setBackgroundColor(kit::Color::black());
    homeTableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    view()->addSubview(homeTableView_);

    loginView_ = MVHomeHeaderView::homeHeaderView();
    loginView_->setBackgroundColor(kit::Color::black());
    // 90 units down, or 30 on a 480-point screen.
    setScaleFrame6(loginView_, {0, isShortScreen() ? 30.0 : 90.0, 750, 500});
    loginView_->setUserIndexAssetModel(userIndexAssetModel_);
    loginView_->setUserIndexModel(userIndexModel_);
    loginView_->setDelegate(kit::weakOf(this));

    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "loginViewCell");
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->contentView()->setBackgroundColor(kit::Color::black());
    cell->contentView()->addSubview(loginView_);
    // The row is the screen's own.
    homeTable_ = kit::StaticTable::attach(
        *homeTableView_, {{.rows = {{.cell = cell, .height = kit::StaticTable::Height([this] {
                                         // The single row is as tall as the table, so the header
                                         // fills the whole pullable area.
                                         return homeTableView_->bounds().height();
                                     })}}}},
        kit::weakOf(this));
    // Pulling reloads the user index only; the views are not rebuilt.
    refreshHeader_ = kit::RefreshHeader::attach(homeTableView_, [this] { requestUserIndex(); });

    // A button used as a badge: it shows an image and a title and takes no taps. It sits 750 units
    // down, or 545 on a 480-point screen.
    accountLabel_ = std::make_shared<kit::Button>(scaleFrame6({225, isShortScreen() ? 545.0 : 750.0, 300, 54}));
    accountLabel_->setUserInteractionEnabled(false);
    accountLabel_->setImage(kit::Image::named("creat_account_header"), kit::ControlStateNormal);
    accountLabel_->setTitle(std::string("账户托管至新浪支付"), kit::ControlStateNormal);
    accountLabel_->setTitleColor(Palette::actionBlue(), kit::ControlStateNormal);
    accountLabel_->setTitleFont(Fonts::grid(26));
    accountLabel_->setBorderColor(Palette::actionBlue());
    accountLabel_->setBorderWidth(0.5);
    accountLabel_->setCornerRadius(scaleWidth6(10));
    accountLabel_->setBackgroundColor(kit::Color::black());
    view()->addSubview(accountLabel_);
}

void MVHomeViewController::removeLoginView() {
    if (homeTableView_) homeTableView_->removeFromSuperview();
    if (accountLabel_) accountLabel_->removeFromSuperview();
    // The pending safety timer is cancelled together with the views it was set for.
    refreshSafety_.cancel();
    refreshHeader_.reset();
    homeTable_.reset();
    homeTableView_.reset();
    accountLabel_.reset();
    loginView_.reset();
}

void MVHomeViewController::requestUserIndex() {
    // A failure only ends the pull; a successful reply goes to userIndexLoaded.
    MVHomeTool::getHomeInfoWithParam(
        kit::Json::object(),
        kit::weakBind(this, [](MVHomeViewController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.userIndexLoaded(reply); }),
        kit::weakBind(&MVHomeViewController::endRefreshing, this));
    // Offline with nothing stored no handler runs; this ends the pull then.
    refreshSafety_.start(kRefreshSafetySeconds, [this] { endRefreshing(); });
}

void MVHomeViewController::endRefreshing() {
    // Does nothing when there is no refresh header or no pull in progress, so the safety timer and
    // both handlers may all call it.
    if (refreshHeader_ && refreshHeader_->isRefreshing()) refreshHeader_->endRefreshing();
}

void MVHomeViewController::userIndexLoaded(const kit::Json& reply) {
    endRefreshing();
    const kit::Json data = kit::valueForKey(reply, "data");
    // The models are kept even when no header exists, so the next setupLoginView shows them.
    userIndexModel_ = MVUserIndexModel::fromDict(data);
    userIndexAssetModel_ = MVUserIndexAssetModel::fromDict(kit::valueForKey(data, "asset"));
    // A signed-in reply removes any signed-out panel that is still shown.
    removeUnloginView();
    // There is no header when the reply arrives after the signed-in view was removed.
    if (!loginView_) return;
    loginView_->setUserIndexAssetModel(userIndexAssetModel_);
    loginView_->setUserIndexModel(userIndexModel_);
    loginView_->setDelegate(kit::weakOf(this));
    homeTableView_->reloadData();
}

void MVHomeViewController::requestUnreadCount() {
    MVMessageTool::getUnReadMessagesSuccess(
        kit::weakBind(this,
                      [](MVHomeViewController& screen, const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                          // A count of 1 or more shows "message"; 0, or a value that cannot be
                          // read as a number, shows "no_message". A failure leaves the icon as it
                          // is.
                          const bool unread = kit::integerValue(kit::valueForKey(reply, "data")) >= 1;
                          screen.setBarButtons(unread ? "message" : "no_message");
                      }),
        [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {});
}

// --- signed out: the overview and its ticker -----------------------------------------------

void MVHomeViewController::requestLoanOverview() {
    MVHomeTool::getHomeLoanOverviewWithParam(
        kit::Json::object(),
        kit::weakBind(this, [](MVHomeViewController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) {
            // Each overview reply rebuilds the signed-out view from scratch and drops any
            // signed-in view. A failure leaves the screen unchanged.
            screen.loanOverviewModel_ = MVLoanOverviewModel::fromDict(kit::valueForKey(reply, "data"));
            screen.removeLoginView();
            screen.setupUnloginView();
        }),
        [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {});
}

void MVHomeViewController::setupUnloginView() {
    removeUnloginView();
    const double W = kit::Screen::size().width;
    // 850 units tall, or 645 on a 480-point screen; the picture is pinned to the bottom of this
    // height.
    unloginView_ = std::make_shared<kit::View>(scaleFrame6({0, 0, 750, isShortScreen() ? 645.0 : 850.0}));
    unloginView_->setBackgroundColor(kit::Color::black());

    titleView_ = MVHomeTitleView::homeTitleView();
    // Laid out on the 320-unit grid, unlike the panel's 750-unit grid.
    setScaleFrame(titleView_, {0, 0, 320, 86});
    titleView_->setLoanOverViewModel(loanOverviewModel_);
    unloginView_->addSubview(titleView_);

    // The ticker starts under the title view and is 325 units high, or 200 on a 640x960 screen.
    const kit::Rect ticker{0, maxY(*titleView_), W, scaleHeight6(isRetina35() ? 200 : 325)};
    boardcastTableView_ = std::make_shared<kit::TableView>(ticker);
    boardcastTableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    boardcastTableView_->setBackgroundColor(kit::Color::black());
    // Interaction is off, so the ticker moves only through the timer's row selection.
    boardcastTableView_->setUserInteractionEnabled(false);
    boardcastTableView_->setAccessibilityIdentifier("boardcastTable");
    boardcastTableView_->setDataSource(kit::weakOf(this));
    boardcastTableView_->setDelegate(kit::weakOf(this));
    unloginView_->addSubview(boardcastTableView_);
    // The rows fade out towards the foot of the ticker.
    auto fade = std::make_shared<kit::View>(ticker);
    fade->setUserInteractionEnabled(false);
    fade->setGradient(kit::Color::clear(), kit::Color::black());
    unloginView_->addSubview(fade);

    const double pictureHeight = scaleHeight6(247);
    auto picture = std::make_shared<kit::ImageView>(
        kit::Rect(0, unloginView_->bounds().height() - pictureHeight, W, pictureHeight));
    picture->setImage(kit::Image::named("home_unlogin_btn"));
    unloginView_->addSubview(picture);
    view()->addSubview(unloginView_);

    // Reset so that a rebuilt panel always starts the ticker from the first row.
    beginBro_ = true;
    boardcastNum_ = 0;
    startBoardcast();
}

void MVHomeViewController::removeUnloginView() {
    // The timer is cancelled first, because its steps select rows in this table.
    boardcastTimer_.cancel();
    if (unloginView_) unloginView_->removeFromSuperview();
    unloginView_.reset();
    titleView_.reset();
    boardcastTableView_.reset();
}

void MVHomeViewController::startBoardcast() {
    // Prevents a second timer while one runs. viewDidDisappear and setupUnloginView set the flag
    // again to allow a new start.
    if (!beginBro_) return;
    // Recent loans are requested once per start; the timer only walks through the rows that have
    // arrived.
    requestRecentLoans();
    boardcastTimer_.startRepeating(kBoardcastInterval, [this] { boardcastStep(); });
    beginBro_ = false;
}

void MVHomeViewController::requestRecentLoans() {
    MVHomeTool::getHomeRecentLoansWithParam(
        kit::Json::object(),
        kit::weakBind(this, [](MVHomeViewController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) {
            screen.boardcastArr_ = MVRecentLoansModel::arrayFromDicts(kit::valueForKey(reply, "data"));
            if (screen.boardcastTableView_) screen.boardcastTableView_->reloadData();
        }),
        [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {});
}

// Past the last row the ticker goes on from the fourth, so with three rows or
// fewer it comes to rest.
void MVHomeViewController::boardcastStep() {
    // Trace with 6 rows: ticks select rows 0 to 5 and bring boardcastNum_ to 6. The next tick only
    // resets it to kBoardcastRestart and selects nothing. With no rows, every tick just resets.
    if (static_cast<std::uint32_t>(boardcastNum_) < boardcastArr_.size()) {
        if (boardcastTableView_) {
            // Selecting with Middle scrolls the chosen row to the middle of the ticker, which
            // makes the rows appear to roll.
            boardcastTableView_->selectRowAtIndexPath(kit::IndexPath::forRow(boardcastNum_, 0), true,
                                                      kit::TableViewScrollPosition::Middle);
        }
        ++boardcastNum_;
    } else {
        boardcastNum_ = kBoardcastRestart;
    }
}

int MVHomeViewController::numberOfRowsInSection(kit::TableView&, int) {
    // The row count follows boardcastArr_, which each recent-loans reply replaces.
    return static_cast<int>(boardcastArr_.size());
}

std::shared_ptr<kit::TableViewCell> MVHomeViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                kit::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCell<MVBoardcastCell>(MVBoardcastCell::kReuseIdentifier);
    if (!cell) cell = std::make_shared<MVBoardcastCell>();
    // Each row takes the model at its own position, and the row count above keeps rows within
    // boardcastArr_.
    cell->setRecentLoansModel(boardcastArr_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double MVHomeViewController::heightForRowAtIndexPath(kit::TableView& tableView, kit::IndexPath) {
    // Five rows fill the ticker, so a ticker 325 units high gives rows 65 units high.
    return tableView.bounds().height() / kBoardcastRowsShown;
}

// --- taps --------------------------------------------------------------------------------

void MVHomeViewController::leftItemClick() {
    ZTBaseController::leftItemClick();
    // Opens the side menu only when the screen sits inside one.
    if (auto side = kit::SideMenuController::containing(*this)) side->presentLeftMenuViewController(true);
}

void MVHomeViewController::rightItemClick() {
    // Signed out, the login gate opens first; once it is passed, the same target follows.
    if (Service::isLogin()) toMessageController();
    else Routes::presentLoginGate(*this, kit::weakBind(&MVHomeViewController::toMessageController, this));
}

void MVHomeViewController::financingBtnClick() {
    // Same pattern as the message button, leading to the stock capital screen.
    if (Service::isLogin()) toStockCapitalController();
    else Routes::presentLoginGate(*this, kit::weakBind(&MVHomeViewController::toStockCapitalController, this));
}

void MVHomeViewController::tradingBtnClick() {
    if (Service::isLogin()) toRealTradingController();
    else Routes::presentLoginGate(*this, kit::weakBind(&MVHomeViewController::toRealTradingController, this));
}

void MVHomeViewController::toMessageController() {
    auto screen = Routes::make(Routes::Screen::messages);
    // Pushes only when there is a navigation controller and Routes returned a screen.
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

void MVHomeViewController::toStockCapitalController() {
    auto screen = std::make_shared<MVStockCapitalController>();
    // Passes the user index as last loaded by userIndexLoaded.
    screen->setUserIndexModel(userIndexModel_);
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void MVHomeViewController::toRealTradingController() {
    auto screen = Routes::make(Routes::Screen::trading);
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

void MVHomeViewController::seeDetailStatus(kit::Button& button) {
    // The header set the title from kStatusLooks ("  预警" or "  风险"), and matching the end skips
    // its leading spaces. Any other title pushes nothing.
    const std::string title = button.title(kit::ControlStateNormal).value_or("");
    std::shared_ptr<kit::ViewController> screen;
    if (endsWith(title, "预警")) screen = std::make_shared<MVWarningController>();
    else if (endsWith(title, "风险")) screen = std::make_shared<MVAddBailController>();
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}
