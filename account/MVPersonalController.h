#pragma once
#include <array>
#include <memory>
#include <string>

#include "account/MVModifyNicknameController.h"
#include "account/MVUserModel.h"
#include "app/MVIconCell.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"

// The personal data: the bound phone, the legal name, the trade password and
// the nickname, read from the saved user each time the screen is shown. It
// opens the real-name account, the trade-password reset and the nickname editor.
class MVPersonalController : public ZTBaseController, public MVModifyNicknameControllerDelegate {
public:
    enum Row { phoneRow = 0, realNameRow = 1, passwordRow = 2, nicknameRow = 3 };

    MVPersonalController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The nickname editor's report after a save.
    void modifyNickname(const std::string& nickname) override;

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVIconCell>& cell(Row row) const { return cells_[row]; }
    const MVUserModel& userModel() const { return userModel_; }
    const std::string& nickname() const { return nickname_; }

    KIT_CLASS_NAME(MVPersonalController)

private:
    void setupTableView();
    void fillRows();
    void realNameTapped();
    void passwordTapped();
    void nicknameTapped();

    std::shared_ptr<kit::TableView> tableView_;
    std::array<std::shared_ptr<MVIconCell>, 4> cells_;
    std::shared_ptr<kit::StaticTable> table_;
    MVUserModel userModel_;
    std::string nickname_;
};
