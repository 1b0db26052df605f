/*
 * Runs the my-financing list: it asks MVLoansTool for the current loans, keeps the loans and the
 * head sums from the reply, and hands them to the table, the header view and the per-loan cards.
 * The request goes out on every appearance, on the reload notification and on a pull. Each path
 * ends the pull spinner through endRefreshing, with a timed fallback. viewDidLoad must build the
 * table before the pull header attaches to it. The two menu buttons go through applyFor, which
 * refuses blocked accounts locally and otherwise pushes the form screen once the service answers.
 */
#include "financing/MVStockCapitalController.h"

#include <string>

#include "app/MVTopButton.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "financing/MVCapitalDetailController.h"
#include "financing/MVHistoryRecordsController.h"
#include "financing/MVLoansTool.h"
#include "financing/MVSpeedCapitalController.h"
#include "financing/MVStockCapitalCell.h"
#include "financing/MVSuperLeverController.h"
#include "kit/ui/NavigationController.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace {

// Height added as the table's bottom content inset in setupTableView.
constexpr double kNavigationBarHeight = 64;

// A hairline in the divider colour at the given frame, used by the menu and the section header.
std::shared_ptr<kit::View> line(kit::Rect frame) {
    auto view = std::make_shared<kit::View>(frame);
    view->setBackgroundColor(Palette::darkRowDivider());
    return view;
}

// A full-window picture over everything; a tap takes it away (and brings the
// second one after the first). It belongs to the window, not to the screen.
void addCover(const char* image, bool last) {
    auto window = kit::Window::keyWindow();
    if (!window) return;
    // A screen 480 points high loads the "_small" variant of the picture, for example
    // "mycapital_cover_1_small".
    const std::string name = std::string(image) + (kit::Screen::size().height == 480 ? "_small" : "");
    auto cover = std::make_shared<kit::Button>(window->bounds());
    cover->setBackgroundImage(kit::Image::named(name), kit::ControlStateNormal);
    cover->setAccessibilityIdentifier("mycapitalCover");
    // The action holds the cover only weakly, so the button does not keep itself alive through its
    // own closure. A tap on the first cover adds the second; a tap on the second only removes it.
    std::weak_ptr<kit::Button> weak = cover;
    cover->addAction(kit::ControlEventTouchUpInside, [weak, last](kit::Control&) {
        const bool wasLast = last;
        auto self = weak.lock();
        if (self) self->removeFromSuperview();
        if (!wasLast) addCover("mycapital_cover_2", true);
    });
    window->addSubview(cover);
}

}  // namespace

// --- appearing ---------------------------------------------------------------------------

void MVStockCapitalController::viewDidLoad() {
    // Order matters: the table exists before the pull header attaches to it, and that header
    // exists before showFirstVisitGuide schedules a call that begins refreshing it.
    ZTBaseController::viewDidLoad();
    setTitle("Marvolt-我的配资");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    setupTableView();
    // Held in a member, so the notification stays observed while the screen lives; each post asks
    // for the list again.
    reloadData_ = kit::Observation(this, kReloadNotification, nullptr,
                                   [this](const kit::Notification&) { refreshData(); });
    refreshHeader_ = kit::RefreshHeader::attach(tableView_, [this] { refreshData(); });
    showFirstVisitGuide();
}

void MVStockCapitalController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    // Asks on every appearance, so coming back from a detail or a form shows fresh loans.
    refreshData();
}

void MVStockCapitalController::viewWillDisappear(bool animated) {
    ZTBaseController::viewWillDisappear(animated);
    // Any alert still open is hidden on the way out.
    Service::hideAlertView();
}

void MVStockCapitalController::showFirstVisitGuide() {
    auto& store = kit::UserDefaults::standard();
    // A returning visitor gets the pull started after the delay, spinner and all. A first visit
    // shows the guide instead, while viewWillAppear still asks for the list.
    if (store.boolForKey(kFirstSeeKey)) {
        firstRefresh_.start(kFirstRefreshDelay, [this] { refreshHeader_->beginRefreshing(); });
        return;
    }
    // Seen once it is on its way, whether or not it is ever tapped.
    store.set(kFirstSeeKey, true);
    store.synchronize();
    firstRefresh_.start(kFirstRefreshDelay, [] { addCover("mycapital_cover_1", false); });
}

