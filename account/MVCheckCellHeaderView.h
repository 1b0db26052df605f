#pragma once
#include <memory>
#include <string>

#include "account/MVCheckCellHeaderViewDelegate.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The header of the phone check and the SMS-code screens: the logo, the
// slogan, the line naming where the code went (hidden on the phone check),
// and a button over the whole header that puts the keyboard away.
class MVCheckCellHeaderView : public kit::View {
public:
    static constexpr const char* kSlogan = "股票配资 · 实盘交易";
    static constexpr const char* kLogo = "login_logo";

    MVCheckCellHeaderView();
    static std::shared_ptr<MVCheckCellHeaderView> checkCellHeaderView();

    // The keyboard-dismiss button's action.
    void registerKeyboard();

    const std::shared_ptr<kit::Button>& removeKeyboardBtn() const { return removeKeyboardBtn_; }
    const std::shared_ptr<kit::ImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<kit::Label>& sloganLabel() const { return sloganLabel_; }
    const std::shared_ptr<kit::Label>& cellNumberLabel() const { return cellNumberLabel_; }
    std::shared_ptr<MVCheckCellHeaderViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVCheckCellHeaderViewDelegate> d) { delegate_ = std::move(d); }

    // The attributed text of the line naming the masked number the code went to.
    static kit::AttributedString sentCodeText(const std::string& cell);

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVCheckCellHeaderView)

private:
    std::shared_ptr<kit::Button> removeKeyboardBtn_;
    std::shared_ptr<kit::ImageView> iconImageView_;
    std::shared_ptr<kit::Label> sloganLabel_;
    std::shared_ptr<kit::Label> cellNumberLabel_;
    std::weak_ptr<MVCheckCellHeaderViewDelegate> delegate_;
};
