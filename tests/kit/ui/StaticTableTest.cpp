/*
 * Tests StaticTable, which attaches a fixed description of sections and rows to a TableView and
 * answers it from that description. The fixture builds two one-row sections, one with a fixed
 * height, header view and action, and one whose height comes from a closure reading `computed`,
 * and passes a scroll delegate. The tests check what the table reads, that computed heights are
 * asked again, which selections run actions, that scroll callbacks are forwarded, and that the
 * table does not keep the model alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/StaticTable.h"

namespace {

using kit::IndexPath;
using kit::StaticTable;

// Counts drag starts, so a test can see whether StaticTable passed the scroll callback on.
struct Dragging : kit::ScrollViewDelegate {
    int began = 0;
    void scrollViewWillBeginDragging(kit::ScrollView&) override { ++began; }
};

struct StaticTableTest : ::testing::Test {
    std::shared_ptr<kit::TableView> table = std::make_shared<kit::TableView>(kit::Rect(0, 0, 320, 480));
    std::shared_ptr<kit::TableViewCell> a = std::make_shared<kit::TableViewCell>();
    std::shared_ptr<kit::TableViewCell> b = std::make_shared<kit::TableViewCell>();
    std::shared_ptr<kit::View> header = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> footer = std::make_shared<kit::View>();
    // Read by the second row's Height closure each time it is evaluated, so changing it between
    // reloads changes that row's height.
    double computed = 30;
    std::vector<std::string> taps;
    std::shared_ptr<Dragging> dragging = std::make_shared<Dragging>();
    // The only owner of what attach returns; resetting it is how the last test checks the table's
    // hold on the model.
    std::shared_ptr<StaticTable> model;

    void SetUp() override {
        model = StaticTable::attach(
            *table,
            {{.rows = {{.cell = a, .height = 50, .onSelect = [this] { taps.push_back("a"); }}},
              .header = header,
              .headerHeight = 100,
              .footerHeight = 0.1},
             {.rows = {{.cell = b, .height = StaticTable::Height([this] { return computed; })}},
              .headerHeight = 0,
              .footer = footer,
              .footerHeight = 200}},
            dragging);
    }
};

TEST_F(StaticTableTest, TheTableReadsSectionsRowsAndViewsFromTheDescription) {
    table->layoutIfNeeded();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(0, 0)), a);
    // IndexPath takes the row first and the section second: (0, 1) is row 0 of section 1, the row
    // built with cell b.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(0, 1)), b);
    EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(0).height(), 100);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath(0, 0)).height(), 50);
    EXPECT_DOUBLE_EQ(table->rectForFooterInSection(1).height(), 200);
    EXPECT_EQ(table->headerViewForSection(0), header);
}

// The first reload gives the closure's 30; after `computed` becomes 80, the next reload gives 80,
// so the height is not kept from an earlier reload.
TEST_F(StaticTableTest, AComputedHeightIsAskedAgainOnReload) {
    table->reloadData();
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath(0, 1)).height(), 30);
    computed = 80;
    table->reloadData();
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath(0, 1)).height(), 80);
}

TEST_F(StaticTableTest, SelectionRunsTheRowsActionOnly) {
    model->didSelectRowAtIndexPath(*table, IndexPath(0, 0));
    model->didSelectRowAtIndexPath(*table, IndexPath(0, 1));
    // Row 0 of section 1 has no onSelect, and (5, 5) is outside the description; neither runs
    // anything nor fails, so only "a" is logged.
    model->didSelectRowAtIndexPath(*table, IndexPath(5, 5));
    EXPECT_EQ(taps, (std::vector<std::string>{"a"}));
}

TEST_F(StaticTableTest, ScrollCallbacksReachTheScrollDelegateWhileItLives) {
    model->scrollViewWillBeginDragging(*table);
    EXPECT_EQ(dragging->began, 1);
    dragging.reset();
    model->scrollViewWillBeginDragging(*table);  // nobody left to tell
}

TEST_F(StaticTableTest, TheTableHoldsTheDescriptionWeakly) {
    std::weak_ptr<StaticTable> watch = model;
    model.reset();
    EXPECT_TRUE(watch.expired());
    // Once the model is gone the table reports no data source.
    EXPECT_EQ(table->dataSource(), nullptr);
}

}  // namespace
