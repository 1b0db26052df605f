/*
 * Declares the controller that takes the nickname. Its owner hands it a continuation through
 * setToSomeController before the save finishes. The parts built in viewDidLoad are read through
 * the accessors. It serves as delegate for its footer, its header and the nickname field.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/MVCheckCellFooterView.h"
#include "account/MVInputWithImgCell.h"
#include "account/MVRegisterFinishHeaderView.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

// The nickname that ends a registration. Success runs the continuation once,
// posts "refreshHome" and closes the gate's stack.
class MVRegisterFinishController : public ZTBaseController,
                                   public MVCheckCellFooterViewDelegate,
                                   public MVRegisterFinishHeaderViewDelegate,
                                   public kit::TextFieldDelegate {
public:
    // The most characters the nickname field accepts, passed to setMaxLength. The submit check
    // uses its own limit of 21.
    static constexpr int kNickLength = 10;

    MVRegisterFinishController();

    // Runs once, from nicknameSaved after a successful save. It is cleared as it runs, so after
    // that this returns an empty function.
    const std::function<void()>& toSomeController() const { return toSomeController_; }
    void setToSomeController(std::function<void()> block) { toSomeController_ = std::move(block); }

    void viewDidLoad() override;

    void clickNextStepBtn(MVCheckCellFooterView& view) override;
    void clickRemoveKeyBoardBtn(MVCheckCellFooterView& view) override;
    void removeKeyboard(MVRegisterFinishHeaderView& view) override;

    // Made when the view loads.
    const std::shared_ptr<kit::TableView>& registerFinishTableView() const { return registerFinishTableView_; }
    const std::shared_ptr<MVRegisterFinishHeaderView>& registerFinishHeaderView() const {
        return registerFinishHeaderView_;
    }
    const std::shared_ptr<MVCheckCellFooterView>& checkCellFooterView() const { return checkCellFooterView_; }
    const std::shared_ptr<MVInputWithImgCell>& inputWithImageCell() const { return inputWithImageCell_; }

    KIT_CLASS_NAME(MVRegisterFinishController)

private:
    // The success callback of the nickname save. finished_ guards it against running twice.
    void nicknameSaved();

    std::function<void()> toSomeController_;
    std::shared_ptr<kit::TableView> registerFinishTableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVRegisterFinishHeaderView> registerFinishHeaderView_;
    std::shared_ptr<MVCheckCellFooterView> checkCellFooterView_;
    std::shared_ptr<MVInputWithImgCell> inputWithImageCell_;
    // Set by the first successful save. From then on it blocks further taps and saves.
    bool finished_ = false;
};
