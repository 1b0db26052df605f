/*
 * Builds the two-button alert and runs its single exit. infoAlertView creates the alert, adds the
 * labels and buttons, and wires each button's tap to leftBtnClick or rightBtnClick through
 * weakBind. setInfoModel fills in the texts and colors, and show hands the alert to the
 * ModalPresenter. Every exit passes through takeAction, which sets acted_ once and disables both
 * buttons and the backdrop tap, so only the first press, backdrop tap or dismiss acts. dismiss
 * asks the presenter to remove the alert and clears both handlers when that finishes.
 */
#include "app/MVInfoAlertView.h"

#include <algorithm>

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/WeakBind.h"

namespace {

// Clipping is on so the corner radius set in layoutSubviews also trims the button's background and
// border.
std::shared_ptr<kit::Button> makeButton() {
    auto b = kit::Button::make();
    b->setAdjustsImageWhenHighlighted(false);
    b->setClipsToBounds(true);
    return b;
}

}  // namespace

MVInfoAlertView::MVInfoAlertView()
    : titleLabel_(std::make_shared<kit::Label>()),
      ensureLabel_(std::make_shared<kit::Label>()),
      leftBtn_(makeButton()),
      rightBtn_(makeButton()) {
    titleLabel_->setTextAlignment(kit::TextAlignment::Center);
    titleLabel_->setTextColor(Palette::titleText());
    ensureLabel_->setTextAlignment(kit::TextAlignment::Center);
    ensureLabel_->setTextColor(Palette::bodyText());
    leftBtn_->setAccessibilityIdentifier("alert.left");
    rightBtn_->setAccessibilityIdentifier("alert.right");
    setClipsToBounds(true);
}

MVInfoAlertView::~MVInfoAlertView() = default;

std::shared_ptr<MVInfoAlertView> MVInfoAlertView::infoAlertView() {
    auto alert = std::make_shared<MVInfoAlertView>();
    alert->addSubview(alert->titleLabel_);
    alert->addSubview(alert->ensureLabel_);
    alert->addSubview(alert->leftBtn_);
    alert->addSubview(alert->rightBtn_);
    // The alert owns the buttons, so their actions bind to it through weakBind rather than
    // capturing the shared pointer.
    alert->leftBtn_->addAction(kit::ControlEventTouchUpInside, kit::weakBind(&MVInfoAlertView::leftBtnClick, alert));
    alert->rightBtn_->addAction(kit::ControlEventTouchUpInside, kit::weakBind(&MVInfoAlertView::rightBtnClick, alert));
    // Lays the alert out once, so its frame exists before setInfoModel or show is called.
    alert->layoutIfNeeded();
    return alert;
}

void MVInfoAlertView::setLeftHandler(std::function<void()> handler) {
    // A null function clears the handler instead of wrapping it, so a press then only dismisses
    // the alert.
    if (!handler) return setLeftHandler(Handler{});
    setLeftHandler(Handler([h = std::move(handler)](MVInfoAlertView&) { h(); }));
}

void MVInfoAlertView::setRightHandler(std::function<void()> handler) {
    if (!handler) return setRightHandler(Handler{});
    setRightHandler(Handler([h = std::move(handler)](MVInfoAlertView&) { h(); }));
}

void MVInfoAlertView::setInfoModel(const MVInfoAlertViewModel& model) {
    infoModel_ = model;
    titleLabel_->setText(model.titleText);
    ensureLabel_->setText(model.ensureText);
    leftBtn_->setTitle(model.leftTitle);
    rightBtn_->setTitle(model.rightTitle);
    const kit::Color gray = Palette::alertPanel();
    const kit::Color red = Palette::accent();
    setBackgroundColor(gray);
    for (const auto& b : {leftBtn_, rightBtn_}) {
        b->setBackgroundColor(gray);
        b->setTitleColor(red);
        b->setBorderWidth(1);
        b->setBorderColor(red);
    }
}

