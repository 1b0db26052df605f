/*
 * Shows one commission record in a reusable row. The constructor makes three value labels, three
 * title labels and a divider, and adds them to the content view once. setCommissionDetailsModel
 * fills only the value labels from a model. layoutSubviews places each value above its title and
 * gives every label the same width-scaled font.
 */
#include "wallet/MVCommissionCell.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "wallet/WalletCells.h"

namespace {

// Parses the type as an integer: 1 and 2 each get their own label text, and any other value gives
// an empty text.
std::string typeText(const std::string& type) {
    switch (kit::integerValue(type)) {
        case 1: return "配资";
        case 2: return "股票交易";
        default: return {};
    }
}

}  // namespace

MVCommissionCell::MVCommissionCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(kit::Color::black());
    typeIndex_ = WalletCells::label("类型", Palette::hint());
    typeContent_ = WalletCells::label("", Palette::lightText());
    amountIndex_ = WalletCells::label("交易金额(元)", Palette::hint());
    amountContent_ = WalletCells::label("", Palette::lightText());
    interestIndex_ = WalletCells::label("佣金(元)", Palette::hint());
    interestContent_ = WalletCells::label("", Palette::headerText());
    line_ = std::make_shared<kit::View>();
    line_->setBackgroundColor(Palette::darkRowDivider());
    for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{
             typeIndex_, typeContent_, amountIndex_, amountContent_, interestIndex_, interestContent_, line_})
        contentView()->addSubview(v);
}

std::shared_ptr<MVCommissionCell> MVCommissionCell::cellWithTableView(kit::TableView& tableView) {
    return WalletCells::reusedOrNew<MVCommissionCell>(tableView, kReuseIdentifier);
}

void MVCommissionCell::setCommissionDetailsModel(const MVCommissionDetailsModel& model) {
    // A reused row shows nothing of the record it showed before.
    amountContent_->setText("");
    interestContent_->setText("");
    typeContent_->setText(typeText(model.type));
    // setAmount writes the formatted amounts into the labels cleared just above.
    setAmount(*amountContent_, model.totalAmount);
    setAmount(*interestContent_, model.shareAmount);
}

void MVCommissionCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The font size scales with the screen width: on a 375-point-wide screen it is 32 * 375 / 750
    // = 16 points.
    const kit::Font font = kit::Font::named("HiraKakuProN-W3", 32 * scaleScreenWidth() / 750);
    // Each value label sits at y 40 and its title at y 100 in the same column, before
    // setScaleFrame6 scales them.
    const std::pair<const std::shared_ptr<kit::Label>*, kit::Rect> frames[] = {
        {&typeContent_, {30, 40, 130, 40}},    {&typeIndex_, {30, 100, 130, 40}},
        {&amountContent_, {230, 40, 290, 40}}, {&amountIndex_, {230, 100, 290, 40}},
        {&interestContent_, {490, 40, 230, 40}}, {&interestIndex_, {490, 100, 230, 40}},
    };
    for (const auto& [label, frame] : frames) {
        setScaleFrame6(*label, frame);
        (*label)->setFont(font);
    }
    // A divider half a point high along the bottom edge of the content view, recomputed on each
    // layout so it follows the row's height.
    line_->setFrame({0, contentView()->frame().height() - 0.5, scaleScreenWidth(), 0.5});
}
