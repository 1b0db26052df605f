/*
 * Tests TableView against Source, a combined data source and delegate that counts the cells it
 * creates and logs every highlight and selection callback, and CountingCell, which counts reuse
 * preparations and logs its own highlight changes into the same log. Scrolling, reloading and
 * touches are driven through the table, a Window and TouchDispatcher, and each test checks cell
 * reuse, geometry, callback order or scroll offsets from the log and counts. A RunLoop on a
 * ManualClock moves animated scrolls forward only when a test calls loop.advance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Control.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace {

using kit::IndexPath;
using kit::Point;
using kit::Rect;
using kit::TableView;
using kit::TableViewCell;

// Its highlight entries land in Source's log between the delegate's entries, so tests see the
// exact order of cell and delegate events.
struct CountingCell : TableViewCell {
    using TableViewCell::TableViewCell;
    int prepared = 0;
    // Set on every cell Source returns; highlight changes on a cell that never passed through
    // cellForRowAtIndexPath log nothing.
    std::vector<std::string>* log = nullptr;
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++prepared;
    }
    void setHighlighted(bool h, bool animated) override {
        TableViewCell::setHighlighted(h, animated);
        if (log) log->push_back(h ? "cell highlighted" : "cell unhighlighted");
    }
};

// Rows per section, heights, and a log of what the table asked and told.
struct Source : kit::TableViewDataSource, kit::TableViewDelegate {
    // One entry per section giving its row count; by default one section of 20 rows.
    std::vector<int> rows{20};
    double height = 44;
    // A section missing from headers or footers falls back to TableViewDelegate's own answer,
    // which is how the geometry cases' -1 "not answered" reaches the style default.
    std::map<int, double> headers;  // section -> height
    std::map<int, double> footers;
    std::vector<std::string> titles;
    std::vector<std::string> log;
    // Counts cells built because the reuse pool had none; tests compare it with the number on
    // screen to show that cells were reused.
    int created = 0;
    // When true, shouldHighlight returns false, but the question is still logged.
    bool refuseHighlight = false;

    int numberOfSections(TableView&) override { return static_cast<int>(rows.size()); }
    // The section is not range checked, so the table must only ask for sections below
    // numberOfSections.
    int numberOfRowsInSection(TableView&, int s) override { return rows[static_cast<std::size_t>(s)]; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tv, IndexPath ip) override {
        // Asks the pool for identifier "row", the same identifier new cells are built with, so
        // cells that left the screen come back here.
        auto cell = tv.dequeueReusableCell<CountingCell>("row");
        if (!cell) {
            cell = std::make_shared<CountingCell>(kit::TableViewCellStyle::Value1, "row");
            ++created;
        }
        cell->log = &log;
        // The label reads section then row: IndexPath(9999, 0) shows "row 0.9999".
        cell->textLabel()->setText("row " + std::to_string(ip.section) + "." + std::to_string(ip.row));
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, IndexPath) override { return height; }
    double heightForHeaderInSection(TableView& tv, int s) override {
        auto it = headers.find(s);
        return it == headers.end() ? TableViewDelegate::heightForHeaderInSection(tv, s) : it->second;
    }
    double heightForFooterInSection(TableView& tv, int s) override {
        auto it = footers.find(s);
        return it == footers.end() ? TableViewDelegate::heightForFooterInSection(tv, s) : it->second;
    }
    std::vector<std::string> sectionIndexTitles(TableView&) override { return titles; }
    bool shouldHighlightRowAtIndexPath(TableView&, IndexPath ip) override {
        log.push_back("shouldHighlight " + ip.toString());
        return !refuseHighlight;
    }
    void didHighlightRowAtIndexPath(TableView&, IndexPath ip) override { log.push_back("didHighlight " + ip.toString()); }
    void didUnhighlightRowAtIndexPath(TableView&, IndexPath ip) override {
        log.push_back("didUnhighlight " + ip.toString());
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath ip) override { log.push_back("didSelect " + ip.toString()); }
    void didDeselectRowAtIndexPath(TableView&, IndexPath ip) override { log.push_back("didDeselect " + ip.toString()); }
};

// Counts only direct subviews that are TableViewCells, so header views and other subviews are left
// out of the cell count.
int cellSubviews(const TableView& tv) {
    return static_cast<int>(std::count_if(tv.subviews().begin(), tv.subviews().end(), [](const auto& v) {
        return dynamic_cast<TableViewCell*>(v.get()) != nullptr;
    }));
}

class TableViewTest : public ::testing::Test {
protected:
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 440));
    std::shared_ptr<Source> src = std::make_shared<Source>();
    // Source serves as both data source and delegate; layoutIfNeeded places the first cells so
    // tests start with visible rows.
    void load() {
        table->setDataSource(src);
        table->setDelegate(src);
        table->layoutIfNeeded();
    }
};

TEST_F(TableViewTest, TenThousandRowsScrolledEndToEndKeepOnlyTheVisibleCells) {
    src->rows = {10000};
    load();
    // At offset 0 exactly 440 / 44 = 10 rows fill the table.
    const int onScreen = 440 / 44;
    EXPECT_EQ(cellSubviews(*table), onScreen);
    int most = 0;
    const double end = table->contentSize().height - 440;
    // 10000 rows of 44 points give 440000, and the end offset is 440000 - 440 = 439560.
    EXPECT_EQ(table->contentSize().height, 440000);
    // Steps of 37 are not a multiple of 44, so most offsets show part of a row at both edges, for
    // example 37 shows the tail of row 0 through the head of row 10.
    for (double y = 0; y <= end; y += 37) {
        table->setContentOffset({0, y});
        most = std::max(most, cellSubviews(*table));
        ASSERT_EQ(static_cast<int>(table->visibleCells().size()), cellSubviews(*table));
    }
    table->setContentOffset({0, end});
    // A partly shown row at each edge makes 11 cells at most, however many rows there are.
    EXPECT_LE(most, onScreen + 1);
    // Creation is bounded by the peak on screen plus one, independent of the 10000 rows.
    EXPECT_LE(src->created, onScreen + 2);
    auto last = table->cellForRowAtIndexPath(IndexPath(9999, 0));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->visibleText(), "row 0.9999");
    // Row 9999 starts at 9999 * 44 = 439956 and spans the table's width.
    EXPECT_EQ(last->frame(), Rect(0, 9999 * 44, 320, 44));
}

TEST_F(TableViewTest, AReusedCellIsPreparedAndRefilled) {
    load();
    auto first = std::dynamic_pointer_cast<CountingCell>(table->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_TRUE(first);
    // Offset 440 shows exactly rows 10 to 19, so the ten cells leaving are dequeued for the ten
    // arriving: none are created and the pool ends empty.
    table->setContentOffset({0, 44 * 10});  // the first ten rows leave, the next ten arrive
    EXPECT_EQ(first->prepared, 1);
    EXPECT_EQ(first->superview().get(), table.get());
    EXPECT_EQ(first->visibleText().substr(0, 6), "row 0.");
    EXPECT_NE(first->visibleText(), "row 0.0");
    EXPECT_EQ(src->created, 10);
    EXPECT_EQ(table->reusableCellCount(), 0u);
}

// Row 85 is selected while scrolled to 3520; after the rows shrink to 5, the content is 220 high,
// shorter than the table, so the offset returns to 0 and the selection of the vanished row is
// dropped.
TEST_F(TableViewTest, ReloadAfterTheRowsShrinkKeepsOnlyRowsThatExist) {
    src->rows = {100};
    load();
    table->setContentOffset({0, 44 * 80});
    table->selectRowAtIndexPath(IndexPath(85, 0), false, kit::TableViewScrollPosition::None);
    src->rows = {5};
    table->reloadData();
    EXPECT_EQ(table->contentSize().height, 5 * 44);
    EXPECT_EQ(table->contentOffset(), (Point{0, 0}));
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_EQ(visible.size(), 5u);
    EXPECT_EQ(visible.back(), IndexPath(4, 0));
    EXPECT_EQ(cellSubviews(*table), 5);
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath(85, 0)));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    for (auto& c : table->visibleCells()) EXPECT_FALSE(c->isSelected());
    // A section with no rows leaves no cells behind at all.
    src->rows = {0};
    table->reloadData();
    EXPECT_EQ(cellSubviews(*table), 0);
    EXPECT_TRUE(table->visibleCells().empty());
}

struct GeometryCase {
    kit::TableViewStyle style;
    // -1 leaves the section out of Source's map, so the delegate's default height is used.
    double header0;  // -1: not answered
    double footer0;
    double expectHeader0;
    double expectFooter0;
};

class TableGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(TableGeometryTest, RowsHeadersAndFootersStackInOrder) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    const auto c = GetParam();
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 480), c.style);
    auto src = std::make_shared<Source>();
    src->rows = {2, 3};
    src->height = 50;
    if (c.header0 >= 0) src->headers[0] = c.header0;
    if (c.footer0 >= 0) src->footers[0] = c.footer0;
    src->headers[1] = 30;
    src->footers[1] = 10;
    auto header = std::make_shared<kit::View>(Rect(0, 0, 100, 80));
    table->setTableHeaderView(header);
    table->setDataSource(src);
    table->setDelegate(src);
    table->layoutIfNeeded();

    // s0 = 80 is the table header's height; the header view is widened to the table's 320 but
    // keeps its height.
    const double s0 = 80;
    EXPECT_EQ(table->rectForHeaderInSection(0), Rect(0, s0, 320, c.expectHeader0));
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(1, 0)), Rect(0, s0 + c.expectHeader0 + 50, 320, 50));
    // Section 0 is its header, two rows of 50 and its footer; for Plain 25/5, s1 = 80 + 25 + 100 +
    // 5 = 210.
    const double s1 = s0 + c.expectHeader0 + 100 + c.expectFooter0;
    EXPECT_EQ(table->rectForFooterInSection(0), Rect(0, s1 - c.expectFooter0, 320, c.expectFooter0));
    // Section 1 is header 30, three rows of 50 and footer 10, so 190, which is also what the
    // content height adds after s1.
    EXPECT_EQ(table->rectForSection(1), Rect(0, s1, 320, 30 + 150 + 10));
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(2, 1)), Rect(0, s1 + 30 + 100, 320, 50));
    EXPECT_EQ(table->contentSize().height, s1 + 190);
    EXPECT_EQ(header->frame(), Rect(0, 0, 320, 80));
    // Section 1's rows start at s1 + 30, s1 + 80 and s1 + 130, so s1 + 131 is one point into row
    // 2.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, s1 + 30 + 101}), IndexPath(2, 1));
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, s1 + 5}));  // on a header
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 40}));      // on the table header
    // A row past the section's end gives an empty Rect rather than a guessed position.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(7, 1)), Rect());
}

// Plain keeps what is answered and uses 0 when nothing is; Grouped uses 18 both when unanswered
// and when answered 0, so 0.1 is the way to get a near-zero header there.
INSTANTIATE_TEST_SUITE_P(
    Styles, TableGeometryTest,
    ::testing::Values(GeometryCase{kit::TableViewStyle::Plain, -1, -1, 0, 0},      // no titles: nothing
                      GeometryCase{kit::TableViewStyle::Plain, 0, 0, 0, 0},
                      GeometryCase{kit::TableViewStyle::Plain, 25, 5, 25, 5},
                      GeometryCase{kit::TableViewStyle::Grouped, -1, -1, 18, 18},  // the style's defaults
                      GeometryCase{kit::TableViewStyle::Grouped, 0, 0, 18, 18},    // 0 means default there
                      GeometryCase{kit::TableViewStyle::Grouped, 0.1, 0.1, 0.1, 0.1},
                      GeometryCase{kit::TableViewStyle::Grouped, 40, 12, 40, 12}));

// y = 98 lies in row 2 (88 to 132). Touch down asks, highlights the cell and then notifies; only
// release unhighlights and selects.
TEST_F(TableViewTest, TappingARowHighlightsThenSelectsOnRelease) {
    auto window = std::make_shared<kit::Window>(Rect(0, 0, 320, 480));
    window->setHidden(false);
    window->addSubview(table);
    load();
    kit::TouchDispatcher d(*window);
    d.touchBegan({100, 44 * 2 + 10});
    EXPECT_EQ(src->log, (std::vector<std::string>{"shouldHighlight [0,2]", "cell highlighted", "didHighlight [0,2]"}));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath(2, 0))->isHighlighted());
    src->log.clear();
    d.touchEnded({100, 44 * 2 + 10});
    EXPECT_EQ(src->log,
              (std::vector<std::string>{"cell unhighlighted", "didUnhighlight [0,2]", "didSelect [0,2]"}));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath(2, 0))->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(2, 0));

    src->log.clear();
    // Tapping another row deselects the earlier one before the new selection is reported.
    kit::TouchDispatcher::tap(*window, {100, 44 * 5 + 10});
    EXPECT_EQ(src->log, (std::vector<std::string>{"shouldHighlight [0,5]", "cell highlighted", "didHighlight [0,5]",
                                                  "cell unhighlighted", "didUnhighlight [0,5]",
                                                  "didDeselect [0,2]", "didSelect [0,5]"}));
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath(2, 0))->isSelected());
}

// A refused highlight ends the tap after the question: no highlight, no selection.
TEST_F(TableViewTest, ARowThatRefusesHighlightIsNotSelected) {
    auto window = std::make_shared<kit::Window>(Rect(0, 0, 320, 480));
    window->setHidden(false);
    window->addSubview(table);
    load();
    src->refuseHighlight = true;
    kit::TouchDispatcher::tap(*window, {100, 10});
    EXPECT_EQ(src->log, std::vector<std::string>{"shouldHighlight [0,0]"});
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

// y = 300 lies in row 6 (264 to 308); dragging up 200 points scrolls the table, so the highlight
// is taken back and nothing is selected.
TEST_F(TableViewTest, ADragCancelsTheHighlightWithoutSelecting) {
    auto window = std::make_shared<kit::Window>(Rect(0, 0, 320, 480));
    window->setHidden(false);
    window->addSubview(table);
    src->rows = {100};
    load();
    kit::TouchDispatcher::drag(*window, {100, 300}, {100, 100});
    EXPECT_EQ(src->log, (std::vector<std::string>{"shouldHighlight [0,6]", "cell highlighted", "didHighlight [0,6]",
                                                  "cell unhighlighted", "didUnhighlight [0,6]"}));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_GT(table->contentOffset().y, 150);
}

// After 0.1 s the animated scroll to 2000 is still moving; the tap stops it where it is and
// selects nothing, and a further 0.5 s leaves the offset unchanged.
TEST_F(TableViewTest, ATouchThatStopsAGlideSelectsNothing) {
    auto window = std::make_shared<kit::Window>(Rect(0, 0, 320, 480));
    window->setHidden(false);
    window->addSubview(table);
    src->rows = {200};
    load();
    table->setContentOffset({0, 2000}, true);
    loop.advance(0.1);
    kit::TouchDispatcher::tap(*window, {100, 200});
    const double stopped = table->contentOffset().y;
    loop.advance(0.5);
    EXPECT_EQ(table->contentOffset().y, stopped);
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 2000);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    // Once the table is at rest, the same tap selects a row.
    kit::TouchDispatcher::tap(*window, {100, 200});
    EXPECT_TRUE(table->indexPathForSelectedRow());
}

// The table's tap recognizer takes a tap on row 0, so the row is neither highlighted nor selected.
// A tap at (270, 64) falls inside the button at x 250 to 310 in row 1's content view; the control
// receives it and the recognizer does not fire.
TEST_F(TableViewTest, ATapRecognizerOnTheTableSwallowsRowsButNotControls) {
    auto window = std::make_shared<kit::Window>(Rect(0, 0, 320, 480));
    window->setHidden(false);
    window->addSubview(table);
    load();
    int taps = 0;
    table->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>([&](kit::GestureRecognizer&) { ++taps; }));
    auto cell = table->cellForRowAtIndexPath(IndexPath(1, 0));
    auto button = std::make_shared<kit::Control>(Rect(250, 0, 60, 44));
    int pressed = 0;
    button->addAction(kit::ControlEventTouchUpInside, [&](kit::Control&) { ++pressed; });
    cell->contentView()->addSubview(button);

    kit::TouchDispatcher::tap(*window, {100, 10});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath(0, 0))->isHighlighted());

    kit::TouchDispatcher::tap(*window, {270, 44 + 20});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

// Middle centres the row: row 100 spans 4400 to 4444, its middle 4422 minus half the 440 height
// gives 4202.
TEST_F(TableViewTest, SelectingByCodeTellsNoOneAndCanScrollTheRowToTheMiddle) {
    src->rows = {200};
    load();
    table->selectRowAtIndexPath(IndexPath(100, 0), true, kit::TableViewScrollPosition::Middle);
    loop.advance(0.3);
    const double expected = 100 * 44 + 22 - 220;
    EXPECT_EQ(table->contentOffset(), (Point{0, expected}));
    auto cell = table->cellForRowAtIndexPath(IndexPath(100, 0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isSelected());
    table->deselectRowAtIndexPath(IndexPath(100, 0), false);
    EXPECT_FALSE(cell->isSelected());
    // Selecting and deselecting by code make no did* delegate calls.
    for (const auto& e : src->log) EXPECT_EQ(e.find("did"), std::string::npos) << e;
}

// Top inset 64 and bottom inset 49 move the targets: Top puts row 50 at 2200 - 64 = 2136, Bottom
// puts its end 2244 at the visible bottom, giving 2244 - 440 + 49 = 1853.
TEST_F(TableViewTest, ScrollToRowPositionsRespectTheInsets) {
    src->rows = {200};
    load();
    table->setContentInset({64, 0, 49, 0});
    table->scrollToRowAtIndexPath(IndexPath(50, 0), kit::TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 50 * 44 - 64);
    table->scrollToRowAtIndexPath(IndexPath(50, 0), kit::TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset().y, 51 * 44 - 440 + 49);
    table->scrollToRowAtIndexPath(IndexPath(0, 0), kit::TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, -64);
    table->scrollToRowAtIndexPath(IndexPath(199, 0), kit::TableViewScrollPosition::Top, false);
    // Row 199 at the top would need 8756, past the largest offset 8800 + 49 - 440 = 8409, so the
    // offset stops there.
    EXPECT_EQ(table->contentOffset().y, 200 * 44 + 49 - 440);  // clamped to the end
}

// With no section headers in this source, section 2's rect starts at its first row, so that row
// becomes the first visible.
TEST_F(TableViewTest, SectionIndexJumpsToItsSection) {
    src->rows = {30, 30, 30};
    src->titles = {"A", "B", "C"};
    load();
    table->selectSectionIndexTitle(2);
    EXPECT_EQ(table->contentOffset().y, table->rectForSection(2).y());
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), IndexPath(0, 2));
}

TEST_F(TableViewTest, PlainHeadersFloatAtTheTopOfTheirSection) {
    src->rows = {20, 20};
    src->headers = {{0, 30}, {1, 30}};
    // Returns a view for every header, so headerViewForSection has something to report; it
    // replaces src before load so the table reads it.
    struct HeaderSource : Source {
        std::shared_ptr<kit::View> viewForHeaderInSection(TableView&, int) override {
            return std::make_shared<kit::View>();
        }
    };
    auto hs = std::make_shared<HeaderSource>();
    hs->rows = src->rows;
    hs->headers = src->headers;
    src = hs;
    load();
    table->setContentOffset({0, 200});
    auto h0 = table->headerViewForSection(0);
    ASSERT_TRUE(h0);
    // At offset 200, section 0's header is pinned to the visible top instead of staying at y 0.
    EXPECT_EQ(h0->frame().y(), 200);
    // Near the end of section 0 the next header pushes it up.
    const double s1 = table->rectForSection(1).y();
    table->setContentOffset({0, s1 - 10});
    // At s1 - 10, header 0 (30 high) would overlap header 1 at s1, so it is pushed up to end
    // exactly at s1.
    EXPECT_EQ(table->headerViewForSection(0)->frame().y(), s1 - 30);
    EXPECT_EQ(table->headerViewForSection(1)->frame().y(), s1);
}

// reloadRowsAtIndexPaths asks again only for row 1 of section 0, keeping the cell of row 0 in
// section 1; reloadSections then rereads section 1's count, and every cell asked for comes from
// the pool.
TEST_F(TableViewTest, ReloadRowsAndSectionsAskOnlyForWhatChanged) {
    src->rows = {3, 3};
    load();
    const int before = src->created;
    auto keep = table->cellForRowAtIndexPath(IndexPath(0, 1));
    src->height = 60;
    table->reloadRowsAtIndexPaths({IndexPath(1, 0)});
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(1, 0)).height(), 60);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(0, 1)), keep);
    src->rows = {3, 1};
    table->reloadSections({1});
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath(2, 1)));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath(0, 1)));
    EXPECT_EQ(src->created, before);  // everything came back from the pool
}

// With a disclosure indicator a Value1 cell's content view loses 33 points (320 to 287), the title
// starts at 15 and the detail ends at the content edge; without it the detail ends 15 points
// before the cell's right edge.
TEST(TableViewCellTest, StylesLayOutTheirLabels) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto v1 = std::make_shared<TableViewCell>(kit::TableViewCellStyle::Value1, "a");
    v1->setFrame({0, 0, 320, 44});
    v1->textLabel()->setText("Title");
    v1->detailTextLabel()->setText("Detail");
    v1->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    v1->layoutIfNeeded();
    // The chevron takes 33 points; the detail label runs up to it.
    EXPECT_EQ(v1->contentView()->frame(), Rect(0, 0, 287, 44));
    EXPECT_EQ(v1->textLabel()->frame().x(), 15);
    EXPECT_NEAR(v1->detailTextLabel()->frame().maxX(), 287, 0.5);
    v1->setAccessoryType(kit::TableViewCellAccessoryType::None);
    v1->layoutIfNeeded();
    EXPECT_NEAR(v1->detailTextLabel()->frame().maxX(), 320 - 15, 0.5);
    EXPECT_EQ(v1->visibleText(), "Title");

    auto sub = std::make_shared<TableViewCell>(kit::TableViewCellStyle::Subtitle, "b");
    sub->setFrame({0, 0, 320, 60});
    sub->textLabel()->setText("Title");
    sub->detailTextLabel()->setText("Below");
    sub->layoutIfNeeded();
    // Subtitle stacks the detail label below the title without overlap.
    EXPECT_LE(sub->textLabel()->frame().maxY(), sub->detailTextLabel()->frame().minY());

    auto plain = std::make_shared<TableViewCell>();
    // A cell built with no arguments has no detail label.
    EXPECT_FALSE(plain->detailTextLabel());
}

}  // namespace
