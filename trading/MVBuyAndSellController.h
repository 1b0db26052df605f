#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/InFlight.h"
#include "app/MVIconCell.h"
#include "app/MVInputCell.h"
#include "app/MVTextField.h"
#include "app/MVTradePwdAlertView.h"
#include "app/MVTradePwdAlertViewDelegate.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "trading/MVFryPageStocksModel.h"
#include "trading/MVHandicapModel.h"
#include "trading/MVHandicapView.h"
#include "trading/MVSelectStockController.h"
#include "trading/OrderTruth.h"

// Told after a sell went through, so the list it was chosen from reloads.
class MVBuyAndSellControllerDelegate {
public:
    virtual ~MVBuyAndSellControllerDelegate() = default;
    virtual void reloadHoldingData() = 0;
};

// Order entry: one buy or sell order of a stock, its price and its quantity
// in lots of 100, helped by the usable amount, the ten-level order book
// (asked again every 3 s while shown) and the quick-quantity buttons. When
// the checks pass it asks for the trade password if it must, sends the
// order, and offers the next step.
class MVBuyAndSellController : public ZTBaseController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public kit::TextFieldDelegate,
                               public MVSelectStockControllerDelegate,
                               public MVTradePwdAlertViewDelegate {
public:
    static constexpr double kBookInterval = 3.0;
    static constexpr double kCountDelay = 0.1;
    static constexpr double kPlaceDelay = 0.5;
    static constexpr const char* kNeedTradePwdKey = "needTradePwd";
    static constexpr long long kCodeNeedsPassword = 12000;
    static constexpr long long kCodeWrongPassword = 12002;
    // Today's orders read before an order leaves could not be read: it did not leave.
    static constexpr const char* kNotSentNotice = "委托未提交，请重试";

    MVBuyAndSellController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Set by the opener before the screen is shown.
    bool isBuyType() const { return isBuyType_; }
    void setIsBuyType(bool buying) { isBuyType_ = buying; }
    const MVFryPageStocksModel& fryPageStocksModel() const { return fryPageStocksModel_; }
    void setFryPageStocksModel(MVFryPageStocksModel stock);
    std::shared_ptr<MVBuyAndSellControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVBuyAndSellControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // MVSelectStockControllerDelegate
    void chooseStock(const MVStockInfoModel& stock) override;
    // MVTradePwdAlertViewDelegate
    void checkTradePwd(const std::string& pwd) override;
    // "HandicapPriceSelectNotification".
    void priceHandicapSelect(const kit::Notification& note);
    // The order button.
    void nextBtnClick();
    // A quick-quantity button: 0 a quarter, 1 a half, 2 all.
    void quickQuantity(int tag);
    // Opens the stock choice screen.
    void gotoStockSelect();

    bool canGotoStockSelect() const { return canGotoStockSelect_; }
    long long totalCount() const { return totalCount_; }
    const kit::Decimal& useableAmount() const { return useableAmount_; }
    const std::string& currentPrice() const { return currentPrice_; }
    bool isPolling() const { return bookPoll_.isPending(); }
    const std::vector<MVHandicapModel>& buyArr() const { return buyArr_; }
    const std::vector<MVHandicapModel>& sellArr() const { return sellArr_; }

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVTextField>& stockField() const { return stockField_; }
    const std::shared_ptr<MVTextField>& priceField() const { return priceField_; }
    const std::shared_ptr<MVTextField>& countField() const { return countField_; }
    const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return priceCell_->rightLabel(); }
    const std::shared_ptr<kit::View>& nextView() const { return nextView_; }
    const std::shared_ptr<MVHandicapView>& buyView() const { return buyView_; }
    const std::shared_ptr<MVHandicapView>& sellView() const { return sellView_; }
    const std::vector<std::shared_ptr<kit::Button>>& quickButtons() const { return quickButtons_; }
    const std::shared_ptr<kit::Button>& nextBtn() const { return nextBtn_; }
    std::shared_ptr<MVTradePwdAlertView> tradePwdAlertView() const { return tradePwdAlertView_.lock(); }

    // Table
    int numberOfSections(kit::TableView&) override { return 2; }
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    double heightForHeaderInSection(kit::TableView&, int) override { return 0.1; }
    double heightForFooterInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int section) override;
    // Fields
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;

    KIT_CLASS_NAME(MVBuyAndSellController)

private:
    void setupTableView();
    void setupCells();
    void setupFooters();
    void setupBook();
    // The stock row holds the field that opens the stock choice.
    bool choosesStock() const;
    void fieldDidChange(kit::TextField& field);
    // The buyable count and the line telling it, from the usable amount and the price.
    void updateBuyableCount();
    void getBuyPage();
    void buyPageLoaded(const kit::Json& reply);
    // Selling: the count line and the limit from the stock's available shares.
    void showSellableShares();
    // Selling: the stock's available shares read again from the holdings, and the list it came from.
    void reloadHoldings();
    void holdingLoaded(const kit::Json& reply);
    void startBookPoll();
    void stopBookPoll();
    void requestBook();
    void bookLoaded(const kit::Json& reply);
    void showTradePwdAlert();
    void placeOrder();
    // Sends the order, today's orders before it having been read.
    void sendOrder(const kit::Json& params, const OrderTruth::Order& order, const kit::Json& todaysBefore);
    // The order the fields now describe.
    OrderTruth::Order typedOrder() const;
    void orderAnswered(const kit::Json& reply);
    // An order went: the next one needs no password until the service asks again.
    void passwordTaken();
    // The order went: the form starts afresh (a sell's list reloads) and the next step is offered.
    void orderPlaced();
    // The usable amount (and a sell's available shares and list) asked again.
    void reloadAccount();
    void showPlacedAlert();

    bool isBuyType_ = true;
    MVFryPageStocksModel fryPageStocksModel_;
    std::weak_ptr<MVBuyAndSellControllerDelegate> delegate_;
    bool canGotoStockSelect_ = false;
    kit::Decimal useableAmount_;
    long long totalCount_ = 0;
    std::string currentPrice_;
    // Held from the prompt's hand-over until the order carrying it is sent.
    std::string tradePassword_;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<MVInputCell> stockCell_;
    std::shared_ptr<MVIconCell> givenStockCell_;
    std::shared_ptr<kit::Button> stockSelectBtn_;
    std::shared_ptr<MVInputCell> priceCell_;
    std::shared_ptr<MVInputCell> countCell_;
    std::shared_ptr<MVTextField> stockField_;
    std::shared_ptr<MVTextField> priceField_;
    std::shared_ptr<MVTextField> countField_;
    std::vector<std::shared_ptr<kit::Button>> quickButtons_;
    std::shared_ptr<kit::View> stockFooter_;
    std::shared_ptr<kit::View> formFooter_;
    std::shared_ptr<kit::Label> countLabel_;
    std::shared_ptr<kit::Button> nextBtn_;
    std::shared_ptr<kit::View> nextView_;
    std::shared_ptr<MVHandicapView> buyView_;
    std::shared_ptr<MVHandicapView> sellView_;
    std::vector<MVHandicapModel> buyArr_;
    std::vector<MVHandicapModel> sellArr_;
    std::weak_ptr<MVTradePwdAlertView> tradePwdAlertView_;

    kit::DelayedCall bookPoll_;
    kit::DelayedCall countUpdate_;
    kit::DelayedCall placing_;
    // The order, from reading today's orders before it until answered, or
    // until today's orders tell whether one that got no reply was placed.
    InFlight ordering_ = InFlight::ofItsOwn(OrderTruth::kOrderRoad);
    kit::Observation priceSelect_;
};
