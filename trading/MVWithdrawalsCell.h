/*
 * Declares the cancel-list row with its fixed texts, its order model and its subviews, which stay
 * reachable through read-only accessors. The delegate is held only weakly and is looked up at each
 * tap.
 */
#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "trading/MVCallBackPageModel.h"
#include "trading/MVWithdrawalsCellDelegate.h"

// One order that can be cancelled: the stock with buy or sell, the price, the
// shares, and the cancel button, or, for an order the service forces, a label
// saying it cannot be cancelled here.
class MVWithdrawalsCell : public kit::TableViewCell {
public:
    // Used both when the cell is made and when it is dequeued, so the two always agree.
    static constexpr const char* kReuseIdentifier = "withdrawalsCell";
    // Texts of the row's own.
    static constexpr const char* kBuyTitle = "委托买入";
    static constexpr const char* kSellTitle = "委托卖出";
    static constexpr const char* kPriceTitle = "委托价格";
    static constexpr const char* kCountTitle = "委托数量";
    static constexpr const char* kCancelTitle = "撤单";
    // The newline splits the text into the two lines the label allows.
    static constexpr const char* kCannotText = "强平单\n不可撤";

    MVWithdrawalsCell();
    static std::shared_ptr<MVWithdrawalsCell> cellWithTableView(kit::TableView& tableView);

    // The last order given by setCallBackPageModel; a default model until then.
    const MVCallBackPageModel& callBackPageModel() const { return callBackPageModel_; }
    void setCallBackPageModel(const MVCallBackPageModel& model);
    // Null once the delegate has gone; the cell never keeps it alive.
    std::shared_ptr<MVWithdrawalsCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVWithdrawalsCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // The cancel button's action.
    void withdrawalsBtnClick();

    // These return the very subviews shown, so changes through them show in the row.
    const std::shared_ptr<kit::Label>& stockNameLabel() const { return stockNameLabel_; }
    const std::shared_ptr<kit::Label>& stockNameTitle() const { return stockNameTitle_; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<kit::Label>& priceTitle() const { return priceTitle_; }
    const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<kit::Label>& countTitle() const { return countTitle_; }
    const std::shared_ptr<kit::Button>& withdrawalsBtn() const { return withdrawalsBtn_; }
    const std::shared_ptr<kit::Label>& cannotLabel() const { return cannotLabel_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVWithdrawalsCell)

private:
    MVCallBackPageModel callBackPageModel_;
    std::weak_ptr<MVWithdrawalsCellDelegate> delegate_;
    std::shared_ptr<kit::Label> stockNameLabel_;
    std::shared_ptr<kit::Label> stockNameTitle_;
    std::shared_ptr<kit::Label> priceLabel_;
    std::shared_ptr<kit::Label> priceTitle_;
    std::shared_ptr<kit::Label> countLabel_;
    std::shared_ptr<kit::Label> countTitle_;
    std::shared_ptr<kit::Button> withdrawalsBtn_;
    std::shared_ptr<kit::Label> cannotLabel_;
    std::shared_ptr<kit::View> deviderLine_;
};