void MVStockCapitalController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(Palette::headerGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setContentInset({0, 0, kNavigationBarHeight, 0});
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    headerView_ = MVMyCapitalHeaderView::myCapitalHeaderView();
    setScaleFrame(headerView_, {0, 0, 320, 86});
    tableView_->setTableHeaderView(headerView_);
    view()->addSubview(tableView_);

    noDataView_ = std::make_shared<KDNoDataView>();
    noDataView_->awakeFromNib();
    const kit::Size screen = kit::Screen::size();
    // The empty-list view starts 650/750 of the width down, below the header: on a 375 by 667
    // screen it sits at 325 and is 342 high. It is only placed here; setUpNoDataView adds it.
    const double top = 650 * screen.width / 750;
    noDataView_->setFrame({0, top, screen.width, screen.height - top});
}

std::shared_ptr<kit::View> MVStockCapitalController::setupMenuView() {
    auto menu = std::make_shared<kit::View>(scaleFrame6({0, 0, 750, 293}));
    menu->setBackgroundColor(kit::Color::black());
    // Each entry's x is in design units fed to scaleWidth, and its action is a member pointer
    // called on this screen.
    struct Entry {
        const char* title;
        const char* image;
        double x;
        void (MVStockCapitalController::*action)();
    };
    const Entry entries[] = {{"随充随配", "capital_speed", 45, &MVStockCapitalController::cashBtnClick},
                             {"智能增配", "capital_intelligent", 205, &MVStockCapitalController::leverBtnClick}};
    for (const auto& e : entries) {
        auto button = std::make_shared<MVTopButton>(kit::Rect(scaleWidth(e.x), 10, scaleWidth(70), scaleHeight6(251)));
        button->setTitle(std::string(e.title), kit::ControlStateNormal);
        button->setImage(kit::Image::named(e.image), kit::ControlStateNormal);
        button->setAccessibilityIdentifier(e.image);
        // The menu is the screen's own.
        button->addAction(kit::ControlEventTouchUpInside, [this, action = e.action](kit::Control&) { (this->*action)(); });
        menu->addSubview(button);
    }
    // A vertical hairline between the two buttons, inset 12 scaled points at the top and bottom of
    // the 251-unit button area.
    menu->addSubview(line({scaleWidth(160), scaleHeight(12), 0.5, scaleHeight6(251) - scaleHeight(24)}));
    // The band under the buttons fills the rest of the 293-unit menu, with hairlines at its top
    // and bottom.
    auto band = std::make_shared<kit::View>(scaleFrame6({0, 251, 750, 42}));
    band->setBackgroundColor(Palette::headerGround());
    band->addSubview(line({0, 0, scaleScreenWidth(), 0.5}));
    band->addSubview(line({0, band->bounds().height() - 0.5, scaleScreenWidth(), 0.5}));
    menu->addSubview(band);
    return menu;
}

// --- the list ----------------------------------------------------------------------------

void MVStockCapitalController::refreshData() {
    // Success is bound weakly to the screen and goes to loansLoaded; failure only ends the
    // spinner.
    MVLoansTool::getLoansWithParam(
        kit::Json::object(),
        kit::weakBind(this, [](MVStockCapitalController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.loansLoaded(reply); }),
        kit::weakBind(&MVStockCapitalController::endRefreshing, this));
    // Fallback: if neither callback comes, the spinner is ended after kRefreshSafetySeconds.
    endRefreshingAfter(kRefreshSafetySeconds);
}

void MVStockCapitalController::endRefreshingAfter(int seconds) {
    refreshSafety_.start(seconds, [this] { endRefreshing(); });
}

void MVStockCapitalController::endRefreshing() {
    // Ends only a running pull, so the reply, the failure and the fallback may each call this in
    // any order.
    if (refreshHeader_ && refreshHeader_->isRefreshing()) refreshHeader_->endRefreshing();
}

void MVStockCapitalController::loansLoaded(const kit::Json& reply) {
    const kit::Json data = kit::valueForKey(reply, "data");
    // Loans come from data.loans, while the head sums are read from data itself.
    loansArray_ = MVLoansModel::arrayFromDicts(kit::valueForKey(data, "loans"));
    realTradingHeadModel_ = MVRealTradingHeadModel::fromDict(data);
    // An empty list shows the no-data view inside the table; any loan removes it.
    if (loansArray_.empty()) setUpNoDataView();
    else removeNoDataView();
    endRefreshing();
    // Reloading rebuilds the section header, so its loan count follows this reply.
    tableView_->reloadData();
    headerView_->setRealTradingHeadModel(realTradingHeadModel_);
}

