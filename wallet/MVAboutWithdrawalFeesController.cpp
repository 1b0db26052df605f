/*
 * Shows withdrawal fee rules as a fixed two-section grouped table on the base table controller.
 * The local helpers header and row build a grey section header label and the multi-line text rows.
 * viewDidLoad hands these to kit::StaticTable::attach. Nothing is reloaded or changed afterwards;
 * table_ holds the attached table.
 */
#include "wallet/MVAboutWithdrawalFeesController.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "app/ZTVerticalAlignmentLabel.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/TableViewCell.h"

namespace {

constexpr const char* kFont = "HiraKakuProN-W3";

// frame6 and label6 are in the 750-wide design grid and are scaled by scaleFrame6. The font size
// is scaled by width in the same grid.
std::shared_ptr<kit::View> header(kit::Rect frame6, kit::Rect label6, const char* text) {
    auto view = std::make_shared<kit::View>(scaleFrame6(frame6));
    view->setBackgroundColor(Palette::screenGray());
    auto label = std::make_shared<kit::Label>(scaleFrame6(label6));
    label->setTextColor(Palette::figure());
    label->setFont(kit::Font::named(kFont, scaleWidth6(30)));
    label->setText(text);
    view->addSubview(label);
    return view;
}

// Unlike header, labelFrame goes through scaleFrame rather than scaleFrame6, so its numbers are in
// the smaller grid that scaleFrame uses.
std::shared_ptr<kit::TableViewCell> row(kit::Rect labelFrame, const char* text) {
    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Value1, "aboutWithdrawalFees");
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Palette::screenGray());
    auto label = std::make_shared<ZTVerticalAlignmentLabel>(scaleFrame(labelFrame));
    label->setVerticalAlignment(ZTVerticalAlignmentLabel::VerticalAlignmentTop);
    label->setTextColor(Palette::figure());
    label->setFont(kit::Font::named(kFont, scaleWidth6(24)));
    label->setNumberOfLines(0);
    // Line spacing needs an attributed string. It is built from label->font(), so the font must be
    // set before this line.
    kit::AttributedString spaced(text, label->font(), Palette::figure());
    spaced.setParagraphStyle({.lineSpacing = 10});
    label->setAttributedText(std::move(spaced));
    cell->contentView()->addSubview(label);
    return cell;
}

}  // namespace

MVAboutWithdrawalFeesController::MVAboutWithdrawalFeesController()
    : MVBaseTableViewController(kit::TableViewStyle::Grouped) {
    // The grouped style goes to the base constructor; only the background for appearing is set
    // here.
    setScreenOptions({.backgroundOnAppear = Palette::tableGray()});
}

void MVAboutWithdrawalFeesController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setTitle("关于提现手续费");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    // Section 1's header is 153 high with its label 81 down, and section 2's is 70 high with its
    // label at the top. Row and header heights are in the 750 grid through scaleHeight6. The table
    // gets this screen only weakly.
    table_ = kit::StaticTable::attach(
        *tableView(),
        {{.rows = {{.cell = row({25, 0, 270, 80},
                                "Marvolt承担着用户通过第三方支付通道充值、提现所产生的手续费及转账的大部分成本。"
                                "为避免部分用户恶意频繁充值提现给Marvolt造成不必要的负担，我们会对超出免费提现额度的"
                                "提现金额收取0.3%的手续费。"),
                    .height = scaleHeight6(238)}},
          .header = header({0, 0, 750, 153}, {62, 81, 626, 38}, "1.为什么要收取手续费？"),
          .headerHeight = scaleHeight6(153),
          .footerHeight = 0.1},
         {.rows = {{.cell = row({25, 0, 270, 40},
                                "为了尽可能为用户提供免费服务，Marvolt规定：免费提现额度=保证金金额 X 2"),
                    .height = scaleHeight6(107)},
                   {.cell = row({25, 0, 270, 60},
                                "提现金额不超过免费提现额度时不收取手续费。用户每次进行新的配资，充值更多保证金，"
                                "免费提现额度都会随之提高。"),
                    .height = scaleHeight6(116)}},
          .header = header({0, 0, 750, 70}, {62, 0, 626, 38}, "2.什么是免费提现额度？"),
          .headerHeight = scaleHeight6(70),
          .footerHeight = 0.1}},
        kit::weakOf(this));
}