void MVInfoAlertView::show() {
    // Enter triggers leftBtn_ when enterCancels_ is set, otherwise rightBtn_. The backdrop
    // callback dismisses only when takeAction succeeds, so a tap after a button press does
    // nothing.
    presenter_.present(
        *this, [this] {
            if (takeAction()) dismiss();
        },
        nullptr, enterCancels_ ? leftBtn_ : rightBtn_);
}

bool MVInfoAlertView::takeAction() {
    // acted_ is never reset, so each alert acts at most once in its lifetime.
    if (acted_) return false;
    acted_ = true;
    leftBtn_->setEnabled(false);
    rightBtn_->setEnabled(false);
    presenter_.disableBackdropTap();
    return true;
}

void MVInfoAlertView::runHandler(Handler& handler) {
    if (!takeAction()) return;
    // Keeps the alert alive while the handler runs, because the handler may drop the caller's last
    // reference to it.
    auto keep = shared_from_this();
    // Runs a copy of the handler, so the handler can safely be cleared or replaced during its own
    // call.
    if (Handler h = handler) h(*this);
    dismiss();
}

void MVInfoAlertView::leftBtnClick() { runHandler(leftHandler_); }

void MVInfoAlertView::rightBtnClick() { runHandler(rightHandler_); }

void MVInfoAlertView::dismiss() {
    // Returns when nothing is presented, which is the case before show() and after the alert is
    // gone.
    if (!presenter_.bgView()) return;
    // Locks the buttons even for a direct dismiss. The result is ignored because an earlier action
    // is fine here.
    takeAction();
    presenter_.dismiss([this] {
        // Handlers may hold the screen that showed the alert.
        leftHandler_ = nullptr;
        rightHandler_ = nullptr;
    });
}

void MVInfoAlertView::layoutSubviews() {
    titleLabel_->setFont(Fonts::alertTitle());
    ensureLabel_->setFont(Fonts::alertBody());
    leftBtn_->setTitleFont(Fonts::alertButton());
    rightBtn_->setTitleFont(Fonts::alertButton());
    setScaleFrame6(titleLabel_, {0, 57, 570, 36});
    setScaleFrame6(ensureLabel_, {0, 117, 570, 36});
    // Wrapped between the buttons' margins, so a question is read whole before either is pressed.
    double grow = 0;
    // Resets to one line on every pass, so the measure below is the single-line width and an
    // earlier wrap does not linger.
    ensureLabel_->setNumberOfLines(1);
    if (bodyWraps_ && ensureLabel_->sizeThatFits({0, 0}).width > width(*ensureLabel_)) {
        const kit::Rect wrapped = scaleFrame6({36, 117, 570 - 2 * 36, 36});
        ensureLabel_->setNumberOfLines(0);
        const double tall = ensureLabel_->sizeThatFits({wrapped.size.width, 0}).height;
        // grow is the height the wrapped body needs beyond one grid line. For example, if it needs
        // 40 points more, grow is 40.
        grow = std::max(0.0, tall - wrapped.size.height);
        ensureLabel_->setFrame({wrapped.origin, {wrapped.size.width, wrapped.size.height + grow}});
    }
    // The frame is reset on every pass before grow is applied, so repeated layouts do not add up.
    // With grow 40 the alert moves up 20 and gets 40 taller, which keeps it centered, and the
    // buttons move down 40.
    setScaleFrame6(*this, {90, 441, 570, 318});
    setFrame({{frame().origin.x, frame().origin.y - grow / 2}, {frame().size.width, frame().size.height + grow}});
    setScaleFrame6(leftBtn_, {36, 208, 230, 82});
    setScaleFrame6(rightBtn_, {303, 208, 230, 82});
    for (const auto& b : {leftBtn_, rightBtn_}) setY(*b, y(*b) + grow);
    const double radius = scaleWidth6(10);
    setCornerRadius(radius);
    leftBtn_->setCornerRadius(radius);
    rightBtn_->setCornerRadius(radius);
}
