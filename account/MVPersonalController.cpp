/*
 * Shows four rows of personal data (phone, legal name, trade password and nickname) in one grouped
 * static table. Each time the screen is about to appear, it reloads the saved user into userModel_
 * and refills the detail texts. Three rows react to taps. The real-name row opens account creation
 * in a new stack, but only while no legal name is set. The password row first asks the server
 * whether a change is allowed, then pushes phone verification. The nickname row pushes the
 * nickname editor, with this screen as its delegate.
 */
#include "account/MVPersonalController.h"

#include "account/CompletionChain.h"
#include "account/MVCreatAccountController.h"
#include "account/MVPhoneVerificationController.h"
#include "account/MVUserTool.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"

namespace {

// The unscaled height of each row; scaleHeight adapts it to the screen.
constexpr double kRowHeight = 55.7;
// Extra scroll room below the last row of the table.
constexpr double kBottomInset = 64;

struct RowLook {
    const char* title;
    const char* icon;
};
// This order must match the Row enum, because cells_ and the section rows are both indexed by row
// number. For example, nicknameRow is 3, which gives kRows[3] with the "edit_nick" icon.
constexpr RowLook kRows[4] = {
    {"绑定手机号", "binding_phone"},
    {"实名认证", "personal_realname"},
    {"交易密码", "personal_password"},
    {"昵称", "edit_nick"},
};

}  // namespace

MVPersonalController::MVPersonalController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVPersonalController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("个人信息");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    setupTableView();
}

void MVPersonalController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView_->setContentInset({0, 0, kBottomInset, 0});
    tableView_->setBackgroundColor(Palette::screenGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    view()->addSubview(tableView_);

    kit::StaticTable::Section section{.headerHeight = 0.1};
    for (int r = 0; r < 4; ++r) {
        auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1);
        cell->setDeviderLineColor(Palette::rowDivider());
        cell->textLabel()->setTextColor(Palette::rowText());
        cell->detailTextLabel()->setTextColor(Palette::rowText());
        cell->setCellType(0);
        cell->textLabel()->setText(kRows[r].title);
        cell->imageView()->setImage(kit::Image::named(kRows[r].icon));
        cells_[r] = cell;
        section.rows.push_back({.cell = cell, .height = scaleHeight(kRowHeight)});
    }
    // The real-name row keeps its own text color whether it shows the name or the "not verified"
    // text.
    cells_[realNameRow]->detailTextLabel()->setTextColor(Palette::legalName());
    cells_[passwordRow]->detailTextLabel()->setText("修改");
    cells_[passwordRow]->setShowBlueAccssory(true);
    cells_[nicknameRow]->setShowBlueAccssory(true);
    // The rows belong to this screen's table.
    section.rows[realNameRow].onSelect = [this] { realNameTapped(); };
    section.rows[passwordRow].onSelect = [this] { passwordTapped(); };
    section.rows[nicknameRow].onSelect = [this] { nicknameTapped(); };
    table_ = kit::StaticTable::attach(*tableView_, {std::move(section)}, kit::weakOf(this));
}

void MVPersonalController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    // What the editors and the reset stored shows when the screen comes back.
    if (MVUserModel::hasSavedUser()) userModel_ = MVUserModel::savedUser();
    fillRows();
}

void MVPersonalController::fillRows() {
    // Anything that whetherAnEmptyString counts as empty is shown as a blank detail.
    auto textOrNothing = [](const std::string& text) {
        return Service::whetherAnEmptyString(text) ? std::string() : text;
    };
    cells_[phoneRow]->detailTextLabel()->setText(textOrNothing(userModel_.cell));
    const bool named = !Service::whetherAnEmptyString(userModel_.name);
    cells_[realNameRow]->detailTextLabel()->setText(named ? userModel_.name : std::string("未认证"));
    // The accessory appears only when there is no name. This matches realNameTapped, which does
    // nothing once a name is set.
    cells_[realNameRow]->setShowBlueAccssory(!named);
    cells_[nicknameRow]->detailTextLabel()->setText(textOrNothing(userModel_.nick));
    tableView_->reloadData();
}

void MVPersonalController::modifyNickname(const std::string& nickname) {
    // Only nickname_ is updated here; the row's text is refilled from the saved user in
    // viewWillAppear when the editor pops.
    nickname_ = nickname;
    tableView_->reloadData();
}

void MVPersonalController::realNameTapped() {
    // Each tap handler clears the selection first, so the row is not left highlighted when this
    // screen comes back.
    tableView_->deselectRowAtIndexPath({realNameRow, 0}, false);
    if (!Service::whetherAnEmptyString(userModel_.name)) return;
    CompletionChain::presentInNewStack(*this, std::make_shared<MVCreatAccountController>());
}

void MVPersonalController::passwordTapped() {
    tableView_->deselectRowAtIndexPath({passwordRow, 0}, false);
    // The phone verification is pushed only after the server's success reply. No failure handler
    // is given, so a refusal leaves the screen as it is.
    MVUserTool::canUpdataPasswordWithParam(kit::Json::object(),
                                           kit::weakBind(this, [](MVPersonalController& screen) {
                                               if (auto nav = screen.navigationController())
                                                   nav->pushViewController(
                                                       std::make_shared<MVPhoneVerificationController>(), true);
                                           }),
                                           nullptr);
}

void MVPersonalController::nicknameTapped() {
    tableView_->deselectRowAtIndexPath({nicknameRow, 0}, false);
    auto editor = std::make_shared<MVModifyNicknameController>();
    editor->setDelegate(kit::weakOf(this));
    // The editor is preset only with a non-empty nickname; otherwise its field starts empty and
    // shows the placeholder.
    if (!Service::whetherAnEmptyString(userModel_.nick)) editor->setNickname(userModel_.nick);
    if (auto nav = navigationController()) nav->pushViewController(std::move(editor), true);
}
