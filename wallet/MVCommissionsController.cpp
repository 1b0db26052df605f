/*
 * Lists the user's commissions, grouped by date, under a header row that shows the summary.
 * refreshNewData and loadMoreData request pages through paging_, which hands out tickets so late
 * replies can be dropped. refreshed replaces the records and loadedMore appends to them. Each then
 * goes through showRecords, which shows or hides the empty view, regroups the records into
 * keyMArr_ and resultDict_, and reloads. Section 0 is always the header cell, and each later
 * section is one date. The rules page opens on the first appearance and from the right button.
 */
#include "wallet/MVCommissionsController.h"

#include "account/MVUserTool.h"
#include "app/MVWebController.h"
#include "app/MVWebModel.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

MVCommissionsController::MVCommissionsController() = default;

void MVCommissionsController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("超级合伙人");
    createNavLeftItemWithTitle(std::nullopt, std::string("home_left"), std::string("说明"));
    leftNavBtn()->setAccessibilityIdentifier("home_left");
    rightNavBtn()->setAccessibilityIdentifier("rules");

    commissionsTableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Plain);
    commissionsTableView_->setBackgroundColor(kit::Color::black());
    commissionsTableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    commissionsTableView_->setContentInset({0, 0, 64, 0});
    commissionsTableView_->setDataSource(kit::weakOf(this));
    commissionsTableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(commissionsTableView_);
    // The header cell is made once and returned for section 0 on every reload.
    commissionsHeaderCell_ = MVCommissionsHeaderCell::cellWithTableView(*commissionsTableView_);
    commissionsHeaderCell_->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    activityNoDataView_ = std::make_shared<KDNoDataView>();

    // Done after the table exists: paging_ gets the table and the two loaders for refreshing and
    // loading more.
    paging_.attach(commissionsTableView_, [this] { refreshNewData(); }, [this] { loadMoreData(); });
}

// The first visit's rules wait until this screen is really shown: opened
// through the login gate it loads while the gate still covers the window,
// and a page presented then would go with the gate.
void MVCommissionsController::viewDidAppear(bool animated) {
    ZTBaseController::viewDidAppear(animated);
    auto& defaults = kit::UserDefaults::standard();
    if (!kit::boolValue(defaults.get(kFirstEnterKey))) {
        // The flag is stored before the page is presented, so the rules show on one appearance
        // only.
        defaults.set(kFirstEnterKey, true);
        rightItemClick();
    }
}

void MVCommissionsController::leftItemClick() {
    ZTBaseController::leftItemClick();
    // Opens the side menu only when this screen is inside one.
    if (auto side = kit::SideMenuController::containing(*this)) side->presentLeftMenuViewController(true);
}

void MVCommissionsController::rightItemClick() {
    ZTBaseController::rightItemClick();
    auto rules = std::make_shared<MVWebController>();
    rules->setFromController(MVWebController::kCloseMode);
    rules->initWebWithWebModel(
        MVWebModel::modelWithTitle("规则说明", ZTHTTPClient::baseURL() + "mobile/super_partner.html"));
    // Presented in its own navigation controller, over this screen.
    presentViewController(std::make_shared<kit::NavigationController>(rules), true);
}

std::shared_ptr<KDNoDataView> MVCommissionsController::activityNoDataView() const {
    // Returns the empty view only while it is on screen, and null otherwise.
    return activityNoDataView_->superview() ? activityNoDataView_ : nullptr;
}

// --- loading --------------------------------------------------------------------------

void MVCommissionsController::refreshNewData() {
    // The ticket travels with the request; refreshed ignores a reply whose ticket is no longer
    // current.
    const long long ticket = paging_.refreshStarted();
    MVUserTool::getCommissionsWithParam(
        {{"page", "1"}},
        kit::weakBind(this, [ticket](MVCommissionsController& screen, const ZTHTTPClient::OperationPtr&,
                                     const kit::Json& reply) { screen.refreshed(ticket, reply); }),
        kit::weakBind(this, [](MVCommissionsController& screen) { screen.paging_.endRefreshing(); }));
}

void MVCommissionsController::loadMoreData() {
    const auto next = paging_.loadMoreStarted();
    // When paging_ yields no next page, no request is sent.
    if (!next) return;
    MVUserTool::getCommissionsWithParam(
        {{"page", std::to_string(next->page)}},
        kit::weakBind(this, [next = *next](MVCommissionsController& screen, const ZTHTTPClient::OperationPtr&,
                                           const kit::Json& reply) { screen.loadedMore(next.ticket, next.page, reply); }),
        kit::weakBind(this, [](MVCommissionsController& screen) { screen.paging_.endRefreshing(); }));
}

int MVCommissionsController::pageOf(const kit::Json& data, int asked) {
    const kit::Json page = kit::valueForKey(data, "page");
    // Uses the page the reply reports, or the asked one when it reports none: asked 3 with no
    // "page" in the reply gives 3.
    return kit::isEmptyValue(page) ? asked : static_cast<int>(kit::integerValue(page));
}

void MVCommissionsController::refreshed(long long ticket, const kit::Json& reply) {
    // A stale refresh reply is dropped before any record is touched.
    if (!paging_.isCurrent(ticket)) return;
    const kit::Json data = kit::valueForKey(reply, "data");
    commissionsArray_.clear();
    // The header's summary comes from the same reply's "data".
    commissionsModel_ = MVCommissionsModel::fromDict(data);
    for (auto& record : MVCommissionDetailsModel::arrayFromDicts(kit::valueForKey(data, "commissionDetails")))
        commissionsArray_.push_back(std::move(record));
    paging_.setCurrentPage(pageOf(data, 1));
    showRecords();
}

