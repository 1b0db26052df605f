#pragma once
#include <functional>
#include <memory>

#include "app/MVInfoAlertViewModel.h"
#include "app/ModalPresenter.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

// The two-button modal alert: pops in over a dimmed backdrop on the key
// window; a button runs its handler (when set) and the alert fades away.
// A tap on the backdrop dismisses it without running a handler. Whatever
// acts first wins: later presses do nothing.
class MVInfoAlertView : public kit::View {
public:
    using Handler = std::function<void(MVInfoAlertView&)>;

    static constexpr double kFadeOutSeconds = ModalPresenter::kFadeOutSeconds;

    MVInfoAlertView();
    ~MVInfoAlertView() override;

    static std::shared_ptr<MVInfoAlertView> infoAlertView();

    const MVInfoAlertViewModel& infoModel() const { return infoModel_; }
    void setInfoModel(const MVInfoAlertViewModel& model);

    // Read when a button is pressed, so they may be set after show().
    void setLeftHandler(Handler handler) { leftHandler_ = std::move(handler); }
    void setRightHandler(Handler handler) { rightHandler_ = std::move(handler); }
    // For callers that do not need the alert.
    void setLeftHandler(std::function<void()> handler);
    void setRightHandler(std::function<void()> handler);

    // Enter presses 取消 instead of the confirming button: for a question whose
    // yes does something twice, only a click says yes.
    void setEnterCancels(bool cancels) { enterCancels_ = cancels; }
    // A body longer than its line wraps and the alert grows around it; otherwise
    // the alert keeps its frame and the body its one line.
    void setBodyWraps(bool wraps) {
        bodyWraps_ = wraps;
        setNeedsLayout();
    }

    void show();
    void dismiss();
    void leftBtnClick();
    void rightBtnClick();
    void layoutSubviews() override;

    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& ensureLabel() const { return ensureLabel_; }
    const std::shared_ptr<kit::Button>& leftBtn() const { return leftBtn_; }
    const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
    // Both null before show() and after the alert is gone.
    std::shared_ptr<kit::View> bgView() const { return presenter_.bgView(); }
    std::shared_ptr<kit::Window> window() const { return presenter_.window(); }

    KIT_CLASS_NAME(MVInfoAlertView)

private:
    // The first action disables the buttons and the backdrop tap.
    bool takeAction();
    void runHandler(Handler& handler);

    MVInfoAlertViewModel infoModel_;
    Handler leftHandler_;
    Handler rightHandler_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> ensureLabel_;
    std::shared_ptr<kit::Button> leftBtn_;
    std::shared_ptr<kit::Button> rightBtn_;
    ModalPresenter presenter_;
    bool acted_ = false;
    bool enterCancels_ = false;
    bool bodyWraps_ = false;
};
