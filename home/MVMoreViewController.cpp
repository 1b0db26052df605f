/*
 * Builds the More screen as a grouped table: a header cell, four fixed rows taken from kRows, and
 * a footer holding the sign-out button. Selecting a row deselects it and dispatches by index
 * through selectRow. The hotline row and the sign-out button both open an alert whose tag tells
 * clickedButtonAtIndex which one answered, and confirming sign-out logs out and replaces the
 * window's root controller.
 */
#include "home/MVMoreViewController.h"

#include "app/AppDelegate.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/WeakBind.h"
#include "kit/services/FeedbackService.h"
#include "kit/services/ServiceSettings.h"
#include "kit/ui/Application.h"
#include "kit/ui/Window.h"

namespace {

// One menu row: its label, icon image, the cell type passed to MVIconCell, and its accessibility
// identifier.
struct MoreRow {
    const char* title;
    const char* image;
    int cellType;
    const char* identifier;
};

// The order here is the row index used by selectRow and cells_: 0 rate, 1 share, 2 feedback, 3
// hotline. Only the hotline row has cell type 1.
const MoreRow kRows[4] = {
    {"给我们评分", "more_comment", 0, "more_comment"},
    {"推荐给朋友", "more_share", 0, "more_share"},
    {"用户反馈", "more_react", 0, "more_react"},
    {"客服电话", "more_phone", 1, "more_phone"},
};

constexpr double kBottomInset = 64;

}  // namespace

void MVMoreViewController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("更多");
    // No title: a titled button is as wide as its text.
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    setupTableView();
}

void MVMoreViewController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
    changeGrayBgColor();
}

// --- building -------------------------------------------------------------------------

void MVMoreViewController::setupTableView() {
    // Sized from the view's bounds at call time, so setupTableView must run once the view exists,
    // as it does from viewDidLoad.
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView_->setContentInset({0, 0, kBottomInset, 0});
    tableView_->setBackgroundColor(Palette::screenGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    view()->addSubview(tableView_);

    titleView_ = MVMoreTitleView::moreTitleView();
    titleView_->setFrame(scaleFrame({0, 0, 320, 238}));
    tableView_->setTableHeaderView(titleView_);

    // A single section, whose footer carries the sign-out button.
    kit::StaticTable::Section section{.footer = makeFooter(), .footerHeight = scaleHeight(150)};
    for (int r = 0; r < 4; ++r) {
        auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "moreInfoCell");
        cell->setDeviderLineColor(Palette::rowDivider());
        cell->setCellType(kRows[r].cellType);
        cell->textLabel()->setTextColor(Palette::rowText());
        cell->detailTextLabel()->setTextColor(Palette::rowText());
        cell->setBackgroundColor(Palette::inputRow());
        cell->setShowBlueAccssory(true);
        cell->textLabel()->setText(kRows[r].title);
        cell->imageView()->setImage(kit::Image::named(kRows[r].image));
        cell->setAccessibilityIdentifier(kRows[r].identifier);
        cells_[r] = cell;
        // The rows belong to this screen's table.
        kit::StaticTable::Row row;
        row.cell = cell;
        row.height = scaleHeight(42.5);
        // Captures r by value so each row keeps its own index; the row is deselected before its
        // action runs.
        row.onSelect = [this, r] {
            tableView_->deselectRowAtIndexPath({r, 0}, false);
            selectRow(r);
        };
        section.rows.push_back(std::move(row));
    }
    // Set after the loop because cells_[3] exists only once the loop has built it; the row shows
    // the hotline setting as written, while dialling uses hotlineDigits.
    cells_[3]->detailTextLabel()->setText(kit::ServiceSettings::current().hotline);
    // table_ keeps the returned static table alive for as long as this controller holds it.
    table_ = kit::StaticTable::attach(*tableView_, {std::move(section)}, kit::weakOf(this));
}