void MVCommissionsController::loadedMore(long long ticket, int page, const kit::Json& reply) {
    if (!paging_.isCurrent(ticket)) {
        // A stale load-more reply only stops the spinner.
        paging_.endRefreshing();
        return;
    }
    const kit::Json data = kit::valueForKey(reply, "data");
    commissionsModel_ = MVCommissionsModel::fromDict(data);
    const auto records = MVCommissionDetailsModel::arrayFromDicts(kit::valueForKey(data, "commissionDetails"));
    // An empty page shows the all-loaded message and leaves the current page as it was; the
    // summary model is still replaced.
    if (records.empty()) {
        Service::showErrorWithMsg("已加载全部");
    } else {
        commissionsArray_.insert(commissionsArray_.end(), records.begin(), records.end());
        paging_.setCurrentPage(pageOf(data, page));
    }
    showRecords();
}

void MVCommissionsController::showRecords() {
    // Removing the empty view first means it is never added twice, and it goes away once records
    // arrive.
    activityNoDataView_->removeFromSuperview();
    if (commissionsArray_.empty()) setUpNoDataViewWithTableView(*commissionsTableView_);
    // Grouping must come before the reload, because the table methods read keyMArr_ and
    // resultDict_.
    group();
    commissionsTableView_->reloadData();
    paging_.endRefreshing();
}

void MVCommissionsController::setUpNoDataViewWithTableView(kit::TableView& table) {
    const kit::Size screen = kit::Screen::size();
    const double y = scaleHeight6(300);
    // Runs from 300 scaled points down to the screen's bottom. As a subview of the table, it
    // scrolls with it.
    activityNoDataView_->setFrame({0, y, screen.width, screen.height - y});
    table.addSubview(activityNoDataView_);
}

// Each date makes one section, in the order the dates first appear, also when
// its records are not next to each other. A record without a date goes under
// the empty one.
void MVCommissionsController::group() {
    keyMArr_.clear();
    resultDict_.clear();
    for (const auto& record : commissionsArray_) {
        // try_emplace reports whether the date is new, so each date enters keyMArr_ once: dates A,
        // B, A give sections A with two records and B with one.
        auto [slot, added] = resultDict_.try_emplace(record.createdAt);
        if (added) keyMArr_.push_back(record.createdAt);
        slot->second.push_back(record);
    }
}

// --- the table ------------------------------------------------------------------------

int MVCommissionsController::numberOfSections(kit::TableView&) { return static_cast<int>(keyMArr_.size()) + 1; }

// Section n reads the date at keyMArr_[n - 1]; at() throws for a section past the last date.
int MVCommissionsController::numberOfRowsInSection(kit::TableView&, int section) {
    if (section == 0) return 1;
    return static_cast<int>(resultDict_.at(keyMArr_.at(static_cast<std::size_t>(section - 1))).size());
}

std::shared_ptr<kit::TableViewCell> MVCommissionsController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                   kit::IndexPath indexPath) {
    if (indexPath.section == 0) {
        commissionsHeaderCell_->setCommissionsModel(commissionsModel_);
        return commissionsHeaderCell_;
    }
    auto cell = MVCommissionCell::cellWithTableView(table);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const auto& records = resultDict_.at(keyMArr_.at(static_cast<std::size_t>(indexPath.section - 1)));
    cell->setCommissionDetailsModel(records.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double MVCommissionsController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) {
    // The header row is 300 scaled points tall, and each record row is 155.
    return scaleHeight6(indexPath.section == 0 ? 300 : 155);
}

double MVCommissionsController::heightForHeaderInSection(kit::TableView&, int section) {
    return section == 0 ? 0.1 : scaleHeight6(70);
}

double MVCommissionsController::heightForFooterInSection(kit::TableView&, int) { return scaleHeight6(40); }

std::shared_ptr<kit::View> MVCommissionsController::viewForHeaderInSection(kit::TableView&, int section) {
    if (section == 0) return nullptr;
    const double W = kit::Screen::size().width;
    auto header = std::make_shared<kit::View>(scaleFrame6({0, 0, 750, 70}));
    header->setBackgroundColor(kit::Color::black());
    auto dateLabel = std::make_shared<kit::Label>(scaleFrame6({30, 20, 0, 30}));
    // The label starts with zero width and is then widened to the full screen width.
    dateLabel->setFrame({dateLabel->frame().x(), dateLabel->frame().y(), W, dateLabel->frame().height()});
    dateLabel->setBackgroundColor(kit::Color::clear());
    // The font size scales with the width: 16 points on a 375-point-wide screen, and 16 * 414 /
    // 375 ≈ 17.7 on a 414-point-wide one.
    dateLabel->setFont(kit::Font::named("HiraKakuProN-W3", 16 * W / 375));
    dateLabel->setTextColor(Palette::hint());
    // A record without a date gets a header with an empty label.
    dateLabel->setText(keyMArr_.at(static_cast<std::size_t>(section - 1)));
    auto line = std::make_shared<kit::View>(kit::Rect(0, header->frame().height() - 0.5, W, 0.5));
    line->setBackgroundColor(Palette::darkRowDivider());
    header->addSubview(dateLabel);
    header->addSubview(line);
    return header;
}

void MVCommissionsController::didSelectRowAtIndexPath(kit::TableView& table, kit::IndexPath indexPath) {
    // Rows only lose their highlight; a tap opens nothing.
    table.deselectRowAtIndexPath(indexPath, false);
}
