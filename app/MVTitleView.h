/*
 * Declares the title switch: two tagged buttons, their red dots, and the stored titles, colours
 * and dot flags that the setters push to them, plus a weak delegate that is told of each tap. The
 * getters return the stored values, not what the buttons currently show.
 */
#pragma once
#include <memory>
#include <string>

#include "app/MVTitleViewDelegate.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/View.h"

// The two-button title switch of the navigation bar. A tap selects the tapped
// button and tells the delegate, also when it was selected already.
class MVTitleView : public kit::View {
public:
    // These tag values are also what MVTitleViewDelegate::switchBtnDidClick receives.
    static constexpr int kLeftTag = 10000;
    static constexpr int kRightTag = 10001;
    // The frame is fixed, and each button takes half of kWidth.
    static constexpr double kWidth = 160;
    static constexpr double kHeight = 30;

    MVTitleView();
    static std::shared_ptr<MVTitleView> titleView();

    // Left selected, right not, clear background.
    void awakeFromNib();

    // These return null once the view's subviews no longer hold the button or dot.
    std::shared_ptr<kit::Button> leftBtn() const { return leftBtn_.lock(); }
    std::shared_ptr<kit::Button> rightBtn() const { return rightBtn_.lock(); }
    std::shared_ptr<kit::ImageView> leftMark() const { return leftMark_.lock(); }
    std::shared_ptr<kit::ImageView> rightMark() const { return rightMark_.lock(); }

    const std::string& leftTitle() const { return leftTitle_; }
    void setLeftTitle(const std::string& title);
    const std::string& rightTitle() const { return rightTitle_; }
    void setRightTitle(const std::string& title);
    // normalColor starts as Palette::hint() and selecteColor as white; both are set in the
    // constructor.
    kit::Color normalColor() const { return normalColor_; }
    void setNormalColor(kit::Color color);
    kit::Color selecteColor() const { return selecteColor_; }
    void setSelecteColor(kit::Color color);
    // Both flags start false, which matches the dots being hidden at construction.
    bool showLeftMark() const { return showLeftMark_; }
    void setShowLeftMark(bool show);
    bool showRightMark() const { return showRightMark_; }
    void setShowRightMark(bool show);

    std::shared_ptr<MVTitleViewDelegate> delegate() const { return delegate_.lock(); }
    // The delegate is held weakly, so the view never keeps it alive, and a delegate that is gone
    // is simply not told.
    void setDelegate(std::weak_ptr<MVTitleViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The method is public, so calling it with a button tagged kLeftTag or kRightTag switches the
    // selection just as a tap would.
    void switchBtnClick(kit::Button& button);

    KIT_CLASS_NAME(MVTitleView)

private:
    std::weak_ptr<kit::Button> leftBtn_, rightBtn_;
    std::weak_ptr<kit::ImageView> leftMark_, rightMark_;
    std::string leftTitle_, rightTitle_;
    kit::Color normalColor_;
    kit::Color selecteColor_;
    bool showLeftMark_ = false;
    bool showRightMark_ = false;
    std::weak_ptr<MVTitleViewDelegate> delegate_;
};
