/*
 * Builds, shows and closes the one-button alert. ensureAlertView creates it through load, which
 * runs awakeFromNib to add the subviews and the button action and then lays it out. A model fills
 * the texts, show hands the alert to the presenter, and a press runs the handler once before
 * dismiss fades it out.
 */
#include "app/MVEnsureAlertView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/WeakBind.h"

MVEnsureAlertView::MVEnsureAlertView()
    : titleLabel_(std::make_shared<kit::Label>()),
      contentLabel_(std::make_shared<kit::Label>()),
      ensureBtn_(kit::Button::make()) {
    titleLabel_->setTextAlignment(kit::TextAlignment::Center);
    titleLabel_->setTextColor(Palette::titleText());
    contentLabel_->setTextAlignment(kit::TextAlignment::Center);
    contentLabel_->setTextColor(Palette::bodyText());
    ensureBtn_->setAdjustsImageWhenHighlighted(false);
    ensureBtn_->setClipsToBounds(true);
    ensureBtn_->setAccessibilityIdentifier("alert.ensure");
    setClipsToBounds(true);
}

MVEnsureAlertView::~MVEnsureAlertView() = default;

std::shared_ptr<MVEnsureAlertView> MVEnsureAlertView::ensureAlertView() { return load<MVEnsureAlertView>(); }

void MVEnsureAlertView::awakeFromNib() {
    addSubview(titleLabel_);
    addSubview(contentLabel_);
    addSubview(ensureBtn_);
    ensureBtn_->addAction(kit::ControlEventTouchUpInside, kit::weakBind(&MVEnsureAlertView::ensureBtnClick, this));
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::hint());
    addSubview(deviderLine_);
}

void MVEnsureAlertView::setEnsureHandler(std::function<void()> handler) {
    // An empty function clears the handler instead of wrapping one that would throw
    // std::bad_function_call when the button is pressed.
    if (!handler) return setEnsureHandler(Handler{});
    setEnsureHandler(Handler([h = std::move(handler)](MVEnsureAlertView&) { h(); }));
}

void MVEnsureAlertView::applyEnsureModel(const MVEnsureAlertViewModel& model) {
    ensureModel_ = model;
    titleLabel_->setText(model.titleText);
    contentLabel_->setText(model.contentText);
    ensureBtn_->setTitle(model.ensureTitle);
}

void MVEnsureAlertView::setEnsureModel(const MVEnsureAlertViewModel& model) {
    applyEnsureModel(model);
    // Unlike applyEnsureModel, this also paints the panel and the button in the alert colours, so
    // a subclass can take the texts alone.
    setBackgroundColor(Palette::alertPanel());
    ensureBtn_->setBackgroundColor(Palette::alertPanel());
    ensureBtn_->setTitleColor(Palette::accent());
}

// Escape and Enter press the only button.
void MVEnsureAlertView::show() {
    presenter_.present(*this, nullptr, ensureBtn_, ensureBtn_);
}

void MVEnsureAlertView::ensureBtnClick() {
    // A second press, or one after dismiss, does nothing.
    if (acted_) return;
    acted_ = true;
    ensureBtn_->setEnabled(false);
    // Keeps the alert alive through the handler and dismiss even if the handler drops the last
    // other reference; this needs the alert to be owned by a shared_ptr, as load makes it.
    auto keep = shared_from_this();
    // Runs a copy, so a handler that replaces or clears itself does not destroy the function it is
    // running in.
    if (Handler h = ensureHandler_) h(*this);
    dismiss();
}

void MVEnsureAlertView::dismiss() {
    // Not shown yet, or already gone: there is nothing to close.
    if (!presenter_.bgView()) return;
    // Also blocks the button during the fade when dismiss is called directly.
    acted_ = true;
    ensureBtn_->setEnabled(false);
    // The handler may hold the screen that showed the alert.
    presenter_.dismiss([this] { ensureHandler_ = nullptr; });
}

MVEnsureAlertView::Design MVEnsureAlertView::design() const {
    // The alert is 570 wide at x 90, centred on the 750 grid; the divider sits at y 185, between
    // the body and the button.
    return {{90, 441, 570, 290}, {0, 57, 570, 36}, {0, 117, 570, 36}, {0, 190, 570, 100}, 185, 570};
}

void MVEnsureAlertView::layoutSubviews() {
    const Design d = design();
    setScaleFrame6(*this, d.alert);
    setScaleFrame6(titleLabel_, d.title);
    setScaleFrame6(contentLabel_, d.body);
    setScaleFrame6(ensureBtn_, d.button);
    // Half a point high on every screen.
    if (deviderLine_) setScaleFrame6(deviderLine_, {0, d.dividerY, d.dividerWidth, 0.5 * 1334 / scaleScreenHeight()});
    const double radius = scaleWidth6(10);
    setCornerRadius(radius);
    ensureBtn_->setCornerRadius(radius);
    titleLabel_->setFont(Fonts::alertTitle());
    contentLabel_->setFont(Fonts::alertBody());
    ensureBtn_->setTitleFont(Fonts::alertButton());
}
