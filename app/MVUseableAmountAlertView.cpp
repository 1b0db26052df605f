#include "app/MVUseableAmountAlertView.h"

#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "kit/ui/AttributedString.h"

std::shared_ptr<MVUseableAmountAlertView> MVUseableAmountAlertView::useableAmountAlertView() {
    return load<MVUseableAmountAlertView>();
}

void MVUseableAmountAlertView::awakeFromNib() {
    const kit::Color gray = ZTColor_hexValue::colorWithHexString("DBDBDB");
    setBackgroundColor(gray);
    ensureBtn()->setBackgroundColor(gray);
    ensureBtn()->setTitleColor(ZTColor_hexValue::colorWithHexString("FF4747"));
    contentLabel()->setNumberOfLines(0);
    MVEnsureAlertView::awakeFromNib();
}

void MVUseableAmountAlertView::setEnsureModel(const MVEnsureAlertViewModel& model) {
    applyEnsureModel(model);
    settings();
}

void MVUseableAmountAlertView::settings() {
    const auto& label = contentLabel();
    kit::AttributedString text(label->text());
    kit::ParagraphStyle style;
    style.lineSpacing = scaleWidth6(15);
    style.alignment = label->textAlignment();
    text.setParagraphStyle(style);
    label->setAttributedText(std::move(text));
}

MVUseableAmountAlertView::Design MVUseableAmountAlertView::design() const {
    return {{90, 407, 570, 340}, {0, 57, 570, 36}, {30, 117, 510, 108}, {0, 257, 570, 100}, 255, 570};
}
