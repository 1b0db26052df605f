/*
 * Shows a help screen with three ways to change the mobile number a bank holds. It is a grouped
 * table whose header holds an intro sentence and whose one section has one row per entry of kWays.
 * viewDidLoad builds the table, makes this controller its data source and delegate, and sizes the
 * header to fit the wrapped intro. The row callbacks read kWays by row index.
 */
#include "wallet/MVAboutPhoneController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "app/ZTVerticalAlignmentLabel.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "wallet/SpacedText.h"

namespace {

const std::array<const char*, 3> kWays = {
    "1.携带身份证及银行卡前去银行柜台网点，告知银行柜员修改客户信息中的手机号码；",
    "2.登录该银行的网上银行，在个人信息板块修改预留手机号码；",
    "3.更改另一张银行卡进行绑定。",
};

}  // namespace

MVAboutPhoneController::MVAboutPhoneController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVAboutPhoneController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("关于银行预留手机号");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));

    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView_->setContentInset({0, 0, 64, 0});
    tableView_->setBackgroundColor(Palette::tableGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));

    auto text = std::make_shared<kit::Label>(scaleFrame({25, 35, 270, 35}));
    text->setNumberOfLines(0);
    text->setFont(Fonts::grid(30));
    text->setTextColor(Palette::text());
    text->setAttributedText(spacedText("如果该银行卡的银行预留手机号码不是您现在使用的手机号码，您可以：", 8));
    // The sentence takes two lines on most screens: the label and the header grow to hold it.
    const kit::Rect place = text->frame();
    // The text is measured at the label's width with unbounded height and rounded up so the last
    // line is not clipped. The max keeps the frame from shrinking below its scaled design height
    // of 35.
    const double needed = std::ceil(text->sizeThatFits({place.width(), 0}).height);
    text->setFrame({place.x(), place.y(), place.width(), std::max(place.height(), needed)});
    // The header keeps its scaled 84 design height unless the label's bottom edge plus a 14 margin
    // is taller.
    auto header = std::make_shared<kit::View>(
        kit::Rect(0, 0, scaleFrame({0, 0, 320, 84}).width(),
                  std::max(scaleFrame({0, 0, 320, 84}).height(), text->frame().maxY() + scaleHeight(14))));
    header->addSubview(text);
    tableView_->setTableHeaderView(header);
    view()->addSubview(tableView_);
}

// The table has one section with a row per way, so the section argument is ignored.
int MVAboutPhoneController::numberOfRowsInSection(kit::TableView&, int) { return static_cast<int>(kWays.size()); }

std::shared_ptr<kit::TableViewCell> MVAboutPhoneController::cellForRowAtIndexPath(kit::TableView&,
                                                                                 kit::IndexPath indexPath) {
    // No cell is dequeued. Each call builds a fresh cell, so the label added below never lands on
    // top of an earlier one.
    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "aboutPhone");
    cell->setBackgroundColor(Palette::tableGray());
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto label = std::make_shared<ZTVerticalAlignmentLabel>(scaleFrame({25, 0, 270, 62}));
    label->setVerticalAlignment(ZTVerticalAlignmentLabel::VerticalAlignmentTop);
    label->setNumberOfLines(0);
    label->setFont(Fonts::grid(28));
    label->setTextColor(Palette::text());
    // at() throws std::out_of_range for a row outside 0-2. The table only asks for rows below the
    // count returned above.
    label->setAttributedText(spacedText(kWays.at(static_cast<std::size_t>(indexPath.row)), 10));
    cell->contentView()->addSubview(label);
    return cell;
}

// Every row gets the same scaled height whatever its text, and the label inside has a fixed 62
// frame.
double MVAboutPhoneController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(109); }
