#pragma once
#include <memory>
#include <string>

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kit {

// A screen whose view is a table of the style given at construction. The
// controller is the table's data source and delegate unless told otherwise;
// the defaults give one empty section.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain);
    ~TableViewController() override;

    TableViewStyle tableViewStyle() const { return style_; }
    // The view, loaded on first use.
    std::shared_ptr<TableView> tableView();
    // A later view swap keeps the table found here (null when the view is not a table).
    void setTableView(std::shared_ptr<TableView> table);

    // On every appearance the selected row is deselected (animated as the appearance is).
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool c) { clearsSelection_ = c; }

    // TableViewDataSource defaults
    int numberOfRowsInSection(TableView&, int) override { return 0; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override { return nullptr; }

    void loadView() override;
    std::string className() const override { return "TableViewController"; }

protected:
    void willBeginAppearance(bool appearing) override;

private:
    TableViewStyle style_;
    bool clearsSelection_ = true;
};

}  // namespace kit
