#pragma once
#include <memory>

#include "account/MVUserModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The my-account table's header: who is signed in (nickname and the whole
// phone number) on white, with an arrow towards the personal data.
class MVAccountTitleView : public kit::View {
public:
    static std::shared_ptr<MVAccountTitleView> accountTitleView();

    const MVUserModel& userModel() const { return userModel_; }
    // Fills the labels; an empty nickname or number leaves its label as it was.
    void setUserModel(const MVUserModel& user);

    const std::shared_ptr<kit::Label>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<kit::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<kit::ImageView>& accessoryView() const { return accessoryView_; }

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVAccountTitleView)

private:
    void awakeFromNib();

    MVUserModel userModel_;
    std::shared_ptr<kit::Label> nickLabel_;
    std::shared_ptr<kit::Label> numberLabel_;
    std::shared_ptr<kit::ImageView> accessoryView_;
    std::shared_ptr<kit::View> bottomLine_;
};
