/*
 * Edits one nickname in a single-row static table and saves it with a footer button. A tap on the
 * table background dismisses the keyboard. A save first checks the field for empty text and for
 * length, then sends the nickname through MVUserTool. On success it either ends the completion
 * chain (posts "refreshHome", dismisses the stack and pops to root) or hands the name to the
 * delegate and pops back. The mode and first-show flags drive the title and the bar items. The
 * mode can still change after loading; the first-show flag and the preset nickname are read only
 * when the view loads.
 */
#include "account/MVModifyNicknameController.h"

#include "account/MVUserTool.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"

namespace {
// The base row height. It goes through scaleFrame for the field's frame and scaleHeight for the
// row, so the field spans the full row height.
constexpr double kRowHeight = 55.3;
}

MVModifyNicknameController::MVModifyNicknameController()
    : MVBaseTableViewController() {
    setScreenOptions({.backgroundOnAppear = Palette::tableGray()});
}

void MVModifyNicknameController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setupTitle();
    // This flag is read only here, so it must be set before the view loads. As the first screen of
    // a stack, the screen gets only the close image; rightItemClick then dismisses and
    // leftItemClick does nothing.
    if (isFirstShow_) {
        createNavLeftItemWithTitle(std::nullopt, std::nullopt, std::nullopt, std::string("common_close_gray"));
    } else {
        createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    }

    nameCell_ = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1);
    nameCell_->setBackgroundColor(Palette::inputRow());
    nameCell_->setDeviderLineColor(Palette::rowDivider());
    nameCell_->textLabel()->setTextColor(Palette::rowText());
    nameCell_->detailTextLabel()->setTextColor(Palette::rowText());
    nameCell_->setCellType(1);
    nameCell_->imageView()->setImage(kit::Image::named("edit_nick"));
    nameCell_->textLabel()->setText("昵称");

    nameField_ = std::make_shared<MVTextField>(scaleFrame({160, 0, 146, kRowHeight}));
    // The preset is copied into the field only once, at load, so setNickname must come before the
    // view loads.
    nameField_->setText(nickname_);
    nameField_->setFont(kit::Font::named("HiraKakuProN-W3", 15));
    nameField_->setTextAlignment(kit::TextAlignment::Right);
    nameField_->setTextColor(Palette::rowText());
    nameField_->setPlaceholder("请输入新昵称");
    nameField_->setPlaceholderColor(Palette::rowText());
    nameField_->setAccessibilityIdentifier("nameField");
    // This caps what typing can enter. A longer preset from setNickname is still shown whole.
    nameField_->setMaxLength(kNickLength);
    nameField_->setDelegate(kit::weakOf(this));
    nameCell_->contentView()->addSubview(nameField_);

    setupFooterView();
    table_ = kit::StaticTable::attach(*tableView(), {{.rows = {{.cell = nameCell_, .height = scaleHeight(kRowHeight)}}}},
                                      kit::weakOf(this));

    // The table is the screen's own view.
    backgroundTap_ = std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer& g) {
        // Only the recognized state hides the keyboard; the intermediate gesture states are
        // ignored.
        if (g.state() == kit::kGestureRecognized) hideKeyboard();
    });
    tableView()->addGestureRecognizer(backgroundTap_);
}

void MVModifyNicknameController::setupFooterView() {
    auto footer = std::make_shared<kit::View>(scaleFrame({0, 0, 320, 88}));
    nextButton_ = std::make_shared<MVYellowBtn>(scaleFrame6({30, 52, 690, 102}));
    nextButton_->setCornerRadius(scaleHeight6(10));
    nextButton_->setTitle("保存设置");
    nextButton_->setTitleFont(kit::Font::named("HiraKakuProN-W3", 18));
    nextButton_->setAccessibilityIdentifier("nextStep");
    // The save button captures this directly and calls the same validation path as any other save.
    nextButton_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { nextBtnClick(); });
    setDefaultButton(nextButton_);
    footer->addSubview(nextButton_);
    tableView()->setTableFooterView(footer);
}

void MVModifyNicknameController::setIsSetNickname(bool set) {
    isSetNickname_ = set;
    // The chain may choose the mode after pushing the screen.
    if (!isViewLoaded()) return;
    setupTitle();
    // The bar shows the title it was given as the screen appeared.
    changeNavStyle();
}

void MVModifyNicknameController::setupTitle() { setTitle(isSetNickname_ ? "设置昵称" : "修改昵称"); }

void MVModifyNicknameController::viewDidAppear(bool animated) {
    MVBaseTableViewController::viewDidAppear(animated);
    // The keyboard opens each time the screen appears, not only on the first showing.
    nameField_->becomeFirstResponder();
}

void MVModifyNicknameController::leftItemClick() {
    // On a first showing there is nothing beneath to go back to, so the left item does nothing.
    if (!isFirstShow_) MVBaseTableViewController::leftItemClick();
}

void MVModifyNicknameController::rightItemClick() {
    // Only a presented first screen dismisses itself; when pushed, the right item does nothing.
    if (isFirstShow_) dismissViewControllerAnimated(true);
}

void MVModifyNicknameController::hideKeyboard() {
    view()->endEditing(true);
    // Hiding the keyboard also clears any alert left by Service.
    Service::hideAlertView();
}

void MVModifyNicknameController::nextBtnClick() {
    const std::string nick = nameField_->text();
    // A name that whetherAnEmptyString treats as empty is refused before any request is sent.
    if (Service::whetherAnEmptyString(nick)) {
        Service::showErrorWithMsg("请输入昵称");
        return;
    }
    // Typing stops at kNickLength, so this check can only fail on an unedited long preset. For
    // example, a preset that utf8Length counts as 21 is refused, while one counted as 20 passes on
    // to the request.
    if (kit::utf8Length(nick) >= kTooLong) {
        Service::showErrorWithMsg("昵称最多十个汉字");
        return;
    }
    // The lambda captures nick by value, so the name reported on success is the one that was sent,
    // even if the field changed while the request ran. No failure handler is passed.
    MVUserTool::setNickWithParam({{"nick", nick}},
                                 kit::weakBind(this, [nick](MVModifyNicknameController& screen) {
                                     screen.nicknameSaved(nick);
                                 }),
                                 nullptr);
}

void MVModifyNicknameController::nicknameSaved(const std::string& nickname) {
    // In chain mode the delegate is never told. Instead, the home refresh is posted and the whole
    // navigation stack is dismissed and popped to its root.
    if (isSetNickname_) {
        kit::NotificationCenter::defaultCenter().post("refreshHome");
        if (auto nav = navigationController()) {
            nav->dismissViewControllerAnimated(true);
            nav->popToRootViewControllerAnimated(true);
        }
        return;
    }
    // The keyboard is resigned before the pop, so it does not stay up over the screen beneath.
    nameField_->resignFirstResponder();
    if (auto d = delegate()) d->modifyNickname(nickname);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
