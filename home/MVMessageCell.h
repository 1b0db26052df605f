#pragma once
#include <memory>

#include "home/MVMessageModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// A row of the message centre: the type's small icon, the title (grey for
// types 8 and 9), the sending time and the summary, on white once read and
// on grey while unread.
class MVMessageCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "messageCell";
    // The icon of a message whose type is missing or not one of 1 to 9: the
    // plain envelope, as the detail shows such a message.
    static constexpr const char* kPlainIcon = "msg_s_1";

    MVMessageCell();
    // A cell dequeued under "messageCell", or a new one.
    static std::shared_ptr<MVMessageCell> cellWithTableView(kit::TableView& tableView);
    // Row height: 131 units of the large grid's height.
    static double rowHeight();

    const MVMessageModel& messageModel() const { return messageModel_; }
    void setMessageModel(const MVMessageModel& model);

    const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }
    // The image name the icon shows ("msg_s_<type>", else kPlainIcon).
    const std::string& iconName() const { return iconName_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVMessageCell)

private:
    void awakeFromNib();

    MVMessageModel messageModel_;
    std::string iconName_;
    std::shared_ptr<kit::ImageView> iconView_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> timeLabel_;
    std::shared_ptr<kit::Label> contentLabel_;
    std::shared_ptr<kit::View> deviderLine_;
};
