/*
 * Declares the help screen controller, which serves as both the data source and the delegate of
 * its own table.
 */
#pragma once
#include <memory>

#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/TableView.h"

// What to do when the bank holds another mobile number than the user's own.
class MVAboutPhoneController : public ZTBaseController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
public:
    MVAboutPhoneController();

    // This stays null until viewDidLoad creates the table.
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    // The rows are plain text, so none of them highlights when touched.
    bool shouldHighlightRowAtIndexPath(kit::TableView&, kit::IndexPath) override { return false; }

    KIT_CLASS_NAME(MVAboutPhoneController)

private:
    std::shared_ptr<kit::TableView> tableView_;
};
