/*
 * Builds the failure message view. The constructor creates and styles the icon, title, dot and
 * explanatory label. applyFailView then runs awakeFromNib to give the label its line spacing.
 * layoutSubviews places every piece on the 750-wide design grid on each layout pass.
 */
#include "financing/MVApplyFailView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Image.h"

namespace {
constexpr double kLineSpacing = 6;
}

MVApplyFailView::MVApplyFailView() {
    setBackgroundColor(Palette::headerGround());
    iconView_ = std::make_shared<kit::ImageView>();
    iconView_->setImage(kit::Image::named("apply_fail"));
    titleLabel_ = std::make_shared<kit::Label>();
    titleLabel_->setText("申请失败");
    titleLabel_->setFont(Fonts::grid(36));
    titleLabel_->setTextColor(Palette::accent());
    titleLabel_->setTextAlignment(kit::TextAlignment::Center);
    indexView_ = std::make_shared<kit::View>();
    indexView_->setBackgroundColor(Palette::headerText());
    contenLabel_ = std::make_shared<kit::Label>();
    contenLabel_->setText("您的配资申请未能通过审核，保证金已原路退回到您的账户余额，可重新申请或联系客服了解原因。");
    contenLabel_->setFont(Fonts::grid(28));
    contenLabel_->setTextColor(Palette::lightText());
    contenLabel_->setNumberOfLines(0);
    addSubview(iconView_);
    addSubview(titleLabel_);
    addSubview(indexView_);
    addSubview(contenLabel_);
}

std::shared_ptr<MVApplyFailView> MVApplyFailView::applyFailView() {
    auto view = std::make_shared<MVApplyFailView>();
    view->awakeFromNib();
    return view;
}

void MVApplyFailView::awakeFromNib() { settings(); }

void MVApplyFailView::settings() {
    // The label's plain text is rebuilt as attributed text so the paragraph spacing takes effect;
    // this needs the text the constructor set, and applyFailView runs it only after construction.
    kit::AttributedString text(contenLabel_->text());
    kit::ParagraphStyle style;
    style.lineSpacing = kLineSpacing;
    text.setParagraphStyle(style);
    contenLabel_->setAttributedText(std::move(text));
}

void MVApplyFailView::layoutSubviews() {
    iconView_->setFrame(scaleFrame6({300, 80, 150, 150}));
    titleLabel_->setFrame(scaleFrame6({0, 268, 750, 40}));
    // The dot is 14 design units square with a corner radius of half that, 7, so it draws as a
    // circle near the top of the label.
    indexView_->setFrame(scaleFrame6({30, 432, 14, 14}));
    indexView_->setCornerRadius(scaleWidth6(7));
    contenLabel_->setFrame(scaleFrame6({62, 418, 626, 84}));
}
