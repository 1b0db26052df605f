#pragma once
#include <functional>
#include <memory>

#include "app/MVEnsureAlertViewModel.h"
#include "app/ModalPresenter.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

// The one-button modal alert: pops in over a dimmed backdrop on the key
// window; only its button closes it, running the handler (when set) first.
// The button acts once.
class MVEnsureAlertView : public kit::View {
public:
    using Handler = std::function<void(MVEnsureAlertView&)>;

    static constexpr double kFadeOutSeconds = ModalPresenter::kFadeOutSeconds;

    MVEnsureAlertView();
    ~MVEnsureAlertView() override;

    static std::shared_ptr<MVEnsureAlertView> ensureAlertView();

    const MVEnsureAlertViewModel& ensureModel() const { return ensureModel_; }
    virtual void setEnsureModel(const MVEnsureAlertViewModel& model);

    // Read when the button is pressed, so it may be set after show().
    void setEnsureHandler(Handler handler) { ensureHandler_ = std::move(handler); }
    // For callers that do not need the alert.
    void setEnsureHandler(std::function<void()> handler);

    void show();
    void dismiss();
    void ensureBtnClick();
    void layoutSubviews() override;

    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<kit::Button>& ensureBtn() const { return ensureBtn_; }
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }
    // Both null before show() and after the alert is gone.
    std::shared_ptr<kit::View> bgView() const { return presenter_.bgView(); }
    std::shared_ptr<kit::Window> window() const { return presenter_.window(); }

    KIT_CLASS_NAME(MVEnsureAlertView)

protected:
    // Design frames on the 750 x 1334 grid; the divider's height is derived.
    struct Design {
        kit::Rect alert, title, body, button;
        double dividerY = 0, dividerWidth = 0;
    };
    virtual Design design() const;
    // Builds the subviews and the divider once, after construction.
    virtual void awakeFromNib();
    void applyEnsureModel(const MVEnsureAlertViewModel& model);

    template <class T>
    static std::shared_ptr<T> load() {
        auto alert = std::make_shared<T>();
        MVEnsureAlertView& base = *alert;
        base.awakeFromNib();
        base.layoutIfNeeded();
        return alert;
    }

private:
    MVEnsureAlertViewModel ensureModel_;
    Handler ensureHandler_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> contentLabel_;
    std::shared_ptr<kit::Button> ensureBtn_;
    std::shared_ptr<kit::View> deviderLine_;
    ModalPresenter presenter_;
    bool acted_ = false;
};
