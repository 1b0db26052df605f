#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/ui/IndexPath.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableViewCell.h"

namespace kit {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewSeparatorStyle { None, SingleLine };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    // May return a dequeued cell; a null cell leaves the row blank.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) = 0;
    // Empty: no title (in plain style, no header at the automatic height).
    virtual std::string titleForHeaderInSection(TableView&, int /*section*/) { return {}; }
    virtual std::string titleForFooterInSection(TableView&, int /*section*/) { return {}; }
    // Empty: no index bar.
    virtual std::vector<std::string> sectionIndexTitles(TableView&) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView&, const std::string& /*title*/, int index) { return index; }
};

// A table's delegate is also its scroll view delegate.
class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    // Default: the table's rowHeight.
    virtual double heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath);
    // TableView::kAutomaticDimension (the default) lets the table decide: plain
    // style 22 with a title, else 0; grouped style sectionHeader/FooterHeight.
    // In grouped style 0 also means automatic, so "none" is written 0.1 there.
    virtual double heightForHeaderInSection(TableView&, int /*section*/);
    virtual double heightForFooterInSection(TableView&, int /*section*/);
    // Null: the title's default header (if any).
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    virtual bool shouldHighlightRowAtIndexPath(TableView&, IndexPath) { return true; }
    virtual void didHighlightRowAtIndexPath(TableView&, IndexPath) {}
    virtual void didUnhighlightRowAtIndexPath(TableView&, IndexPath) {}
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
    virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) {}
};

// Rows are laid out from the data source's counts and the delegate's heights;
// only the rows on screen have cells, which are recycled by reuse identifier.
class TableView : public ScrollView {
public:
    static constexpr double kAutomaticDimension = -1;
    static constexpr double kDefaultRowHeight = 44;

    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> ds);
    std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> d);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h);

    // Laid at the top / bottom of the content, full width, their own height.
    std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> v);
    std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> v);
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> v);

    TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewSeparatorStyle s);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color c);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets i);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool a) { allowsMultipleSelection_ = a; }

    // --- reuse -----------------------------------------------------------------------
    // A recycled cell of that identifier (after its prepareForReuse), or null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    template <class T>
    std::shared_ptr<T> dequeueReusableCell(const std::string& identifier) {
        return std::dynamic_pointer_cast<T>(dequeueReusableCellWithIdentifier(identifier));
    }

    // --- data --------------------------------------------------------------------------
    // Asks counts and heights again at once, and the cells at the next layout
    // (visibleCells() lays out first); clears the selection; keeps the offset
    // inside the new content.
    void reloadData();
    void reloadSections(const std::vector<int>& sections);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& rows);
    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;

    // --- geometry (content coordinates) ------------------------------------------------
    Rect rectForSection(int section) const;
    Rect rectForHeaderInSection(int section) const;
    Rect rectForFooterInSection(int section) const;
    Rect rectForRowAtIndexPath(IndexPath ip) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<IndexPath> indexPathsForRowsInRect(Rect r) const;

    // --- visible cells ---------------------------------------------------------------------
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // The cell on screen for that row, or null.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath ip) const;
    std::shared_ptr<View> headerViewForSection(int section) const;
    std::shared_ptr<View> footerViewForSection(int section) const;
    // Cells waiting in the reuse pool (tests, benchmarks).
    std::size_t reusableCellCount() const;

    // --- selection and scrolling -----------------------------------------------------------
    // By code: no delegate calls, as on the platform. A null row clears the selection.
    void selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(IndexPath ip, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
    void scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated);
    // The index bar: what a tap on its entry `index` does (scrolls that section to the top).
    const std::vector<std::string>& sectionIndexTitles() const { return indexTitles_; }
    void selectSectionIndexTitle(int index);

    // The tap path (touch handlers and the driver): highlight, then select on release.
    void beginRowTouch(IndexPath ip);
    void endRowTouch(bool inside);
    void cancelRowTouch();
    // A whole tap on a row, as a finger would do it.
    void tapRowAtIndexPath(IndexPath ip);

    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;
    void touchesCancelled(const Touch& t) override;

    void layoutSubviews() override;
    std::string className() const override { return "TableView"; }
    std::string debugState() const override;

protected:
    void contentOffsetDidChange() override;
    void boundsSizeDidChange() override;

private:
    struct Section {
        double top = 0;      // y of the header
        double header = 0;   // header height
        double footer = 0;   // footer height
        std::vector<double> rowTops;  // rows + 1 entries, from the first row's top
        int rows() const { return static_cast<int>(rowTops.size()) - 1; }
        double rowsTop() const { return top + header; }
        double bottom() const { return top + header + rowTops.back() + footer; }
    };
    class IndexBar;

    void computeGeometry();
    void ensureLoaded() const;
    Section measureSection(TableViewDataSource* ds, TableViewDelegate* dl, int s);
    void relayoutSections(double from);
    double resolvedHeaderHeight(int s, TableViewDataSource* ds, TableViewDelegate* dl);
    double resolvedFooterHeight(int s, TableViewDataSource* ds, TableViewDelegate* dl);
    void updateContentSize();
    void tile();
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    void dropVisibleCells(const std::function<bool(const IndexPath&)>& which);
    void dropSupplementaryViews(const std::function<bool(int)>& which);
    std::shared_ptr<View> makeSupplementary(int section, bool header);
    void placeFixedViews();
    void applySelectionToVisible();
    bool validIndexPath(IndexPath ip) const;
    void clampOffsetIntoContent();
    // The app lays the rows out again (a reload, a row removed or inserted):
    // what the table shows now, and where, is kept until the next tiling,
    // which lets a row, a header or a footer whose place on screen changed,
    // or a row showing another look there (another row's content), come to
    // rest anew (View::comeToRestIn). What shows what was there before stays
    // at rest, so a reload that changes nothing seen holds no click; nor does
    // a header or footer that stays where it was with texts of its own
    // brought up to date.
    void noteShown();
    void restWhatMoved();

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<View> backgroundView_;
    TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb(200, 199, 204);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;

    std::vector<Section> sections_;
    double sectionsTop_ = 0;
    double sectionsBottom_ = 0;
    bool dataLoaded_ = false;
    bool tiling_ = false;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<int, std::shared_ptr<View>> headers_;
    std::map<int, std::shared_ptr<View>> footers_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::set<IndexPath> selected_;
    std::vector<std::string> indexTitles_;
    std::shared_ptr<View> indexBar_;

    struct Shown {
        std::weak_ptr<View> view;
        Rect place;  // in the table's visible bounds
        std::string look;
    };
    std::optional<std::vector<Shown>> shownBefore_;

    std::optional<IndexPath> touchedRow_;
    bool touchHighlighted_ = false;
};

}  // namespace kit
