/*
 * Tests the period picker. Each case builds a fresh MVUsePeriodController, gives it the shared
 * recorder as its delegate, a selected index and a months string, and pushes it. The tests then
 * check the rows it derives, which row is marked, the row colours and the divider lines. Tapping a
 * row must report its text and index to the delegate and pop back to `list`, while going back
 * reports nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FinancingFixture.h"
#include "financing/MVUsePeriodCell.h"
#include "financing/MVUsePeriodController.h"
#include "app/Palette.h"

namespace {

struct Choice {
    std::string period;
    int index;
};

// Keeps every choosePeriod call in order, so an empty vector means no choice reached the delegate.
class Recorder : public MVUsePeriodControllerDelegate {
public:
    void choosePeriod(const std::string& period, int andIndex) override { choices.push_back({period, andIndex}); }
    std::vector<Choice> choices;
};

class PeriodPickerTest : public fintest::FinancingTest {
protected:
    // Created once per test, so in the looped test it collects calls from every case, and the
    // final check covers all of them.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<MVUsePeriodController> picker;

    void open(std::optional<std::string> months, int selected) {
        picker = std::make_shared<MVUsePeriodController>();
        picker->setDelegate(recorder);
        picker->setSelectPeriod(selected);
        picker->setMonths(std::move(months));
        push(picker);
    }
    // Returns null when there is no cell at that row or it is not an MVUsePeriodCell, which is why
    // callers assert on the result.
    std::shared_ptr<MVUsePeriodCell> row(int i) {
        picker->tableView()->visibleCells();  // lays the rows out
        return std::dynamic_pointer_cast<MVUsePeriodCell>(picker->tableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(i, 0)));
    }
};

TEST_F(PeriodPickerTest, RowsFollowTheOfferedMonthsAndMarkTheCurrentOne) {
    struct Case {
        std::optional<std::string> months;
        int selected;
        std::vector<std::string> rows;
        int marked;  // -1: none
    };
    // Each month count n becomes "n个月(n*30天)", for example 12 becomes 12个月(360天). Text after a
    // comma keeps its leading blank, and an empty string still gives one row with 0 days. With no
    // months there are no rows, and a selection past the last row (5 of 2) marks none.
    const Case cases[] = {
        {"1,3", 1, {"1个月(30天)", "3个月(90天)"}, 1},
        {"1,3,12", 0, {"1个月(30天)", "3个月(90天)", "12个月(360天)"}, 0},
        {"3, 6", 0, {"3个月(90天)", " 6个月(180天)"}, 0},  // the blank stays, the days count
        {"", 0, {"个月(0天)"}, 0},
        {std::nullopt, 0, {}, -1},
        {"1,3", 5, {"1个月(30天)", "3个月(90天)"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.months.value_or("(none)"));
        open(c.months, c.selected);
        world->driver().expect("资金使用期限");
        ASSERT_EQ(picker->periodArr(), c.rows);
        for (int i = 0; i < static_cast<int>(c.rows.size()); ++i) {
            auto cell = row(i);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->periodLabel()->text(), c.rows[static_cast<std::size_t>(i)]);
            EXPECT_EQ(cell->showMark(), i == c.marked);
            EXPECT_EQ(cell->backgroundColor(), i == c.marked ? Palette::accent() : Palette::headerGround());
            // Every row except the last has a divider: with 3 rows, rows 0 and 1 have one and row
            // 2 does not.
            EXPECT_EQ(cell->showDeviderLine(), i + 1 < static_cast<int>(c.rows.size()));
        }
        // Pops and settles without delay so the next case opens from the list again.
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
    EXPECT_TRUE(recorder->choices.empty());
}

TEST_F(PeriodPickerTest, ATapHandsTheRowBackAndGoesBack) {
    open("1,3,12", 0);
    world->driver().tap("12个月(360天)");
    settle();
    ASSERT_EQ(recorder->choices.size(), 1u);
    EXPECT_EQ(recorder->choices[0].period, "12个月(360天)");
    // The index is the row's position: 12个月 is the third offered period, index 2.
    EXPECT_EQ(recorder->choices[0].index, 2);
    EXPECT_EQ(nav()->topViewController(), list);
}

TEST_F(PeriodPickerTest, GoingBackChoosesNothing) {
    open("1,3", 1);
    world->driver().back();
    settle();
    EXPECT_TRUE(recorder->choices.empty());
    EXPECT_EQ(nav()->topViewController(), list);
}

}  // namespace
