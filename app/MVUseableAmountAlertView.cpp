/*
 * Specializes MVEnsureAlertView with panel and button colours, a multi-line content label whose
 * text is re-set with scaled line spacing after each model, and a fixed layout design.
 */
#include "app/MVUseableAmountAlertView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/AttributedString.h"

std::shared_ptr<MVUseableAmountAlertView> MVUseableAmountAlertView::useableAmountAlertView() {
    // The view is obtained through the base load template.
    return load<MVUseableAmountAlertView>();
}

void MVUseableAmountAlertView::awakeFromNib() {
    setBackgroundColor(Palette::alertPanel());
    ensureBtn()->setBackgroundColor(Palette::alertPanel());
    ensureBtn()->setTitleColor(Palette::accent());
    contentLabel()->setNumberOfLines(0);
    // The base awakeFromNib runs after these settings.
    MVEnsureAlertView::awakeFromNib();
}

void MVUseableAmountAlertView::setEnsureModel(const MVEnsureAlertViewModel& model) {
    applyEnsureModel(model);
    // settings must follow applyEnsureModel, because it rebuilds the styled text from the label's
    // plain text.
    settings();
}

void MVUseableAmountAlertView::settings() {
    const auto& label = contentLabel();
    // The styled text is built from the plain text, so any earlier attributes on the label are
    // replaced.
    kit::AttributedString text(label->text());
    kit::ParagraphStyle style;
    style.lineSpacing = scaleWidth6(15);
    // The label's own alignment is carried over into the paragraph style.
    style.alignment = label->textAlignment();
    text.setParagraphStyle(style);
    label->setAttributedText(std::move(text));
}

MVUseableAmountAlertView::Design MVUseableAmountAlertView::design() const {
    return {{90, 407, 570, 340}, {0, 57, 570, 36}, {30, 117, 510, 108}, {0, 257, 570, 100}, 255, 570};
}
