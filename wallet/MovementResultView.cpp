/*
 * Lays out the picture, title, amount and card lines that the result views share. The constructor
 * makes every subview with its fixed texts and fonts. layoutSubviews places them on the scaled
 * grid, and only the title's y differs between subclasses. showOutcome swaps the picture and the
 * title colour, and showMoney fills in the amount and card texts.
 */
#include "wallet/MovementResultView.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "wallet/WalletCells.h"

MovementResultView::MovementResultView(const char* successImage, const char* title, const char* amountTitle,
                                       double titleY)
    : successImage_(successImage), titleY_(titleY) {
    titleView_ = std::make_shared<kit::ImageView>(kit::Image::named(successImage));
    using WalletCells::label;
    titleLabel_ = label(title, Palette::actionBlue(), kit::TextAlignment::Center, 16);
    amountTitleLabel_ = label(amountTitle, Palette::text(), kit::TextAlignment::Left, 13);
    amountLabel_ = label("", Palette::text(), kit::TextAlignment::Right, 13);
    cardTitleLabel_ = label("银行卡：", Palette::text(), kit::TextAlignment::Left, 13);
    cardLabel_ = label("", Palette::text(), kit::TextAlignment::Right, 13);
    // The hairline's frame is set only here; layoutSubviews never moves it. It stays at y 165,
    // above the amount row at 178 and the card row at 204.
    line_ = std::make_shared<kit::View>(scaleFrame({47, 165, 226, 0.5}));
    line_->setBackgroundColor(Palette::resultLine());
    for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{
             titleView_, titleLabel_, amountTitleLabel_, amountLabel_, cardTitleLabel_, cardLabel_, line_})
        addSubview(v);
}

void MovementResultView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame(titleView_, {127, 34, 66, 66});
    // titleY_ lets each subclass place its title; the withdrawal view passes 115.
    setScaleFrame(titleLabel_, {0, titleY_, 320, 18});
    setScaleFrame(amountTitleLabel_, {47, 178, 113, 15});
    setScaleFrame(amountLabel_, {160, 178, 113, 15});
    setScaleFrame(cardTitleLabel_, {47, 204, 53, 15});
    setScaleFrame(cardLabel_, {100, 204, 173, 15});
}

void MovementResultView::showOutcome(FundStatus::Outcome outcome) {
    switch (outcome) {
        case FundStatus::Outcome::succeeded:
            titleView_->setImage(kit::Image::named(successImage_));
            titleLabel_->setTextColor(Palette::actionBlue());
            return;
        case FundStatus::Outcome::failed:
            titleView_->setImage(kit::Image::named(kFailedImage));
            titleLabel_->setTextColor(Palette::accent());
            return;
        case FundStatus::Outcome::pending:
            titleView_->setImage(kit::Image::named(kPendingImage));
            titleLabel_->setTextColor(Palette::movementPending());
            return;
    }
}

void MovementResultView::showMoney(const std::string& money, const std::string& bankName, const std::string& tail) {
    setAmountWithYuan(*amountLabel_, money);
    // A tail of 1234 gives "<bank> 尾号1234", with a single space after the bank name.
    cardLabel_->setText(bankName + " 尾号" + tail);
}
