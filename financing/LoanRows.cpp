/*
 * Builders of the dark loan screens' views: a grouped table, rows with optional tall notes, footer
 * bands and the agreement line. Each returns or adds views sized by the scale helpers; nothing
 * here keeps state, so the agreement's tick state and every action belong to the caller's
 * callbacks.
 */
#include "financing/LoanRows.h"

#include "app/MVLeverCell.h"
#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

namespace LoanRows {

std::shared_ptr<kit::TableView> table(kit::View& into, double bottomInset) {
    auto view = std::make_shared<kit::TableView>(into.bounds(), kit::TableViewStyle::Grouped);
    // The bottom inset lets the last rows scroll clear of whatever the caller lays over the
    // table's foot.
    view->setContentInset({0, 0, bottomInset, 0});
    view->setBackgroundColor(Palette::headerGround());
    view->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    into.addSubview(view);
    return view;
}

std::shared_ptr<MVIconCell> cell(const std::string& reuseIdentifier, const Row& row) {
    // Only tall rows become MVLeverCell, the cell type that has room for a note under the title
    // line.
    auto made = row.tall ? std::make_shared<MVLeverCell>(kit::TableViewCellStyle::Value1, reuseIdentifier)
                         : std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, reuseIdentifier);
    made->setDeviderLineColor(Palette::darkRowDivider());
    made->setBackgroundColor(Palette::darkRow());
    made->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    made->textLabel()->setTextColor(kit::Color::white());
    made->textLabel()->setText(row.title);
    // The sum a tall row carries stands out in white.
    made->detailTextLabel()->setTextColor(row.tall ? kit::Color::white() : Palette::hint());
    // A null image leaves the image view empty.
    if (row.image) made->imageView()->setImage(kit::Image::named(row.image));
    made->setCellType(row.cellType);
    return made;
}

void addNote(MVIconCell& cell, const std::string& text) {
    // The band starts 55.3 scaled points down, under the title line of a tall row.
    auto band = std::make_shared<kit::View>(scaleFrame({0, 55.3, 320, 46}));
    band->setBackgroundColor(Palette::darkRow());
    auto line = std::make_shared<kit::View>(kit::Rect(0, 0, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(Palette::darkRowDivider());
    // The negative y lifts the arrow above the band's hairline so it points at the title.
    auto arrow = std::make_shared<kit::ImageView>(scaleFrame({35, -6, 12, 8}));
    arrow->setImage(kit::Image::named("arrow_top"));
    auto note = std::make_shared<kit::Label>(scaleFrame({13, 0, 300, 46}));
    note->setText(text);
    note->setTextColor(Palette::headerText());
    note->setFont(Fonts::grid(26));
    band->addSubview(line);
    band->addSubview(arrow);
    band->addSubview(note);
    cell.contentView()->addSubview(band);
}

std::shared_ptr<kit::View> band(double height, kit::Color ground, kit::Color lineColor) {
    auto view = std::make_shared<kit::View>(kit::Rect(0, 0, scaleScreenWidth(), scaleHeight(height)));
    view->setBackgroundColor(ground);
    // The hairline is drawn inside the band, along its last half point.
    auto line = std::make_shared<kit::View>(kit::Rect(0, scaleHeight(height) - 0.5, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(lineColor);
    view->addSubview(line);
    return view;
}

Agreement agreement(std::function<void()> onTick, std::function<void()> onLink) {
    Agreement a;
    a.view = std::make_shared<kit::View>(kit::Rect(0, 0, scaleScreenWidth(), scaleHeight(44)));
    a.tick = std::make_shared<kit::Button>(scaleFrame({14, 16, 17, 17}));
    a.tick->setImage(kit::Image::named("agreement_normal"), kit::ControlStateNormal);
    a.tick->setImage(kit::Image::named("agreement_selected"), kit::ControlStateSelected);
    // The tick starts selected, meaning agreed; nothing here flips it later, so a tap only runs
    // `onTick`, which must change the selection itself.
    a.tick->setSelected(true);
    a.tick->setAccessibilityIdentifier("agreement");
    a.tick->addAction(kit::ControlEventTouchUpInside, [onTick = std::move(onTick)](kit::Control&) { onTick(); });
    auto words = std::make_shared<kit::Label>(scaleFrame({32, 16, 125, 17}));
    words->setText("我已经阅读并同意签署");
    words->setTextColor(Palette::hint());
    words->setFont(Fonts::grid(26));
    // The link starts at x 140, overlapping the end of the words' frame, so it follows the text
    // closely.
    a.link = std::make_shared<kit::Button>(scaleFrame({140, 16, 80, 17}));
    a.link->setTitle(std::string("《借款协议》"), kit::ControlStateNormal);
    a.link->setTitleColor(Palette::waiverText(), kit::ControlStateNormal);
    a.link->setTitleFont(Fonts::grid(26));
    a.link->setAccessibilityIdentifier("protocol");
    a.link->addAction(kit::ControlEventTouchUpInside, [onLink = std::move(onLink)](kit::Control&) { onLink(); });
    a.view->addSubview(a.tick);
    a.view->addSubview(words);
    a.view->addSubview(a.link);
    return a;
}

}  // namespace LoanRows
