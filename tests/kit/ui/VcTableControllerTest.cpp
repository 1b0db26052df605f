// The table screen: its view is its table, fed by the controller itself.
#include "kit/ui/Label.h"
#include "kit/ui/TableViewController.h"
#include "VcProbe.h"

namespace {

// Serves 30 rows in every section and records each tapped row in selected.
class Numbers : public kit::TableViewController {
public:
    Numbers() : kit::TableViewController(kit::TableViewStyle::Grouped) {}
    int numberOfRowsInSection(kit::TableView&, int) override { return 30; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& t, kit::IndexPath ip) override {
        // Cells are reused under identifier "n" and are created only when the table has none to
        // hand back; each cell shows its row number.
        auto cell = t.dequeueReusableCellWithIdentifier("n");
        if (!cell) cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "n");
        cell->textLabel()->setText(std::to_string(ip.row));
        return cell;
    }
    void didSelectRowAtIndexPath(kit::TableView&, kit::IndexPath ip) override { selected.push_back(ip.row); }
    std::vector<int> selected;
};

using TableControllerTest = vctest::ControllerTest;

TEST_F(TableControllerTest, TheViewIsATableFedByTheController) {
    auto vc = std::make_shared<Numbers>();
    auto nav = kit::ViewController::make<kit::NavigationController>(vc);
    // With an opaque bar, the table starts below the bar.
    nav->navigationBar()->setTranslucent(false);
    show(nav);
    auto table = vc->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table, vc->viewIfLoaded());
    EXPECT_EQ(table->style(), kit::TableViewStyle::Grouped);
    EXPECT_EQ(table->dataSource(), vc);
    // The opaque bar puts the table 64 points down, and it is 667 - 64 = 603 tall on the 375x667
    // screen.
    EXPECT_EQ(table->frame(), kit::Rect(0, 64, 375, 603));
    // Layout is forced so that visible cells exist before they are checked.
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfRowsInSection(0), 30);
    EXPECT_FALSE(table->visibleCells().empty());
    table->tapRowAtIndexPath(kit::IndexPath::forRow(3, 0));
    EXPECT_EQ(vc->selected, std::vector<int>{3});
    // Coming back to the screen clears the selection.
    EXPECT_TRUE(table->indexPathForSelectedRow().has_value());
    // An unanimated push and pop takes the table off screen and back, and that return is what
    // clears the selection.
    nav->pushViewController(probe("B"), false);
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(TableControllerTest, ReleasedWithItsScreen) {
    std::weak_ptr<kit::TableViewController> weak;
    {
        // A plain TableViewController serves no rows.
        auto vc = std::make_shared<kit::TableViewController>();
        weak = vc;
        show(vc);
        EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), 0);
    }
    // vc's local pointer ended at the brace; replacing the root drops the window's hold, so
    // nothing keeps the controller.
    window->setRootViewController(probe("R"));
    EXPECT_TRUE(weak.expired());
}

}  // namespace
