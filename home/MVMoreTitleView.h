/*
 * Declares the More screen's header cell, whose subviews are reached only through weak references
 * that its own constructor sets.
 */
#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

// The More screen's header: the application's icon, its name and a short
// description, over a hairline.
class MVMoreTitleView : public kit::TableViewCell {
public:
    static constexpr const char* kTitle = "Marvolt 操盘";
    static constexpr const char* kDescription = "一站式杠杆炒股：配资、交易、资金管理都在这里，随时随地掌握您的账户。";

    MVMoreTitleView();
    static std::shared_ptr<MVMoreTitleView> moreTitleView();

    // Each accessor locks its weak reference and yields null once nothing else holds that view.
    std::shared_ptr<kit::ImageView> iconView() const { return iconView_.lock(); }
    std::shared_ptr<kit::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<kit::Label> describeLabel() const { return describeLabel_.lock(); }
    std::shared_ptr<kit::View> deviderLine() const { return deviderLine_.lock(); }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVMoreTitleView)

private:
    // Weak, so these never keep a subview alive by themselves; they are set once in the
    // constructor and only read afterwards.
    std::weak_ptr<kit::ImageView> iconView_;
    std::weak_ptr<kit::Label> titleLabel_;
    std::weak_ptr<kit::Label> describeLabel_;
    std::weak_ptr<kit::View> deviderLine_;
};
