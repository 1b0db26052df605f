#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

// The side menu's left panel: three rows that switch the shell's content
// between the home screen, my account and the super-partner commissions.
class MVLeftMenuController : public kit::ViewController {
public:
    struct Row {
        const char* top;
        const char* bottom;
        const char* icon;
        bool needsLogin;
    };
    static constexpr int kRowCount = 3;
    static const Row& row(int index);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupTableView();

    // A tap on a row: its screen, or the login gate first.
    void didSelectRow(int row);

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

    KIT_CLASS_NAME(MVLeftMenuController)

private:
    // The screen a row switches to; null while that screen is not built.
    static std::shared_ptr<kit::ViewController> targetForRow(int row);
    // Puts a new navigation stack rooted at `target` in the shell and hides the menu.
    void switchContent(std::shared_ptr<kit::ViewController> target);
    // Rows that need a user, while nobody is signed in: the login gate.
    void presentLoginGate(int row);

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::StaticTable> rows_;
};
