#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/TableView.h"

namespace kit {

// A table of fixed rows described once as data: sections of cells with their
// heights, and the section's header and footer views with theirs. It answers
// the table as data source and delegate; the owning screen keeps it (the
// table holds it weakly) and adds only what has behaviour: a tap, a height
// computed when asked, or the scroll callbacks forwarded to `scrollDelegate`.
class StaticTable : public TableViewDataSource, public TableViewDelegate {
public:
    // A height given as a number, or computed each time the table asks.
    struct Height {
        Height(double points = TableView::kAutomaticDimension) : value(points) {}  // NOLINT: implicit by design
        Height(std::function<double()> f) : compute(std::move(f)) {}              // NOLINT
        double get() const { return compute ? compute() : value; }
        double value = TableView::kAutomaticDimension;
        std::function<double()> compute;
    };
    struct Row {
        std::shared_ptr<TableViewCell> cell{};
        Height height{};
        // Runs when the row is selected.
        std::function<void()> onSelect{};
    };
    struct Section {
        std::vector<Row> rows{};
        std::shared_ptr<View> header{};
        Height headerHeight{};
        std::shared_ptr<View> footer{};
        Height footerHeight{};
    };

    StaticTable() = default;
    explicit StaticTable(std::vector<Section> sections) : sections_(std::move(sections)) {}

    // Makes the description the table's data source and delegate.
    static std::shared_ptr<StaticTable> attach(TableView& table, std::vector<Section> sections,
                                               std::weak_ptr<ScrollViewDelegate> scrollDelegate = {});

    const std::vector<Section>& sections() const { return sections_; }
    void setSections(std::vector<Section> sections) { sections_ = std::move(sections); }
    // Called for the scroll callbacks (dragging ends editing, for example).
    void setScrollDelegate(std::weak_ptr<ScrollViewDelegate> d) { scrollDelegate_ = std::move(d); }

    int numberOfSections(TableView&) override;
    int numberOfRowsInSection(TableView&, int section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView& tableView, int section) override;
    double heightForFooterInSection(TableView& tableView, int section) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int section) override;
    std::shared_ptr<View> viewForFooterInSection(TableView&, int section) override;
    void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) override;

    void scrollViewDidScroll(ScrollView& s) override;
    void scrollViewWillBeginDragging(ScrollView& s) override;
    void scrollViewDidEndDragging(ScrollView& s, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(ScrollView& s) override;
    void scrollViewDidEndDecelerating(ScrollView& s) override;
    void scrollViewDidEndScrollingAnimation(ScrollView& s) override;

private:
    const Section* section(int index) const;
    const Row* row(IndexPath indexPath) const;

    std::vector<Section> sections_;
    std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
};

}  // namespace kit
