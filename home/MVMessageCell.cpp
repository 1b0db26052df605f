/*
 * Draws one row of the message list. The constructor puts four subviews into the content view and
 * then styles them. setMessageModel fills them from a model and picks the background, the title
 * colour and the icon. layoutSubviews places them on the scaled grid and adds a thin divider along
 * the bottom.
 */
#include "home/MVMessageCell.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"

MVMessageCell::MVMessageCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    iconView_ = std::make_shared<kit::ImageView>();
    titleLabel_ = std::make_shared<kit::Label>();
    timeLabel_ = std::make_shared<kit::Label>();
    contentLabel_ = std::make_shared<kit::Label>();
    for (const std::shared_ptr<kit::View>& v :
         std::initializer_list<std::shared_ptr<kit::View>>{iconView_, titleLabel_, timeLabel_, contentLabel_})
        contentView()->addSubview(v);
    // Styling runs last because it sets fonts and colours on the subviews built above.
    awakeFromNib();
}

void MVMessageCell::awakeFromNib() {
    setBackgroundColor(kit::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::tableGray());
    // The divider goes on the cell itself, outside the content view whose background
    // setMessageModel switches between read and unread.
    addSubview(deviderLine_);
    titleLabel_->setFont(Fonts::grid(32));
    timeLabel_->setFont(Fonts::grid(26));
    timeLabel_->setTextColor(Palette::hint());
    timeLabel_->setTextAlignment(kit::TextAlignment::Right);
    contentLabel_->setFont(Fonts::grid(24));
    contentLabel_->setTextColor(Palette::hint());
}

std::shared_ptr<MVMessageCell> MVMessageCell::cellWithTableView(kit::TableView& tableView) {
    // A reused cell keeps its old texts and icon until setMessageModel is called on it.
    if (auto cell = tableView.dequeueReusableCell<MVMessageCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVMessageCell>();
}

double MVMessageCell::rowHeight() { return scaleHeight6(131); }

void MVMessageCell::setMessageModel(const MVMessageModel& model) {
    messageModel_ = model;
    contentView()->setBackgroundColor(kit::boolValue(model.read) ? kit::Color::white() : Palette::tableGray());
    const long long type = kit::integerValue(model.type);
    // The same number sets both the title colour and the icon. For example, type 8 gives a grey
    // title and "msg_s_8", while type 3 gives a normal title and "msg_s_3".
    titleLabel_->setTextColor(type == 8 || type == 9 ? Palette::hint() : Palette::text());
    titleLabel_->setText(model.title);
    // An empty send date leaves the time label blank instead of being formatted.
    timeLabel_->setText(Service::whetherAnEmptyString(model.sendDate) ? std::string()
                                                                       : Service::formatDateStamp(model.sendDate));
    contentLabel_->setText(model.summary);
    // The service's types are 1 to 9; a missing or unknown one gets the plain message icon.
    iconName_ = type >= 1 && type <= 9 ? "msg_s_" + std::to_string(type) : std::string(kPlainIcon);
    iconView_->setImage(kit::Image::named(iconName_));
}

void MVMessageCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame6(iconView_, {25, 40, 50, 50});
    setScaleFrame6(titleLabel_, {92, 33, 353, 31});
    setScaleFrame6(timeLabel_, {445, 33, 277, 31});
    setScaleFrame6(contentLabel_, {92, 79, 636, 31});
    // The divider is 0.5 high at the cell's bottom edge and spans the scaled screen width, not the
    // cell's own width.
    deviderLine_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
