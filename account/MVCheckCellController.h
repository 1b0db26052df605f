#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/MVCheckCellFooterView.h"
#include "account/MVCheckCellHeaderView.h"
#include "account/MVInputWithImgCell.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

// The login gate's first screen: the mobile number. Its start request sends
// the SMS code and the reply's bizCode opens SMS-code login (1002) or
// registration (1001). The opener presents it as the root of a new navigation
// stack and hands it the continuation, which the later screens run once the
// user is signed in; leaving by the back item never runs it.
class MVCheckCellController : public ZTBaseController,
                              public MVCheckCellHeaderViewDelegate,
                              public MVCheckCellFooterViewDelegate,
                              public kit::TextFieldDelegate {
public:
    static constexpr long long kBizCodeRegistered = 1002;
    static constexpr long long kBizCodeNew = 1001;

    MVCheckCellController();

    // What every opener does while nobody is signed in: the gate in a new
    // navigation stack, presented from `from`, with the continuation.
    static std::shared_ptr<MVCheckCellController> presentFrom(kit::ViewController& from,
                                                              std::function<void()> toSomeController);

    const std::function<void()>& toSomeController() const { return toSomeController_; }
    void setToSomeController(std::function<void()> block) { toSomeController_ = std::move(block); }

    // --- screen -----------------------------------------------------------------
    void viewDidLoad() override;
    void leftItemClick() override;

    // --- header, footer, field ----------------------------------------------------
    void clickRemoveKeyboardBtn(MVCheckCellHeaderView& view) override;
    void clickNextStepBtn(MVCheckCellFooterView& view) override;
    void clickRemoveKeyBoardBtn(MVCheckCellFooterView& view) override;
    void textFieldDidBeginEditing(kit::TextField& field) override;
    void textFieldDidEndEditing(kit::TextField& field) override;

    // Made when the view loads.
    const std::shared_ptr<kit::TableView>& checkCellTableView() const { return checkCellTableView_; }
    const std::shared_ptr<MVCheckCellHeaderView>& checkCellHeaderView() const { return checkCellHeaderView_; }
    const std::shared_ptr<MVCheckCellFooterView>& checkCellFooterView() const { return checkCellFooterView_; }
    const std::shared_ptr<MVInputWithImgCell>& inputWithImgCell() const { return inputWithImgCell_; }
    // True while a start request is on its way (a second tap is ignored).
    bool isChecking() const { return checking_; }

    KIT_CLASS_NAME(MVCheckCellController)

private:
    void textDidChange();
    void startFailed() { checking_ = false; }
    void routeStartReply(const kit::Json& reply, const std::string& cell);

    std::function<void()> toSomeController_;
    std::shared_ptr<kit::TableView> checkCellTableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVCheckCellHeaderView> checkCellHeaderView_;
    std::shared_ptr<MVCheckCellFooterView> checkCellFooterView_;
    std::shared_ptr<MVInputWithImgCell> inputWithImgCell_;
    kit::Observation textChange_;
    kit::DelayedCall restyle_;
    bool checking_ = false;
};
