#pragma once
#include <memory>
#include <string>

#include "home/MVMessageModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The body of a message in full: the type's large icon, the title, the
// sending time and the whole text with 10-point line spacing. Laid out on the
// large design grid; its height follows the text.
class MVMessageDetailView : public kit::View {
public:
    // Shown for a type outside 1 to 9.
    static constexpr const char* kDefaultIcon = "msg_b_1";

    MVMessageDetailView();
    static std::shared_ptr<MVMessageDetailView> messageDetailView();

    // Fills the labels and measures the text; a missing text counts as empty.
    void setMessageModel(const MVMessageModel& model);
    const MVMessageModel& messageModel() const { return messageModel_; }
    // The text's height in units of the large grid.
    double contentHeight() const { return contentHeight_; }
    // The icon's image name for a type ("" keeps the default).
    static std::string iconNameForType(long long type);
    const std::string& iconName() const { return iconName_; }

    const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVMessageDetailView)

private:
    void awakeFromNib();
    void settings();

    MVMessageModel messageModel_;
    double contentHeight_ = 0;
    std::string iconName_ = kDefaultIcon;
    std::shared_ptr<kit::ImageView> iconView_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> timeLabel_;
    std::shared_ptr<kit::Label> contentLabel_;
};
