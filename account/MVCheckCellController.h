#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/MVCheckCellFooterView.h"
#include "account/MVCheckCellHeaderView.h"
#include "account/MVInputWithImgCell.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

// The login gate's first screen: the mobile number. Its start request sends
// the SMS code and the reply's bizCode opens SMS-code login (1002) or
// registration (1001). The opener presents it as the root of a new navigation
// stack and hands it the continuation, which the later screens run once the
// user is signed in; leaving by the back item never runs it.
class MVCheckCellController : public ZTBaseController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public MVCheckCellHeaderViewDelegate,
                              public MVCheckCellFooterViewDelegate,
                              public kit::TextFieldDelegate {
public:
    static constexpr long long kBizCodeRegistered = 1002;
    static constexpr long long kBizCodeNew = 1001;
    static constexpr int kPhoneLength = 11;

    MVCheckCellController();
    ~MVCheckCellController() override;

    // What every opener does while nobody is signed in: the gate in a new
    // navigation stack, presented from `from`, with the continuation.
    static std::shared_ptr<MVCheckCellController> presentFrom(kit::ViewController& from,
                                                              std::function<void()> toSomeController);

    const std::function<void()>& toSomeController() const { return toSomeController_; }
    void setToSomeController(std::function<void()> block) { toSomeController_ = std::move(block); }

    // --- screen -----------------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftItemClick() override;

    // --- table ------------------------------------------------------------------
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    double heightForFooterInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int section) override;

    // --- header, footer, field ----------------------------------------------------
    void clickRemoveKeyboardBtn(MVCheckCellHeaderView& view) override;
    void clickNextStepBtn(MVCheckCellFooterView& view) override;
    void clickRemoveKeyBoardBtn(MVCheckCellFooterView& view) override;
    void textFieldDidBeginEditing(kit::TextField& field) override;
    void textFieldDidEndEditing(kit::TextField& field) override;

    const std::shared_ptr<kit::TableView>& checkCellTableView() const { return checkCellTableView_; }
    const std::shared_ptr<MVCheckCellHeaderView>& checkCellHeaderView();
    const std::shared_ptr<MVCheckCellFooterView>& checkCellFooterView();
    const std::shared_ptr<MVInputWithImgCell>& inputWithImgCell();
    // True while a start request is on its way (a second tap is ignored).
    bool isChecking() const { return checking_; }

    std::string className() const override { return "MVCheckCellController"; }

    // --- shared by the sign-in screens ------------------------------------------------
    // Moves a screen's view by dy points in 0.25 s (up while its field is edited).
    static void moveView(kit::View& view, double dy);
    // The table every sign-in screen shows, filling its view.
    static std::shared_ptr<kit::TableView> makeTable(kit::ViewController& screen);

private:
    void textDidChange();
    void updateNextButton();
    void routeStartReply(const kit::Json& reply, const std::string& cell);

    std::function<void()> toSomeController_;
    std::shared_ptr<kit::TableView> checkCellTableView_;
    std::shared_ptr<MVCheckCellHeaderView> checkCellHeaderView_;
    std::shared_ptr<MVCheckCellFooterView> checkCellFooterView_;
    std::shared_ptr<MVInputWithImgCell> inputWithImgCell_;
    kit::Observation textChange_;
    bool checking_ = false;
};
