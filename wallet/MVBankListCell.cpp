/*
 * Builds one bank-list row in its constructor: two full-height labels and a divider that starts
 * hidden. cellWithTableView reuses a dequeued cell when one is available. setBankInfoModel writes
 * the channel name and code into the labels. setShowSelected swaps the background and text
 * colours, and layoutSubviews places the labels in the 750 grid.
 */
#include "wallet/MVBankListCell.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVBankListCell::MVBankListCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    leftLabel_ = std::make_shared<kit::Label>();
    rightLabel_ = std::make_shared<kit::Label>();
    leftLabel_->setTextAlignment(kit::TextAlignment::Left);
    rightLabel_->setTextAlignment(kit::TextAlignment::Right);
    for (const auto& label : {leftLabel_, rightLabel_}) {
        label->setFont(Fonts::grid(30));
        contentView()->addSubview(label);
    }
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::listLine());
    deviderLine_->setHidden(true);
    contentView()->addSubview(deviderLine_);
    // This applies the unselected colours, since the labels get no text colour anywhere else.
    setShowSelected(false);
}

std::shared_ptr<MVBankListCell> MVBankListCell::cellWithTableView(kit::TableView& tableView) {
    // A dequeued cell keeps the model, selection and divider state of its last use until each is
    // set again.
    if (auto cell = tableView.dequeueReusableCell<MVBankListCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVBankListCell>();
}

void MVBankListCell::setBankInfoModel(const MVBankInfoModel& model) {
    bankInfoModel_ = model;
    leftLabel_->setText(model.channelName);
    rightLabel_->setText(model.channelCode);
}

void MVBankListCell::setShowSelected(bool selected) {
    showSelected_ = selected;
    const kit::Color text = selected ? kit::Color::white() : Palette::text();
    setBackgroundColor(selected ? Palette::accent() : Palette::tableGray());
    leftLabel_->setTextColor(text);
    rightLabel_->setTextColor(text);
}

void MVBankListCell::setShowDeviderLine(bool show) {
    showDeviderLine_ = show;
    deviderLine_->setHidden(!show);
}

void MVBankListCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double h = bounds().height();
    leftLabel_->setFrame({scaleWidth6(62), 0, scaleWidth6(283), h});
    // The labels are two 283-wide columns starting at 62 and 375 of 750, with a 30 gap between
    // them and text aligned away from each other.
    rightLabel_->setFrame({scaleWidth6(375), 0, scaleWidth6(283), h});
    deviderLine_->setFrame({0, h - 0.5, scaleScreenWidth(), 0.5});
}