std::shared_ptr<kit::View> MVMoreViewController::makeFooter() {
    auto footer = std::make_shared<kit::View>(scaleFrame({0, 0, 320, 76}));
    footer->setBackgroundColor(Palette::screenGray());
    logoutBtn_ = std::make_shared<kit::Button>(scaleFrame({0, 17, 320, 42.5}));
    logoutBtn_->setBackgroundColor(Palette::inputRow());
    logoutBtn_->setBorderWidth(0.5);
    logoutBtn_->setBorderColor(Palette::rowDivider());
    logoutBtn_->setTitle(std::string("退出登录"), kit::ControlStateNormal);
    logoutBtn_->setTitleColor(Palette::rowText(), kit::ControlStateNormal);
    logoutBtn_->setTitleFont(kit::Font::named("HiraKakuProN-W3", 15));
    logoutBtn_->setAccessibilityIdentifier("logoutBtn");
    // The screen's own button.
    logoutBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { logoutBtnClick(); });
    footer->addSubview(logoutBtn_);
    return footer;
}

// --- rows -----------------------------------------------------------------------------

void MVMoreViewController::selectRow(int row) {
    switch (row) {
        case 0: return rateApplication();
        case 1: return shareToFriends();
        case 2: return showFeedback();
        case 3: return callHotline();
        default: return;
    }
}

// Whether the page opened is not this screen's concern.
void MVMoreViewController::rateApplication() {
    kit::Application::shared().openURL(kit::ServiceSettings::current().storePage);
}

std::map<kit::SharePlatform, kit::ShareContent> MVMoreViewController::shareContent() {
    const std::string& site = kit::ServiceSettings::current().webSite;
    // The title, text and web site joined with spaces, for platforms that receive them as one
    // text.
    const std::string joined = kit::format("%@ %@ %@", {kShareTitle, kShareText, site});
    // WeChat gets title, text and link separately; Weibo gets the joined text and no link; QQ gets
    // the joined text and the link as well.
    return {
        {kit::SharePlatform::WeChatSession, {kShareTitle, kShareText, "common_logo", site}},
        {kit::SharePlatform::WeChatTimeline, {kShareTitle, kShareText, "common_logo", site}},
        {kit::SharePlatform::Weibo, {kShareTitle, joined, "common_logo", ""}},
        {kit::SharePlatform::QQ, {kShareTitle, joined, "common_logo", site}},
    };
}

void MVMoreViewController::shareToFriends() {
    auto& share = kit::ShareService::shared();
    // Platforms that are not installed are still listed in the sheet.
    share.setHidesNotInstalledPlatforms(false);
    kit::ShareRequest request;
    request.appKey = share.appKey();
    request.text = kShareText;
    request.imageName = "common_logo";
    request.platforms = {kit::SharePlatform::WeChatSession, kit::SharePlatform::WeChatTimeline,
                         kit::SharePlatform::Weibo, kit::SharePlatform::QQ};
    request.content = shareContent();
    share.presentShareSheet(std::move(request));
}

void MVMoreViewController::showFeedback() {
    presentViewController(kit::FeedbackService::shared().conversationController(), true);
}

void MVMoreViewController::callHotline() {
    const std::string message = kit::format("客服电话：%@ \n每天9:00-18:00", {kit::ServiceSettings::current().hotline});
    auto alert = kit::AlertView::make("联系客服", message, kit::weakOf(this), "取消", {"呼叫"});
    alert->setTag(kHotlineAlertTag);
    alert->show();
}

void MVMoreViewController::logoutBtnClick() {
    auto alert = kit::AlertView::make("提示", "确定要退出当前账号？", kit::weakOf(this), "取消", {"确定"});
    alert->setTag(kLogoutAlertTag);
    alert->show();
}

// Only button index 1 acts. The tag set when the alert was made decides between dialling and
// signing out, and any other tag does nothing.
void MVMoreViewController::clickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    if (buttonIndex != 1) return;
    if (alert.tag() == kHotlineAlertTag) {
        // The tel URL is built from hotlineDigits rather than the displayed hotline text.
        const std::string digits = kit::ServiceSettings::current().hotlineDigits();
        kit::Application::shared().openURL(kit::format("tel://%@", {digits}));
    } else if (alert.tag() == kLogoutAlertTag) {
        logout();
    }
}

// The new shell replaces the old one, with my account and this screen in it.
void MVMoreViewController::logout() {
    // The service is logged out first; if there is no app or window, the root stays unchanged but
    // the logout has still happened.
    Service::logout();
    auto app = AppDelegate::shared();
    if (!app || !app->window()) return;
    app->window()->setRootViewController(AppDelegate::makeSideMenuController(kit::weakOf(this)));
}
