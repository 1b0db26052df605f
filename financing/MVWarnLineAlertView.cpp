/*
 * A card showing the account's warning and close-out lines, with a details button and a confirm
 * button. warnLineAlertView builds it, runs awakeFromNib and lays it out once; awakeFromNib adds
 * the subviews and wires both buttons. Either button goes through act, which lets only the first
 * press through and disables both buttons. The press then runs its handler while the card is held
 * alive, and dismiss removes the card through presenter_, clearing both handlers once it
 * completes.
 */
#include "financing/MVWarnLineAlertView.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/WeakBind.h"

namespace {
// A label in the title colour with the given text and alignment; the value labels start as "--"
// until setWarnInfoModel fills them.
std::shared_ptr<kit::Label> lineLabel(const char* text, kit::TextAlignment alignment) {
    auto label = std::make_shared<kit::Label>();
    label->setText(text);
    label->setTextColor(Palette::titleText());
    label->setTextAlignment(alignment);
    return label;
}
}  // namespace

MVWarnLineAlertView::MVWarnLineAlertView()
    : leftTopLabel_(lineLabel("亏损警戒线：", kit::TextAlignment::Left)),
      leftBottomLabel_(lineLabel("亏损平仓线：", kit::TextAlignment::Left)),
      rightTopLabel_(lineLabel("--", kit::TextAlignment::Right)),
      rightBottomLabel_(lineLabel("--", kit::TextAlignment::Right)),
      seeDetailBtn_(kit::Button::make()),
      ensureBtn_(kit::Button::make()),
      questionIcon_(std::make_shared<kit::ImageView>(kit::Image::named("withdrawals_question"))) {
    seeDetailBtn_->setTitle(std::string("查看详细规则"), kit::ControlStateNormal);
    seeDetailBtn_->setTitleColor(Palette::bodyText(), kit::ControlStateNormal);
    seeDetailBtn_->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    seeDetailBtn_->setAccessibilityIdentifier("warnLine.seeDetail");
    ensureBtn_->setTitle(std::string("我知道了"), kit::ControlStateNormal);
    ensureBtn_->setAdjustsImageWhenHighlighted(false);
    ensureBtn_->setClipsToBounds(true);
    ensureBtn_->setAccessibilityIdentifier("warnLine.ensure");
    setClipsToBounds(true);
}

// awakeFromNib must run before the layout, since it adds the subviews that layoutSubviews frames.
std::shared_ptr<MVWarnLineAlertView> MVWarnLineAlertView::warnLineAlertView() {
    auto alert = std::make_shared<MVWarnLineAlertView>();
    alert->awakeFromNib();
    alert->layoutIfNeeded();
    return alert;
}

void MVWarnLineAlertView::awakeFromNib() {
    for (const auto& label : {leftTopLabel_, leftBottomLabel_, rightTopLabel_, rightBottomLabel_}) addSubview(label);
    addSubview(seeDetailBtn_);
    addSubview(questionIcon_);
    addSubview(ensureBtn_);
    seeDetailBtn_->addAction(kit::ControlEventTouchUpInside,
                             kit::weakBind(&MVWarnLineAlertView::seeDetailBtnClick, this));
    ensureBtn_->addAction(kit::ControlEventTouchUpInside, kit::weakBind(&MVWarnLineAlertView::ensureBtnClick, this));
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::warnLineDivider());
    addSubview(deviderLine_);
    setBackgroundColor(Palette::alertPanel());
    ensureBtn_->setBackgroundColor(Palette::alertPanel());
    ensureBtn_->setTitleColor(Palette::accent(), kit::ControlStateNormal);
}

// Both amounts are shown with the yuan suffix.
void MVWarnLineAlertView::setWarnInfoModel(const MVWarnInfoModel& model) {
    warnInfoModel_ = model;
    setAmountWithYuan(*rightTopLabel_, model.warnLine);
    setAmountWithYuan(*rightBottomLabel_, model.closeOutLine);
}

// Escape and Enter press the main button.
void MVWarnLineAlertView::show() {
    presenter_.present(*this, nullptr, ensureBtn_, ensureBtn_);
}

// The first call returns true and disables both buttons. Every later call, including the one
// inside dismiss, returns false, so a double tap or a tap after dismissal starts nothing.
bool MVWarnLineAlertView::act() {
    if (acted_) return false;
    acted_ = true;
    seeDetailBtn_->setEnabled(false);
    ensureBtn_->setEnabled(false);
    return true;
}

// The handler first, then the card fades out.
void MVWarnLineAlertView::ensureBtnClick() {
    if (!act()) return;
    // Holds the card alive while the handler runs, since the handler may drop the last other
    // reference.
    auto keep = shared_from_this();
    if (WarnLineHandler h = warnLineHandler_) h(*this);
    dismiss();
}

void MVWarnLineAlertView::seeDetailBtnClick() {
    if (!act()) return;
    auto keep = shared_from_this();
    if (SeeDetailHandler h = seeDetailHandler_) h();
    dismiss();
}

void MVWarnLineAlertView::dismiss() {
    // Also closes the buttons when dismiss is called without a press.
    act();
    // The handlers may hold the screen that showed the card.
    presenter_.dismiss([this] {
        warnLineHandler_ = nullptr;
        seeDetailHandler_ = nullptr;
    });
}

void MVWarnLineAlertView::layoutSubviews() {
    // The card is 536 design units wide at x 107, so 107+536+107=750 and it sits centred.
    setScaleFrame6(*this, {107, 425, 536, 351});
    // Six characters of 32 units want 192: the captions get 210, the amounts the rest up to the margin.
    setScaleFrame6(leftTopLabel_, {24, 34, 210, 38});
    setScaleFrame6(rightTopLabel_, {234, 34, 278, 38});
    setScaleFrame6(leftBottomLabel_, {24, 106, 210, 38});
    setScaleFrame6(rightBottomLabel_, {234, 106, 278, 38});
    setScaleFrame6(seeDetailBtn_, {157, 186, 206, 40});
    setScaleFrame6(questionIcon_, {343, 186, 34, 34});
    // Half a point high on every screen.
    setScaleFrame6(deviderLine_, {0, 250, 536, 0.5 * 1334 / scaleScreenHeight()});
    // The button starts one unit below the divider's top and reaches the card's bottom:
    // 251+100=351.
    setScaleFrame6(ensureBtn_, {0, 251, 536, 100});
    const double radius = scaleWidth6(10);
    setCornerRadius(radius);
    ensureBtn_->setCornerRadius(radius);
    // Fonts are set on every layout along with the frames.
    for (const auto& label : {leftTopLabel_, leftBottomLabel_, rightTopLabel_, rightBottomLabel_})
        label->setFont(Fonts::grid(32));
    seeDetailBtn_->setTitleFont(Fonts::grid(30));
    ensureBtn_->setTitleFont(Fonts::grid(32));
}
