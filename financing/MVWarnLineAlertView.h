#pragma once
#include <functional>
#include <memory>

#include "app/ModalPresenter.h"
#include "financing/MVWarnInfoModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

// The account's loss warning line and close-out line on a card over a dimmed
// backdrop covering the key window, with a way to the rules and a confirm
// button. Either button runs its handler (when set) and then closes the card;
// the buttons act once, and a tap on the backdrop does nothing. Made per
// showing: while shown the backdrop keeps it.
class MVWarnLineAlertView : public kit::View {
public:
    using WarnLineHandler = std::function<void(MVWarnLineAlertView&)>;
    using SeeDetailHandler = std::function<void()>;

    static constexpr double kFadeOutSeconds = ModalPresenter::kFadeOutSeconds;

    MVWarnLineAlertView();
    static std::shared_ptr<MVWarnLineAlertView> warnLineAlertView();

    const MVWarnInfoModel& warnInfoModel() const { return warnInfoModel_; }
    // An empty line leaves its label as it was.
    void setWarnInfoModel(const MVWarnInfoModel& model);
    void setWarnLineHandler(WarnLineHandler handler) { warnLineHandler_ = std::move(handler); }
    void setSeeDetailHandler(SeeDetailHandler handler) { seeDetailHandler_ = std::move(handler); }

    void show();
    void dismiss();
    void ensureBtnClick();
    void seeDetailBtnClick();
    void layoutSubviews() override;

    const std::shared_ptr<kit::Label>& leftTopLabel() const { return leftTopLabel_; }
    const std::shared_ptr<kit::Label>& leftBottomLabel() const { return leftBottomLabel_; }
    const std::shared_ptr<kit::Label>& rightTopLabel() const { return rightTopLabel_; }
    const std::shared_ptr<kit::Label>& rightBottomLabel() const { return rightBottomLabel_; }
    const std::shared_ptr<kit::Button>& seeDetailBtn() const { return seeDetailBtn_; }
    const std::shared_ptr<kit::Button>& ensureBtn() const { return ensureBtn_; }
    const std::shared_ptr<kit::ImageView>& questionIcon() const { return questionIcon_; }
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }
    // Both null before show() and after the card is gone.
    std::shared_ptr<kit::View> bgView() const { return presenter_.bgView(); }
    std::shared_ptr<kit::Window> window() const { return presenter_.window(); }

    KIT_CLASS_NAME(MVWarnLineAlertView)

private:
    void awakeFromNib();
    // True for the first press of either button.
    bool act();

    MVWarnInfoModel warnInfoModel_;
    WarnLineHandler warnLineHandler_;
    SeeDetailHandler seeDetailHandler_;
    std::shared_ptr<kit::Label> leftTopLabel_;
    std::shared_ptr<kit::Label> leftBottomLabel_;
    std::shared_ptr<kit::Label> rightTopLabel_;
    std::shared_ptr<kit::Label> rightBottomLabel_;
    std::shared_ptr<kit::Button> seeDetailBtn_;
    std::shared_ptr<kit::Button> ensureBtn_;
    std::shared_ptr<kit::ImageView> questionIcon_;
    std::shared_ptr<kit::View> deviderLine_;
    ModalPresenter presenter_;
    bool acted_ = false;
};
