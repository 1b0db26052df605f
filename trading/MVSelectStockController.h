#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/MVTextField.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "trading/AFFNumericKeyboard.h"
#include "trading/MVStockInfoModel.h"

// Receives the stock chosen on the stock choice screen.
class MVSelectStockControllerDelegate {
public:
    virtual ~MVSelectStockControllerDelegate() = default;
    virtual void chooseStock(const MVStockInfoModel& stock) = 0;
};

// "选择股票": one search field on the stock keypad over a list that shows
// the search history while the field is empty and, once it holds text,
// every stock of the local list whose code, name or pinyin contains it.
class MVSelectStockController : public ZTBaseController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public AFFNumericKeyboardDelegate {
public:
    static constexpr const char* kHistoryKey = "historyRecordArr";
    // The field keeps at most this many characters; an input method composes
    // as long a spelling as it needs, cut to this when it is committed.
    static constexpr std::size_t kCodeLength = 6;

    MVSelectStockController();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    std::shared_ptr<MVSelectStockControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVSelectStockControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // AFFNumericKeyboardDelegate
    void numberKeyboardInput(long number) override;
    void numberKeyboardBackspace() override;
    void changeKeyboardType() override;
    // The field's editing-changed event (the system keyboard).
    void textFieldDidChange();
    void clearResearseRecord();
    void getStockInfoRequest();

    // The stored history, oldest first.
    static std::vector<MVStockInfoModel> history();

    const std::vector<MVStockInfoModel>& stockArr() const { return stockArr_; }
    const std::shared_ptr<MVTextField>& stockField() const { return stockField_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<kit::View>& historyHeaderView() const { return historyHeaderView_; }
    const std::shared_ptr<AFFNumericKeyboard>& keyboard() const { return keyboard_; }

    // Table
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVSelectStockController)

private:
    void setupSearchHeader();
    void setupHistoryHeader();
    // Shows the results of `text`, or the history when it is empty.
    void refreshList(const std::string& text);
    void placeList(bool belowHistoryHeader);
    static void remember(const MVStockInfoModel& stock);

    std::weak_ptr<MVSelectStockControllerDelegate> delegate_;
    std::vector<MVStockInfoModel> stockArr_;
    std::shared_ptr<MVTextField> stockField_;
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::View> searchHeaderView_;
    std::shared_ptr<kit::View> historyHeaderView_;
    std::shared_ptr<kit::Button> clearBtn_;
    std::shared_ptr<AFFNumericKeyboard> keyboard_;
    bool focused_ = false;
};
