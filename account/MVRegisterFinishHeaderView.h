/*
 * Exposes the three subviews so that the owner can frame them. Holds its delegate only weakly, so
 * the header never keeps its controller alive.
 */
#pragma once
#include <memory>
#include <string>

#include "account/MVRegisterFinishHeaderViewDelegate.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The registration finish header: the success mark and its line, under a
// button that puts the keyboard away. The owner lays it out.
class MVRegisterFinishHeaderView : public kit::View {
public:
    // The image name is looked up with kit::Image::named in the constructor.
    static constexpr const char* kSuccessImage = "register_success";
    static constexpr const char* kSuccessText = "注册成功，给自己取一个昵称吧";

    MVRegisterFinishHeaderView();
    // Same as constructing the view with std::make_shared.
    static std::shared_ptr<MVRegisterFinishHeaderView> registerFinishHeaderView();

    // The keyboard-dismiss button's action.
    void clickRemoveKeyboardBtn();

    const std::shared_ptr<kit::Button>& removeKeybaordBtn() const { return removeKeybaordBtn_; }
    const std::shared_ptr<kit::ImageView>& successIndexImageView() const { return successIndexImageView_; }
    const std::shared_ptr<kit::Label>& successIndexLabel() const { return successIndexLabel_; }
    // Null once the delegate has been destroyed.
    std::shared_ptr<MVRegisterFinishHeaderViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVRegisterFinishHeaderViewDelegate> d) { delegate_ = std::move(d); }

    KIT_CLASS_NAME(MVRegisterFinishHeaderView)

private:
    std::shared_ptr<kit::Button> removeKeybaordBtn_;
    std::shared_ptr<kit::ImageView> successIndexImageView_;
    std::shared_ptr<kit::Label> successIndexLabel_;
    // Weak, because the delegate controller keeps this header in a shared member, and a strong
    // link back would form a cycle.
    std::weak_ptr<MVRegisterFinishHeaderViewDelegate> delegate_;
};
