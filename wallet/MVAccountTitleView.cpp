/*
 * Builds the my-account header view in code. accountTitleView creates it and calls awakeFromNib,
 * which makes the nickname and number labels, the arrow and a bottom line. layoutSubviews places
 * those subviews, and setUserModel fills in the texts.
 */
#include "wallet/MVAccountTitleView.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"

std::shared_ptr<MVAccountTitleView> MVAccountTitleView::accountTitleView() {
    auto view = std::make_shared<MVAccountTitleView>();
    // awakeFromNib must run before layoutSubviews or setUserModel is used, because the labels do
    // not exist until it does.
    view->awakeFromNib();
    return view;
}

void MVAccountTitleView::awakeFromNib() {
    setBackgroundColor(kit::Color::white());
    nickLabel_ = std::make_shared<kit::Label>();
    nickLabel_->setFont(Fonts::grid(32));
    nickLabel_->setTextColor(Palette::rowText());
    // This placeholder stays while no model with a nonempty nick has been set.
    nickLabel_->setText("未设置昵称");
    numberLabel_ = std::make_shared<kit::Label>();
    numberLabel_->setFont(Fonts::grid(26));
    numberLabel_->setTextColor(Palette::hint());
    accessoryView_ = std::make_shared<kit::ImageView>();
    accessoryView_->setImage(kit::Image::named("common_cell_accessory_gray"));
    accessoryView_->setContentMode(kit::ContentMode::ScaleAspectFit);
    bottomLine_ = std::make_shared<kit::View>();
    bottomLine_->setBackgroundColor(Palette::rowLine());
    for (const std::shared_ptr<kit::View>& v :
         {std::shared_ptr<kit::View>(nickLabel_), std::shared_ptr<kit::View>(numberLabel_),
          std::shared_ptr<kit::View>(accessoryView_), bottomLine_}) {
        addSubview(v);
    }
    setAccessibilityIdentifier("accountTitle");
}

void MVAccountTitleView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame(nickLabel_, {15, 15, 212, 21});
    setScaleFrame(numberLabel_, {15, 35, 212, 21});
    setScaleFrame6(accessoryView_, {703, 64, 20, 34});
    // The half-point line sits on the bottom edge across the screen width. Its frame is recomputed
    // on every layout so it follows height changes.
    bottomLine_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}

void MVAccountTitleView::setUserModel(const MVUserModel& user) {
    userModel_ = user;
    // Only nonempty values replace the labels' texts. A later model with an empty nick keeps the
    // earlier nickname on screen, while userModel_ still takes the new model.
    if (!Service::whetherAnEmptyString(user.nick)) nickLabel_->setText(user.nick);
    if (!Service::whetherAnEmptyString(user.cell)) numberLabel_->setText(user.cell);
}
