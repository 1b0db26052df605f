/*
 * Builds the shared section pieces from design-grid frames. The header and footer are plain bands
 * with a hairline added along their bottom edge. Amount rows are icon cells whose detail label
 * receives the amount.
 */
#include "financing/MarginSections.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/ui/Label.h"

namespace MarginSections {
namespace {

void addFootLine(kit::View& band) {
    // The line's position is read from the band's current height, so the band must already be
    // sized. The line is 0.5 high and spans the scaled screen width.
    auto line = std::make_shared<kit::View>(kit::Rect(0, band.frame().height() - 0.5, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(Palette::rowLine());
    band.addSubview(line);
}

}  // namespace

std::shared_ptr<kit::View> reasonHeader(const std::string& text, kit::Color color, double fontUnits) {
    auto band = std::make_shared<kit::View>(scaleFrame6({0, 0, 750, 74}));
    band->setBackgroundColor(kit::Color::white());
    auto label = rowLabel(text.c_str(), color, fontUnits);
    // The label is inset 30 units from the left and is as tall as the band, so the text sits on
    // its middle line.
    label->setFrame(scaleFrame6({30, 0, 720, 74}));
    band->addSubview(label);
    addFootLine(*band);
    return band;
}

std::shared_ptr<kit::Label> rowLabel(const char* text, kit::Color color, double fontUnits) {
    auto label = std::make_shared<kit::Label>();
    label->setText(text);
    label->setTextColor(color);
    label->setFont(Fonts::grid(fontUnits));
    return label;
}

std::shared_ptr<kit::View> gapFooter() {
    auto band = std::make_shared<kit::View>(scaleFrame6({0, 0, 750, 42}));
    band->setBackgroundColor(Palette::tableGray());
    addFootLine(*band);
    return band;
}

std::shared_ptr<MVIconCell> amountRow(const std::string& title, const char* image, int cellType) {
    // Made fresh rather than dequeued, so the caller owns and keeps the cell.
    auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "warningCell");
    cell->setDeviderLineColor(Palette::rowLine());
    cell->setCellType(cellType);
    cell->textLabel()->setTextColor(Palette::text());
    cell->detailTextLabel()->setTextColor(Palette::text());
    cell->setBackgroundColor(kit::Color::white());
    cell->textLabel()->setText(title);
    cell->imageView()->setImage(kit::Image::named(image));
    return cell;
}

void showAmount(MVIconCell& row, const std::string& amount) {
    // Clearing first means that when setAmountWithYuan writes nothing, the row is left blank
    // instead of showing the previous amount.
    row.detailTextLabel()->setText("");
    setAmountWithYuan(*row.detailTextLabel(), amount);
}

}  // namespace MarginSections