void MVStockCapitalController::setUpNoDataView() {
    // The superview check keeps repeated empty replies from adding the view twice.
    if (!noDataView_->superview()) tableView_->addSubview(noDataView_);
}

void MVStockCapitalController::removeNoDataView() { noDataView_->removeFromSuperview(); }

int MVStockCapitalController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(loansArray_.size());
}

std::shared_ptr<kit::TableViewCell> MVStockCapitalController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                    kit::IndexPath indexPath) {
    auto cell = MVStockCapitalCell::cellWithTableView(tableView);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // at() throws on a row past the loans rather than reading beyond them.
    cell->setLoansModel(loansArray_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double MVStockCapitalController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return scaleHeight6(151);
}

double MVStockCapitalController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight6(392); }

double MVStockCapitalController::heightForFooterInSection(kit::TableView&, int) { return 0.1; }

// Made afresh each time, so the count follows the last reply.
std::shared_ptr<kit::View> MVStockCapitalController::viewForHeaderInSection(kit::TableView&, int) {
    auto header = std::make_shared<kit::View>(scaleFrame6({0, 0, 750, 392}));
    header->setBackgroundColor(kit::Color::black());
    header->addSubview(setupMenuView());

    auto count = std::make_shared<kit::Label>(scaleFrame6({30, 291, 345, 100}));
    // For example, a totalLoanCount of "3" reads 当前配资项目(3).
    count->setText("当前配资项目(" + std::to_string(kit::integerValue(realTradingHeadModel_.totalLoanCount)) + ")");
    count->setTextColor(Palette::hint());
    count->setFont(Fonts::grid(32));
    header->addSubview(count);

    // Positioned with scaleFrame, unlike the scaleFrame6 used for the rest of the header.
    auto history = std::make_shared<kit::Button>(scaleFrame({230, 136, 79, 19}));
    history->setTitle(std::string("查看历史记录"), kit::ControlStateNormal);
    history->setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    history->setTitleFont(Fonts::grid(26));
    history->setCornerRadius(scaleHeight(9.5));
    history->setBorderColor(kit::Color::white());
    history->setBorderWidth(0.5);
    history->setAccessibilityIdentifier("seeHistory");
    // The header is the screen's own.
    history->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { seeHsitory(); });
    header->addSubview(history);

    // A hairline along the header's bottom edge.
    header->addSubview(line({0, header->bounds().height() - 0.5, scaleScreenWidth(), 0.5}));
    return header;
}

void MVStockCapitalController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the current list, as after a reply shrank it, is ignored.
    if (row >= loansArray_.size()) return;
    auto detail = std::make_shared<MVCapitalDetailController>();
    detail->setLoansModel(loansArray_[row]);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void MVStockCapitalController::seeHsitory() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<MVHistoryRecordsController>(), true);
}

// --- applying for financing --------------------------------------------------------------

void MVStockCapitalController::cashBtnClick() { applyFor(Form::speed); }

void MVStockCapitalController::leverBtnClick() { applyFor(Form::smart); }

// An account that must add margin is refused here; otherwise the service is
// asked first, and refuses (code 30012) in its own words through the tool.
void MVStockCapitalController::applyFor(Form form) {
    // Statuses 1 and 2 are refused with kBlockedNotice before any request is made.
    const long long status = kit::integerValue(userIndexModel_.userAccountStatus);
    if (status == 1 || status == 2) {
        Service::showErrorWithMsg(kBlockedNotice);
        return;
    }
    // Both tool calls share one signature, so the form only picks which one is called.
    auto request = form == Form::speed ? &MVLoansTool::getNewRechargeLoanWithParam
                                       : &MVLoansTool::getNewSmartLoanWithParam;
    request(
        kit::Json::object(),
        kit::weakBind(this, [form](MVStockCapitalController& screen, const ZTHTTPClient::OperationPtr&,
                                   const kit::Json&) {
            // The reply's content is unused: success alone opens the form, seeded with the sum
            // already borrowed from the last list reply.
            if (form == Form::speed) {
                auto speed = std::make_shared<MVSpeedCapitalController>();
                speed->setTotalBorrowMoney(screen.realTradingHeadModel().totalBorrowMoney);
                if (auto nav = screen.navigationController()) nav->pushViewController(speed, true);
            } else {
                auto smart = std::make_shared<MVSuperLeverController>();
                smart->setTotalBorrowMoney(screen.realTradingHeadModel().totalBorrowMoney);
                if (auto nav = screen.navigationController()) nav->pushViewController(smart, true);
            }
        }),
        [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {});
}
