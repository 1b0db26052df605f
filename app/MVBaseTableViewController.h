#pragma once
#include "app/ScreenBase.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewController.h"

// The base of the account and wallet table screens: the bar, its buttons and
// swipe-back of ScreenBase on a "F3F3F3" table without separators, with a
// 64-point bottom inset so the last row clears the bottom. Leaving ends
// editing at once and takes the indicator away when the screen is gone.
class MVBaseTableViewController : public ScreenBase<kit::TableViewController> {
public:
    explicit MVBaseTableViewController(kit::TableViewStyle style = kit::TableViewStyle::Plain);
    ~MVBaseTableViewController() override;

    void viewDidLoad() override;
    virtual void setupTableView();

    void changeGrayBgColor();  // Palette::tableGray()
    void changeBlueBgColor();  // Palette::screenBlue()

    KIT_CLASS_NAME(MVBaseTableViewController)
};
