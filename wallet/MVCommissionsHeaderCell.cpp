/*
 * Builds the top row of the commissions table: an invitation-code pill holding the code and a copy
 * button, plus three labelled commission amounts. Every subview is created once in the constructor
 * and positioned in layoutSubviews. setCommissionsModel fills the amounts and then the code from
 * the saved user. copyCode reads the saved user's code again at tap time, so it copies the current
 * code rather than whatever the label showed.
 */
#include "wallet/MVCommissionsHeaderCell.h"

#include "account/MVUserModel.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Pasteboard.h"
#include "wallet/WalletCells.h"

namespace {

// Frames the label with setScaleFrame6 and sizes its font in the same design units. The point size
// is fontUnits times the screen width over 750, so 32 units on a 375-point-wide screen give a
// 16-point font.
void place(kit::Label& label, kit::Rect frame6, double fontUnits) {
    setScaleFrame6(label, frame6);
    label.setFont(kit::Font::named("HiraKakuProN-W3", fontUnits * scaleScreenWidth() / 750));
}

// Returns an empty string when no user is saved, so callers only need to test the result with
// whetherAnEmptyString.
std::string savedInviteCode() {
    return MVUserModel::hasSavedUser() ? MVUserModel::savedUser().inviteCode : std::string();
}

}  // namespace

MVCommissionsHeaderCell::MVCommissionsHeaderCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(kit::Color::black());
    codeIndex_ = WalletCells::label("我的邀请码", Palette::hint());
    bgView_ = std::make_shared<kit::View>();
    bgView_->setBorderWidth(1);
    bgView_->setBorderColor(Palette::headerText());
    bgView_->setClipsToBounds(true);
    codeContent_ = WalletCells::label("", Palette::headerText());
    codeContent_->setTextAlignment(kit::TextAlignment::Center);
    cBtn_ = std::make_shared<kit::Button>();
    cBtn_->setTitle(std::string("复制"), kit::ControlStateNormal);
    cBtn_->setTitleColor(kit::Color::black(), kit::ControlStateNormal);
    cBtn_->setBackgroundColor(Palette::headerText());
    cBtn_->setAccessibilityIdentifier("copyCode");
    cBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { copyCode(); });
    // The code label and the button sit inside bgView_, so their frames in layoutSubviews are
    // relative to the pill, and clipsToBounds trims them to its rounded ends.
    bgView_->addSubview(codeContent_);
    bgView_->addSubview(cBtn_);
    totalInterestIndex_ = WalletCells::label("累计佣金(元)", Palette::hint());
    totalInterestContent_ = WalletCells::label("0.00", Palette::headerText());
    weekInterestIndex_ = WalletCells::label("本周佣金(元)", Palette::hint());
    weekInterestContent_ = WalletCells::label("0.00", Palette::lightText());
    monthInterestIndex_ = WalletCells::label("本月佣金(元)", Palette::hint());
    monthInterestContent_ = WalletCells::label("0.00", Palette::lightText());
    line_ = std::make_shared<kit::View>();
    line_->setBackgroundColor(Palette::darkRowDivider());
    for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{
             codeIndex_, bgView_, totalInterestIndex_, totalInterestContent_, weekInterestIndex_,
             weekInterestContent_, monthInterestIndex_, monthInterestContent_, line_})
        contentView()->addSubview(v);
}

std::shared_ptr<MVCommissionsHeaderCell> MVCommissionsHeaderCell::cellWithTableView(kit::TableView& tableView) {
    return WalletCells::reusedOrNew<MVCommissionsHeaderCell>(tableView, kReuseIdentifier);
}

void MVCommissionsHeaderCell::setCommissionsModel(const MVCommissionsModel& model) {
    setAmount(*totalInterestContent_, model.totalMoney);
    setAmount(*weekInterestContent_, model.currWeekTotalMoney);
    setAmount(*monthInterestContent_, model.currMonthTotalMoney);
    // An empty saved code leaves the label's earlier text in place instead of blanking it.
    if (const std::string code = savedInviteCode(); !Service::whetherAnEmptyString(code)) codeContent_->setText(code);
}

void MVCommissionsHeaderCell::copyCode() {
    const std::string code = savedInviteCode();
    // With no saved user or an empty code, nothing reaches the pasteboard and an error is shown
    // instead.
    if (Service::whetherAnEmptyString(code)) {
        Service::showErrorWithMsg("复制邀请码失败");
        return;
    }
    kit::Pasteboard::general().setString(code);
    codeContent_->setText(code);
    Service::showSuccessWithMsg("复制成功");
}

void MVCommissionsHeaderCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    place(*codeIndex_, {30, 40, 300, 30}, 32);
    setScaleFrame6(bgView_, {440, 20, 280, 65});
    // Half the scaled height turns the pill's ends into semicircles; it is read after the frame is
    // set so it follows the screen's scale.
    bgView_->setCornerRadius(bgView_->frame().height() / 2);
    place(*codeContent_, {0, 0, 170, 65}, 36);
    setScaleFrame6(cBtn_, {170, 0, 110, 65});
    place(*totalInterestIndex_, {30, 145, 300, 30}, 32);
    place(*totalInterestContent_, {30, 205, 600, 70}, 80);
    place(*weekInterestIndex_, {420, 115, 300, 30}, 22);
    place(*weekInterestContent_, {420, 155, 300, 30}, 30);
    place(*monthInterestIndex_, {420, 210, 300, 30}, 22);
    place(*monthInterestContent_, {420, 245, 300, 30}, 30);
    setScaleFrame6(line_, {0, 100, 750, 0});
    // After scaling, the divider's height is forced to 0.5 points, since its scaled frame has zero
    // height.
    line_->setFrame({line_->frame().x(), line_->frame().y(), line_->frame().width(), 0.5});
}
