/*
 * Lays out and recycles a scrolling table of sections and rows. computeGeometry asks the data
 * source and delegate once for counts and heights and caches each section's header height,
 * cumulative row tops and footer height. Queries such as rectForRowAtIndexPath and
 * indexPathForRowAtPoint binary-search that cache, loading it lazily through ensureLoaded. tile
 * runs on layout and offset changes: it asks the data source only for cells inside the visible
 * bounds, parks departed cells in a pool keyed by reuse identifier, and places headers, footers,
 * the fixed views and the index bar. Reloads snapshot what was on screen so restWhatMoved can tell
 * which views really changed, and touches on rows drive highlighting and selection, which are
 * reported to the delegate.
 */
#include "kit/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/ui/GraphicsContext.h"
#include "kit/ui/Label.h"

namespace kit {

namespace {
// The constructor takes this as the default header height in plain style, and also as the
// plain-style footer height; the setters can replace either.
constexpr double kPlainHeaderHeight = 22;
constexpr double kGroupedHeaderHeight = 18;
constexpr double kGroupedFooterHeight = 18;
// placeFixedViews pins the index bar to the right edge of the bounds at this width.
constexpr double kIndexBarWidth = 15;

// The header or footer a section title gets when the delegate gives no view.
class SectionTitleView : public View {
public:
    // Grouped style gets a clear background, a smaller regular font and grey text; plain style
    // gets a filled bar with bold black text.
    SectionTitleView(const std::string& title, bool grouped, bool header)
        : grouped_(grouped), header_(header), label_(std::make_shared<Label>()) {
        setBackgroundColor(grouped ? Color::clear() : Color::rgb(247, 247, 247));
        label_->setText(title);
        label_->setFont(grouped ? Font::system(13) : Font::boldSystem(15));
        label_->setTextColor(grouped ? Color::rgb(109, 109, 114) : Color::black());
        // Only grouped footers wrap to any number of lines; headers and plain footers stay on one
        // line.
        label_->setNumberOfLines(grouped && !header ? 0 : 1);
        addSubview(label_);
    }
    void layoutSubviews() override {
        const Rect b = bounds();
        // The label is one rounded-up line height plus 2, never taller than the view. For example,
        // a bounds height of 22 and a line height of 17.3 give h = 20, and plain style centres it
        // at y = 1.
        const double h = std::min(b.height(), std::ceil(label_->font().lineHeight()) + 2);
        // Grouped headers sit just above their rows, grouped footers just below.
        double y = (b.height() - h) / 2;
        // If the header is 18 high and h is 18, y is -6, which the max below lifts to 0. A grouped
        // footer always starts 6 below its top.
        if (grouped_) y = header_ ? b.height() - h - 6 : 6;
        // The label is inset by 15 on each side, and its width is floored at 0 for views narrower
        // than 30.
        label_->setFrame({15, std::max(0.0, y), std::max(0.0, b.width() - 30), h});
    }
    std::string className() const override { return "TableSectionTitle"; }

private:
    bool grouped_, header_;
    std::shared_ptr<Label> label_;
};

// makeSupplementary uses this when the delegate gives no view but the data source gives a title.
std::shared_ptr<View> makeTitleView(const std::string& title, bool grouped, bool header) {
    return std::make_shared<SectionTitleView>(title, grouped, header);
}

// What a person sees of a view and what a click on it would do: its kind,
// texts and clickable parts, all the way down. What is typed in a field is
// the person's, not the table's, and is left out.
void appendLook(const View& v, std::string& out) {
    // A hidden or nearly transparent view adds nothing, and neither do its subviews, so a change
    // inside it never counts as a visible change.
    if (v.isHidden() || v.alpha() < 0.01) return;
    out += v.className();
    const View::ClickRole role = v.clickRole();
    // The click role becomes one character right after the class name, so two views with the same
    // text but different roles look different.
    out += static_cast<char>('0' + static_cast<int>(role));
    if (role != View::ClickRole::Focuses) out += v.visibleText();
    // One marker byte ends the view's own entry and another closes its subviews. The nesting is
    // therefore part of the string, so moving a label to another parent changes the look.
    out += '\x1e';
    for (const auto& s : v.subviews()) appendLook(*s, out);
    out += '\x1f';
}

// Each of x, y, width and height must differ by less than half a point: 10.0 against 10.4 matches,
// 10.0 against 10.5 does not.
bool samePlace(Rect a, Rect b) {
    constexpr double kSlack = 0.5;
    return std::abs(a.x() - b.x()) < kSlack && std::abs(a.y() - b.y()) < kSlack &&
           std::abs(a.width() - b.width()) < kSlack && std::abs(a.height() - b.height()) < kSlack;
}

// The bar's height is split into equal slots, one per title, and each title is centred in its
// slot. With a height of 260 and 26 titles, title 3 sits in the slot starting 30 below the top.
// IndexBar::pick maps touches with the same slots.
void drawIndexTitles(GraphicsContext& ctx, Rect bounds, const std::vector<std::string>& titles) {
    if (titles.empty()) return;
    const double slot = bounds.height() / static_cast<double>(titles.size());
    const Font font = Font::boldSystem(11);
    const double lh = font.lineHeight();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const double y = bounds.y() + slot * static_cast<double>(i) + (slot - lh) / 2;
        ctx.drawText(titles[i], Rect(bounds.x(), y, bounds.width(), lh), font, Color::rgb(0, 122, 255),
                     TextAlignment::Center);
    }
}
}  // namespace

// Without an override, every row gets the table's rowHeight. The header and footer defaults hand
// kAutomaticDimension to resolvedHeaderHeight and resolvedFooterHeight, which decide the fallback.
double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, IndexPath) { return tableView.rowHeight(); }
double TableViewDelegate::heightForHeaderInSection(TableView&, int) { return TableView::kAutomaticDimension; }
double TableViewDelegate::heightForFooterInSection(TableView&, int) { return TableView::kAutomaticDimension; }

// The section index: titles down the right edge; a touch scrolls to its section.
class TableView::IndexBar : public View {
public:
    // The bar keeps a raw pointer back to its table; the table's destructor clears it.
    explicit IndexBar(TableView* table) : table_(table) {}
    void draw(GraphicsContext& ctx, Rect) override {
        if (table_) drawIndexTitles(ctx, bounds(), table_->sectionIndexTitles());
    }
    void touchesBegan(const Touch& t) override { pick(t); }
    void touchesMoved(const Touch& t) override { pick(t); }
    std::string className() const override { return "TableIndexBar"; }
    // Once this is null, draw and pick do nothing, which covers a bar kept alive after its table
    // is gone.
    TableView* table_;

private:
    // The touch is converted into bar coordinates, then floored by slot and clamped. With a height
    // of 260 and 26 titles, y = 47 picks title 4, while y = -5 or y = 300 pick the first or last
    // title, so dragging past either end keeps selecting.
    void pick(const Touch& t) {
        if (!table_) return;
        const auto& titles = table_->sectionIndexTitles();
        if (titles.empty() || bounds().height() <= 0) return;
        const Point p = convertPointFrom(t.windowLocation, nullptr);
        const double slot = bounds().height() / static_cast<double>(titles.size());
        int i = static_cast<int>(std::floor(p.y / slot));
        i = std::clamp(i, 0, static_cast<int>(titles.size()) - 1);
        table_->selectSectionIndexTitle(i);
    }
};

// Plain style uses kPlainHeaderHeight for both the header and the footer default; grouped style
// uses 18 for each. The table always bounces vertically, even when the content is short.
TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? kPlainHeaderHeight : kGroupedHeaderHeight),
      sectionFooterHeight_(style == TableViewStyle::Plain ? kPlainHeaderHeight : kGroupedFooterHeight) {
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Plain ? Color::white() : Color::rgb(239, 239, 244));
}

// Visible cells and the index bar can be held elsewhere by shared_ptr, so their back pointers are
// cleared here. Pooled cells were already detached by enqueue.
TableView::~TableView() {
    for (auto& [ip, cell] : visible_) cell->table_ = nullptr;
    if (auto bar = std::static_pointer_cast<IndexBar>(indexBar_)) bar->table_ = nullptr;
}

// The table holds the data source weakly. Marking the data unloaded makes the next layout or query
// rebuild the geometry.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> ds) {
    dataSource_ = std::move(ds);
    dataLoaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
    std::weak_ptr<ScrollViewDelegate> sd;
    // The same object also becomes the scroll view's delegate. An expired pointer clears both
    // delegates.
    if (auto locked = d.lock()) sd = std::static_pointer_cast<ScrollViewDelegate>(locked);
    tableDelegate_ = std::move(d);
    ScrollView::setDelegate(std::move(sd));
    dataLoaded_ = false;
    setNeedsLayout();
}

// The row height is read only when there is no delegate or through the delegate's default height,
// so every cached row top must be measured again.
void TableView::setRowHeight(double h) {
    rowHeight_ = h;
    dataLoaded_ = false;
    setNeedsLayout();
}

// Changing this default invalidates every cached section, because resolvedHeaderHeight falls back
// to it.
void TableView::setSectionHeaderHeight(double h) {
    sectionHeaderHeight_ = h;
    dataLoaded_ = false;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double h) {
    sectionFooterHeight_ = h;
    dataLoaded_ = false;
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    // Setting the same view again takes its new height.
    if (tableHeaderView_ != v) {
            // The old view is detached only if it is still this table's subview, so a view the
            // caller has already moved elsewhere is left in place.
            if (tableHeaderView_ && tableHeaderView_->superview().get() == this) tableHeaderView_->removeFromSuperview();
        tableHeaderView_ = std::move(v);
        if (tableHeaderView_) addSubview(tableHeaderView_);
    }
    // Sections start below the table header, so once loaded every section is shifted and the
    // content size is updated at once. Before loading, computeGeometry does this later.
    if (dataLoaded_) relayoutSections(0);
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (tableFooterView_ != v) {
        if (tableFooterView_ && tableFooterView_->superview().get() == this) tableFooterView_->removeFromSuperview();
        tableFooterView_ = std::move(v);
        if (tableFooterView_) addSubview(tableFooterView_);
    }
    // The footer only adds to the content size, but relayoutSections is what recomputes it.
    if (dataLoaded_) relayoutSections(0);
    setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> v) {
    // The old background view is detached from wherever it is, unlike the table header and footer.
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    // Index 0 keeps the background behind everything, and tile inserts cells at index 1 whenever a
    // background is present.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle s) {
    // Only cells on screen are updated here; tile applies the current style to every cell it
    // installs later.
    separatorStyle_ = s;
    for (auto& [ip, cell] : visible_)
        cell->setSeparator(s == TableViewSeparatorStyle::SingleLine, separatorColor_, separatorInset_);
}

void TableView::setSeparatorColor(Color c) {
    separatorColor_ = c;
    // Reapplies the style so the new colour reaches the visible cells.
    setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(EdgeInsets i) {
    separatorInset_ = i;
    setSeparatorStyle(separatorStyle_);
}

// --- geometry -------------------------------------------------------------------------

double TableView::resolvedHeaderHeight(int s, TableViewDataSource* ds, TableViewDelegate* dl) {
    // In grouped style, the delegate's value is used only if it is positive, so every grouped
    // section keeps a gap even without a title. In plain style, any value of 0 or more wins, so a
    // delegate returning 0 hides a titled header. Otherwise the default height applies only when
    // the data source has a non-empty title.
    double h = dl ? dl->heightForHeaderInSection(*this, s) : kAutomaticDimension;
    if (style_ == TableViewStyle::Grouped) return h > 0 ? h : sectionHeaderHeight_;
    if (h >= 0) return h;
    return ds && !ds->titleForHeaderInSection(*this, s).empty() ? sectionHeaderHeight_ : 0;
}

// Follows the same rules as resolvedHeaderHeight, using footer titles and the footer default.
double TableView::resolvedFooterHeight(int s, TableViewDataSource* ds, TableViewDelegate* dl) {
    double h = dl ? dl->heightForFooterInSection(*this, s) : kAutomaticDimension;
    if (style_ == TableViewStyle::Grouped) return h > 0 ? h : sectionFooterHeight_;
    if (h >= 0) return h;
    return ds && !ds->titleForFooterInSection(*this, s).empty() ? sectionFooterHeight_ : 0;
}

// rowTops has one entry per row plus a final one holding the total row height. Heights 44 and 60
// give {0, 44, 104}. Negative row counts become 0, and negative or non-finite heights add nothing.
TableView::Section TableView::measureSection(TableViewDataSource* ds, TableViewDelegate* dl, int s) {
    Section sec;
    const int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
    sec.header = std::max(0.0, resolvedHeaderHeight(s, ds, dl));
    sec.rowTops.resize(static_cast<std::size_t>(rows) + 1);
    double y = 0;
    for (int r = 0; r < rows; ++r) {
        sec.rowTops[static_cast<std::size_t>(r)] = y;
        const double h = dl ? dl->heightForRowAtIndexPath(*this, IndexPath(r, s)) : rowHeight_;
        y += std::max(0.0, std::isfinite(h) ? h : 0.0);
    }
    sec.rowTops[static_cast<std::size_t>(rows)] = y;
    sec.footer = std::max(0.0, resolvedFooterHeight(s, ds, dl));
    return sec;
}

void TableView::computeGeometry() {
    // This is marked loaded before the data source is asked, so a data source that calls back into
    // numberOfSections or a rect query gets the partial cache rather than starting computeGeometry
    // again.
    dataLoaded_ = true;
    sections_.clear();
    indexTitles_.clear();
    auto ds = dataSource_.lock();
    auto dl = tableDelegate_.lock();
    // Without a data source there are no sections, but the table header still sets where the
    // sections start and the content size is still updated.
    if (ds) {
        const int n = std::max(0, ds->numberOfSections(*this));
        sections_.reserve(static_cast<std::size_t>(n));
        for (int s = 0; s < n; ++s) sections_.push_back(measureSection(ds.get(), dl.get(), s));
        indexTitles_ = ds->sectionIndexTitles(*this);
    }
    relayoutSections(0);
    // The index bar exists only while the data source returns titles; it is created once and
    // removed when the titles disappear.
    if (indexTitles_.empty()) {
        if (indexBar_) indexBar_->removeFromSuperview();
        indexBar_.reset();
    } else if (!indexBar_) {
        indexBar_ = std::make_shared<IndexBar>(this);
        addSubview(indexBar_);
    }
    if (indexBar_) indexBar_->setNeedsDisplay();
}

// The argument is ignored, and every section is restacked. Each section starts where the previous
// one's bottom() ends, the first one just under the table header.
void TableView::relayoutSections(double) {
    double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    sectionsTop_ = y;
    for (auto& sec : sections_) {
        sec.top = y;
        y = sec.bottom();
    }
    sectionsBottom_ = y;
    updateContentSize();
}

void TableView::updateContentSize() {
    const double footer = tableFooterView_ ? tableFooterView_->frame().height() : 0;
    // The content width follows the bounds; the height is the stacked sections plus the table
    // footer's current height.
    setContentSize({bounds().width(), sectionsBottom_ + footer});
}

void TableView::ensureLoaded() const {
    // Const queries fill the cache on first use, which is why const is cast away here.
    if (!dataLoaded_) const_cast<TableView*>(this)->computeGeometry();
}

int TableView::numberOfSections() const {
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) const {
    ensureLoaded();
    // A section outside the range reports 0 rows rather than failing.
    if (section < 0 || section >= numberOfSections()) return 0;
    return sections_[static_cast<std::size_t>(section)].rows();
}

bool TableView::validIndexPath(IndexPath ip) const {
    // numberOfSections loads the geometry first, so sections_ is filled before it is indexed.
    return ip.section >= 0 && ip.section < numberOfSections() && ip.row >= 0 &&
           ip.row < sections_[static_cast<std::size_t>(ip.section)].rows();
}

Rect TableView::rectForSection(int section) const {
    ensureLoaded();
    // An invalid section gives an empty rect; every rect spans x 0 to the bounds width.
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().width(), s.bottom() - s.top};
}

Rect TableView::rectForHeaderInSection(int section) const {
    ensureLoaded();
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().width(), s.header};
}

Rect TableView::rectForFooterInSection(int section) const {
    ensureLoaded();
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    // The footer is the last part of the section, ending at bottom().
    return {0, s.bottom() - s.footer, bounds().width(), s.footer};
}

Rect TableView::rectForRowAtIndexPath(IndexPath ip) const {
    ensureLoaded();
    if (!validIndexPath(ip)) return {};
    const Section& s = sections_[static_cast<std::size_t>(ip.section)];
    // With rowsTop() at 200 and rowTops {0, 44, 104}, row 1 spans y 244 to 304, a height of 60.
    const double top = s.rowsTop() + s.rowTops[static_cast<std::size_t>(ip.row)];
    return {0, top, bounds().width(), s.rowTops[static_cast<std::size_t>(ip.row) + 1] -
                                          s.rowTops[static_cast<std::size_t>(ip.row)]};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    ensureLoaded();
    // Points left of 0 or past the bounds width hit no row.
    if (p.x < 0 || p.x >= bounds().width()) return std::nullopt;
    // The last section starting at or above p.
    auto it = std::upper_bound(sections_.begin(), sections_.end(), p.y,
                               [](double y, const Section& s) { return y < s.top; });
    // A point above the first section hits nothing.
    if (it == sections_.begin()) return std::nullopt;
    --it;
    const Section& s = *it;
    const double local = p.y - s.rowsTop();
    // Points in the header (local < 0) or in the footer (local at or past the total row height)
    // give no row.
    if (local < 0 || local >= s.rowTops.back()) return std::nullopt;
    // upper_bound finds the first top above local. With tops {0, 44, 104} and rowsTop() 200, y =
    // 243 gives row 0 and y = 244 gives row 1. A row of zero height shares its top with the next
    // row, so it is never hit.
    auto r = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), local);
    const int row = static_cast<int>(r - s.rowTops.begin()) - 1;
    if (row < 0 || row >= s.rows()) return std::nullopt;
    return IndexPath(row, static_cast<int>(it - sections_.begin()));
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(Rect rect) const {
    ensureLoaded();
    std::vector<IndexPath> out;
    // A rect with no height yields no rows.
    if (rect.size.height <= 0) return out;
    const double top = rect.minY(), bottom = rect.maxY();
    auto it = std::upper_bound(sections_.begin(), sections_.end(), top,
                               [](double y, const Section& s) { return y < s.top; });
    // This starts from the section holding the rect's top, or from the first section if the top
    // lies above them all.
    if (it != sections_.begin()) --it;
    for (; it != sections_.end() && it->top < bottom; ++it) {
        const Section& s = *it;
        const int section = static_cast<int>(it - sections_.begin());
        const double base = s.rowsTop();
        auto r = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), top - base);
        // If the top lies in the header, the search starts from row 0.
        int row = std::max(0, static_cast<int>(r - s.rowTops.begin()) - 1);
        for (; row < s.rows(); ++row) {
            const double y0 = base + s.rowTops[static_cast<std::size_t>(row)];
            const double y1 = base + s.rowTops[static_cast<std::size_t>(row) + 1];
            // A row that starts at or below the rect's bottom ends the scan of that section.
            if (y0 >= bottom) break;
            // Rows that end exactly at the top, and rows of zero height, are left out.
            if (y1 > top && y1 > y0) out.emplace_back(row, section);
        }
    }
    return out;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    // This only finds cells currently on screen, by identity, with a linear scan.
    for (const auto& [ip, c] : visible_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

// --- reuse and tiling ----------------------------------------------------------------------

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    // The most recently pooled cell for this identifier comes back first. When there is none the
    // result is null, and the caller must make a cell.
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty()) return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    // prepareForReuse runs only when the cell leaves the pool, not when it enters it.
    cell->prepareForReuse();
    return cell;
}

std::size_t TableView::reusableCellCount() const {
    std::size_t n = 0;
    for (const auto& [id, cells] : pool_) n += cells.size();
    return n;
}

// The cell is detached from the view tree and from the table, and its highlight is cleared without
// animation.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    if (cell->superview().get() == this) cell->removeFromSuperview();
    cell->table_ = nullptr;
    if (cell->highlighted_) cell->setHighlighted(false, false);
    // A cell with an empty identifier is not pooled; it is simply let go.
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

// Cells are collected before any is enqueued, so visible_ is already consistent when enqueue
// detaches them.
void TableView::dropVisibleCells(const std::function<bool(const IndexPath&)>& which) {
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (which(it->first)) {
            out.push_back(std::move(it->second));
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : out) enqueue(c);
}

// Headers and footers are not pooled; tile builds them again through makeSupplementary when it
// needs them.
void TableView::dropSupplementaryViews(const std::function<bool(int)>& which) {
    for (auto* map : {&headers_, &footers_}) {
        for (auto it = map->begin(); it != map->end();) {
            if (which(it->first)) {
                if (it->second->superview().get() == this) it->second->removeFromSuperview();
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
}

// A delegate view wins, and a data-source title is the fallback. With neither, the result is null,
// and tile shows nothing in that space even when its height is above 0.
std::shared_ptr<View> TableView::makeSupplementary(int section, bool header) {
    auto ds = dataSource_.lock();
    auto dl = tableDelegate_.lock();
    std::shared_ptr<View> v;
    if (dl) v = header ? dl->viewForHeaderInSection(*this, section) : dl->viewForFooterInSection(*this, section);
    if (!v && ds) {
        std::string title =
            header ? ds->titleForHeaderInSection(*this, section) : ds->titleForFooterInSection(*this, section);
        if (!title.empty()) v = makeTitleView(title, style_ == TableViewStyle::Grouped, header);
    }
    return v;
}

void TableView::tile() {
    // A call made while tiling is under way returns at once, so callbacks reached from the data
    // source or from frame changes cannot tile recursively.
    if (tiling_) return;
    tiling_ = true;
    if (!dataLoaded_) computeGeometry();
    auto ds = dataSource_.lock();
    auto dl = tableDelegate_.lock();
    const Rect vis = bounds();
    const double width = vis.width();

    // Rows that left the screen go to the pool first, so the new rows find them.
    std::vector<IndexPath> wanted = ds ? indexPathsForRowsInRect(vis) : std::vector<IndexPath>{};
    {
        // This is a set of the wanted paths, so each visible cell's path can be looked up when
        // deciding what to drop.
        std::set<IndexPath> want(wanted.begin(), wanted.end());
        dropVisibleCells([&](const IndexPath& ip) { return !want.count(ip); });
    }

    const bool separators = separatorStyle_ == TableViewSeparatorStyle::SingleLine;
    for (const IndexPath& ip : wanted) {
        const Rect r = rectForRowAtIndexPath(ip);
        auto found = visible_.find(ip);
        if (found != visible_.end()) {
            // A cell that stays only moves when its frame changed, for example after
            // reloadRowsAtIndexPaths resized rows above it.
            if (found->second->frame() != r) found->second->setFrame(r);
            continue;
        }
        std::shared_ptr<TableViewCell> cell = ds->cellForRowAtIndexPath(*this, ip);
        // A null cell from the data source is replaced by a blank one, so the row still gets a
        // frame.
        if (!cell) cell = std::make_shared<TableViewCell>();
        // The remaining wanted rows are skipped for this pass; headers, footers and the fixed
        // views are still placed below.
        if (!dataLoaded_ || !validIndexPath(ip)) break;  // the data source reloaded underneath us
        // The same cell object returned for another visible row moves here.
        for (auto it = visible_.begin(); it != visible_.end(); ++it)
            if (it->second == cell) {
                visible_.erase(it);
                break;
            }
        cell->table_ = this;
        cell->setFrame(r);
        cell->setSeparator(separators, separatorColor_, separatorInset_);
        // Cells go in just above the background view, so headers, footers and the index bar, which
        // are added later, stay above them.
        if (cell->superview().get() != this) insertSubview(cell, backgroundView_ ? 1 : 0);
        const bool sel = selected_.count(ip) != 0;
        // The cell's selection is synced from selected_ without animation, because a recycled cell
        // may carry the state of its previous row.
        if (cell->isSelected() != sel) cell->setSelected(sel, false);
        visible_[ip] = cell;
        // willDisplayCell runs after the cell has its frame, separator and selection, and is
        // recorded in visible_.
        if (dl) dl->willDisplayCell(*this, *cell, ip);
    }

    // Section headers and footers; plain-style headers float at the top.
    std::set<int> wantHeaders, wantFooters;
    // The floating line includes the top content inset, so plain headers pin below an inset such
    // as a bar.
    const double top = vis.minY() + contentInset().top;
    {
        auto it = std::upper_bound(sections_.begin(), sections_.end(), vis.minY(),
                                   [](double y, const Section& s) { return y < s.top; });
        if (it != sections_.begin()) --it;
        for (; it != sections_.end() && it->top < vis.maxY(); ++it) {
            const Section& s = *it;
            const int section = static_cast<int>(it - sections_.begin());
            // Sections that end at or above the visible top are skipped.
            if (s.bottom() <= vis.minY()) continue;
            if (s.header > 0) {
                Rect hr{0, s.top, width, s.header};
                if (style_ == TableViewStyle::Plain && top > s.top)
                    hr.origin.y = std::min(top, s.bottom() - s.footer - s.header);
                // Only headers whose frame meets the visible bounds are made or kept; the cleanup
                // loop below removes the rest.
                if (hr.intersects(vis)) {
                    auto h = headers_.find(section);
                    if (h == headers_.end()) {
                        auto v = makeSupplementary(section, true);
                        if (v) h = headers_.emplace(section, v).first;
                    }
                    if (h != headers_.end()) {
                        wantHeaders.insert(section);
                        if (h->second->superview().get() != this) addSubview(h->second);
                        if (h->second->frame() != hr) h->second->setFrame(hr);
                    }
                }
            }
            if (s.footer > 0) {
                const Rect fr{0, s.bottom() - s.footer, width, s.footer};
                if (fr.intersects(vis)) {
                    auto f = footers_.find(section);
                    if (f == footers_.end()) {
                        auto v = makeSupplementary(section, false);
                        if (v) f = footers_.emplace(section, v).first;
                    }
                    if (f != footers_.end()) {
                        wantFooters.insert(section);
                        if (f->second->superview().get() != this) addSubview(f->second);
                        if (f->second->frame() != fr) f->second->setFrame(fr);
                    }
                }
            }
        }
    }
    // Headers and footers not wanted this pass are removed from the view and forgotten, not
    // pooled.
    for (auto* map : {&headers_, &footers_}) {
        const auto& want = map == &headers_ ? wantHeaders : wantFooters;
        for (auto it = map->begin(); it != map->end();) {
            if (!want.count(it->first)) {
                if (it->second->superview().get() == this) it->second->removeFromSuperview();
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
    // Floating headers stay above the rows that slide under them.
    if (style_ == TableViewStyle::Plain)
        for (auto& [s, h] : headers_)
            if (subviews().back() != h) bringSubviewToFront(h.get());
    // The fixed views are placed after the cells, so the index bar ends up frontmost.
    placeFixedViews();
    // restWhatMoved must run after everything is placed, so it compares the final layout with the
    // snapshot.
    restWhatMoved();
    tiling_ = false;
}

void TableView::noteShown() {
    // Reloads before the next tiling: the person still sees what came first.
    if (shownBefore_) return;
    std::vector<Shown> shown;
    const Point offset = bounds().origin;
    for (const auto& s : subviews()) {
        if (s == backgroundView_ || s == indexBar_ || s->isHidden()) continue;
        // The place is stored relative to the visible origin, so a view that keeps its spot on
        // screen counts as unmoved even if the content offset changed.
        Shown row{s, s->frame().offsetBy(-offset.x, -offset.y), {}};
        appendLook(*s, row.look);
        shown.push_back(std::move(row));
    }
    shownBefore_ = std::move(shown);
}

void TableView::restWhatMoved() {
    if (!shownBefore_) return;
    // The snapshot is used once and then dropped; without a pending reload this returns at once.
    const auto before = std::move(*shownBefore_);
    shownBefore_.reset();
    const Point offset = bounds().origin;
    const auto subs = subviews();
    for (const auto& s : subs) {
        if (s == backgroundView_ || s == indexBar_ || s->isHidden()) continue;
        // Pending layout runs first, so the look is read from the view as it will be shown.
        s->layoutIfNeeded();
        const Rect place = s->frame().offsetBy(-offset.x, -offset.y);
        std::string look;
        appendLook(*s, look);
        // A cell may come back holding another row; any other view is its own.
        const bool own = !dynamic_cast<const TableViewCell*>(s.get());
        const bool stayed = std::any_of(before.begin(), before.end(), [&](const Shown& b) {
            // A view stays if some earlier view sat at the same screen place and either looked the
            // same or, for views that are not cells, was the same object. A header keeps its place
            // even when its title changes, but a recycled cell showing another row there counts as
            // moved.
            return samePlace(b.place, place) && (b.look == look || (own && b.view.lock() == s));
        });
        // Views that fail both tests get comeToRestIn(0).
        if (!stayed) s->comeToRestIn(0);
    }
}

void TableView::placeFixedViews() {
    const Rect b = bounds();
    if (tableHeaderView_) {
        // The table header is pinned at content y 0 at full width, keeping the height the caller
        // gave it.
        const Rect f{0, 0, b.width(), tableHeaderView_->frame().height()};
        if (tableHeaderView_->frame() != f) tableHeaderView_->setFrame(f);
    }
    if (tableFooterView_) {
        // The table footer goes right under the last section, keeping its own height.
        const Rect f{0, sectionsBottom_, b.width(), tableFooterView_->frame().height()};
        if (tableFooterView_->frame() != f) tableFooterView_->setFrame(f);
    }
    if (backgroundView_) {
        // The bounds origin is the content offset, so the background view is moved to stay filling
        // the visible area.
        if (backgroundView_->frame() != b) backgroundView_->setFrame(b);
    }
    if (indexBar_) {
        const EdgeInsets in = adjustedContentInset();
        // With a width of 320, a top inset of 64, no bottom inset and a height of 568, the bar
        // sits at x 305, 64 below the visible top, and is 504 high.
        const Rect f{b.maxX() - kIndexBarWidth, b.minY() + in.top, kIndexBarWidth,
                     std::max(0.0, b.height() - in.top - in.bottom)};
        if (indexBar_->frame() != f) indexBar_->setFrame(f);
        if (subviews().back() != indexBar_) bringSubviewToFront(indexBar_.get());
    }
}

void TableView::layoutSubviews() {
    // The scroll view lays out first, then the cells are placed for the resulting bounds.
    ScrollView::layoutSubviews();
    tile();
}

void TableView::contentOffsetDidChange() {
    // Before the data is loaded, scrolling tiles nothing; the next layout loads it.
    if (dataLoaded_) tile();
}

void TableView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    if (!dataLoaded_) return;
    // The content width follows the bounds, so the content size is updated before tiling.
    updateContentSize();
    tile();
}

void TableView::clampOffsetIntoContent() {
    // The offset is left alone while the finger is dragging.
    if (isDragging()) return;
    const Point o = contentOffset();
    const Point hi = maxContentOffset();
    // Only an offset past the maximum is pulled back, without animation; offsets below the minimum
    // are left as they are.
    if (o.y > hi.y || o.x > hi.x) setContentOffset({std::min(o.x, hi.x), std::min(o.y, hi.y)}, false);
}

// --- data ------------------------------------------------------------------------------------

void TableView::reloadData() {
    // The snapshot is taken before any cell is dropped, so it holds what the person currently
    // sees.
    noteShown();
    // The touch is cancelled while the cells are still mapped, so the highlighted cell is
    // unhighlighted and the delegate hears about the old row.
    cancelRowTouch();
    dropVisibleCells([](const IndexPath&) { return true; });
    dropSupplementaryViews([](int) { return true; });
    // A full reload forgets the whole selection.
    selected_.clear();
    computeGeometry();
    clampOffsetIntoContent();
    // Cells are asked for at the next layout, as on the platform: state the
    // caller sets right after reloading still reaches them.
    setNeedsLayout();
}

// If nothing has been loaded yet, a full reload is all that can be done.
void TableView::reloadSections(const std::vector<int>& sections) {
    if (!dataLoaded_) {
        reloadData();
        return;
    }
    auto ds = dataSource_.lock();
    if (!ds) return;
    auto dl = tableDelegate_.lock();
    std::set<int> which(sections.begin(), sections.end());
    // If the number of sections changed, the cached sections no longer line up, so this falls back
    // to a full reload.
    if (std::max(0, ds->numberOfSections(*this)) != numberOfSections()) {
        reloadData();
        return;
    }
    noteShown();
    cancelRowTouch();
    // Duplicate numbers collapse in the set, and numbers out of range are ignored.
    for (int s : which)
        if (s >= 0 && s < numberOfSections())
            sections_[static_cast<std::size_t>(s)] = measureSection(ds.get(), dl.get(), s);
    relayoutSections(0);
    // Selections in the reloaded sections are cleared, as are any paths that became invalid.
    std::erase_if(selected_, [&](const IndexPath& ip) { return which.count(ip.section) || !validIndexPath(ip); });
    // Only the cells of these sections are asked for again; other cells stay, and tile moves them
    // if the sections above changed size.
    dropVisibleCells([&](const IndexPath& ip) { return which.count(ip.section) != 0; });
    dropSupplementaryViews([&](int s) { return which.count(s) != 0; });
    clampOffsetIntoContent();
    tile();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& rows) {
    if (!dataLoaded_) {
        reloadData();
        return;
    }
    auto ds = dataSource_.lock();
    if (!ds) return;
    auto dl = tableDelegate_.lock();
    noteShown();
    // Duplicate paths collapse, and whole sections are measured again for any row listed in them.
    std::set<IndexPath> which(rows.begin(), rows.end());
    std::set<int> touched;
    for (const auto& ip : which) touched.insert(ip.section);
    // Row counts must not change here; heights may.
    for (int s : touched)
        if (s >= 0 && s < numberOfSections())
            sections_[static_cast<std::size_t>(s)] = measureSection(ds.get(), dl.get(), s);
    relayoutSections(0);
    // Besides the listed rows, any visible cell whose path is no longer valid is dropped; the
    // selection is kept.
    dropVisibleCells([&](const IndexPath& ip) { return which.count(ip) != 0 || !validIndexPath(ip); });
    clampOffsetIntoContent();
    tile();
}

// --- visible cells -----------------------------------------------------------------------------

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    // Tiles first when the geometry or layout is stale, so the cells match what the next layout
    // would show.
    if (!dataLoaded_ || needsLayout()) const_cast<TableView*>(this)->tile();
    std::vector<std::shared_ptr<TableViewCell>> out;
    out.reserve(visible_.size());
    for (const auto& [ip, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    if (!dataLoaded_ || needsLayout()) const_cast<TableView*>(this)->tile();
    std::vector<IndexPath> out;
    out.reserve(visible_.size());
    for (const auto& [ip, c] : visible_) out.push_back(ip);
    return out;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) const {
    // Only rows on screen have a cell; this never asks the data source.
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const {
    // Only headers that tile placed in view are found here.
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) const {
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

// --- selection and scrolling -----------------------------------------------------------------

void TableView::applySelectionToVisible() {
    // Selection is applied without animation, to visible cells only.
    for (auto& [ip, cell] : visible_) {
        const bool sel = selected_.count(ip) != 0;
        if (cell->isSelected() != sel) cell->setSelected(sel, false);
    }
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition position) {
    if (!dataLoaded_) computeGeometry();
    // An empty path clears the whole selection.
    if (!ip) {
        selected_.clear();
        applySelectionToVisible();
        return;
    }
    // This never notifies the delegate; only endRowTouch reports selections.
    if (!validIndexPath(*ip)) return;
    // In single selection, the new row replaces every earlier one.
    if (!allowsMultipleSelection_) selected_.clear();
    selected_.insert(*ip);
    for (auto& [p, cell] : visible_) {
        const bool sel = selected_.count(p) != 0;
        if (cell->isSelected() != sel) cell->setSelected(sel, animated);
    }
    // TableViewScrollPosition::None skips scrolling entirely here, unlike scrollToRowAtIndexPath,
    // where None still scrolls a hidden row into view.
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool animated) {
    // Rows that are not selected are ignored; an off-screen row is only removed from selected_.
    if (!selected_.erase(ip)) return;
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // This returns the first path in selected_'s order, not the most recently selected one.
    return *selected_.begin();
}

void TableView::scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated) {
    if (!dataLoaded_) computeGeometry();
    if (!validIndexPath(ip)) return;
    const Rect r = rectForRowAtIndexPath(ip);
    const EdgeInsets in = adjustedContentInset();
    const double h = bounds().height();
    const double visibleH = h - in.top - in.bottom;
    const Point o = contentOffset();
    double y = o.y;
    switch (position) {
        // Top puts the row at the top inset, Middle centres it in the height left between the
        // insets, and Bottom puts its bottom at the bottom inset.
        case TableViewScrollPosition::Top: y = r.minY() - in.top; break;
        case TableViewScrollPosition::Middle: y = r.midY() - in.top - visibleH / 2; break;
        case TableViewScrollPosition::Bottom: y = r.maxY() - h + in.bottom; break;
        case TableViewScrollPosition::None:
            // None scrolls only by as much as reveals the row. With a height of 568, no insets, an
            // offset of 0 and a row spanning 1000 to 1044, y becomes 476.
            if (r.minY() < o.y + in.top)
                y = r.minY() - in.top;
            else if (r.maxY() > o.y + h - in.bottom)
                y = r.maxY() - h + in.bottom;
            break;
    }
    y = std::clamp(y, minContentOffset().y, maxContentOffset().y);
    // The result is clamped into the content range, and nothing is set when the offset would not
    // change.
    if (y != o.y) setContentOffset({o.x, y}, animated);
}

void TableView::selectSectionIndexTitle(int index) {
    auto ds = dataSource_.lock();
    if (!ds || index < 0 || index >= static_cast<int>(indexTitles_.size())) return;
    // The data source maps the title to a section, and an answer out of range is ignored.
    const int section = ds->sectionForSectionIndexTitle(*this, indexTitles_[static_cast<std::size_t>(index)], index);
    if (section < 0 || section >= numberOfSections()) return;
    // Any scroll in progress is stopped, then the view jumps without animation to the section's
    // top, below the unadjusted top inset.
    stopScrolling();
    double y = rectForSection(section).minY() - contentInset().top;
    y = std::clamp(y, minContentOffset().y, maxContentOffset().y);
    setContentOffset({contentOffset().x, y}, false);
}

// --- touches ------------------------------------------------------------------------------------

void TableView::beginRowTouch(IndexPath ip) {
    // A new touch first ends the one before it, with its unhighlight callback.
    cancelRowTouch();
    if (!allowsSelection_ || !validIndexPath(ip)) return;
    auto dl = tableDelegate_.lock();
    // The delegate can refuse, and then the row is neither tracked nor highlighted.
    if (dl && !dl->shouldHighlightRowAtIndexPath(*this, ip)) return;
    touchedRow_ = ip;
    touchHighlighted_ = true;
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setHighlighted(true, false);
    if (dl) dl->didHighlightRowAtIndexPath(*this, ip);
}

void TableView::cancelRowTouch() {
    if (!touchedRow_) return;
    const IndexPath ip = *touchedRow_;
    // touchedRow_ is cleared before any callback, so a delegate that calls back in finds nothing
    // to cancel.
    touchedRow_.reset();
    if (!touchHighlighted_) return;
    touchHighlighted_ = false;
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setHighlighted(false, false);
    if (auto dl = tableDelegate_.lock()) dl->didUnhighlightRowAtIndexPath(*this, ip);
}

void TableView::endRowTouch(bool inside) {
    if (!touchedRow_) return;
    const IndexPath ip = *touchedRow_;
    cancelRowTouch();
    // Nothing is selected if the finger lifted elsewhere, or if a reload made the path invalid
    // meanwhile.
    if (!inside || !validIndexPath(ip)) return;
    auto dl = tableDelegate_.lock();
    // With multiple selection, tapping a selected row toggles it off.
    if (allowsMultipleSelection_ && selected_.count(ip)) {
        deselectRowAtIndexPath(ip, false);
        if (dl) dl->didDeselectRowAtIndexPath(*this, ip);
        return;
    }
    // In single selection, the other rows are deselected and reported before the new row is
    // selected. Tapping the row that is already selected reports didSelect again.
    if (!allowsMultipleSelection_) {
        std::vector<IndexPath> old;
        for (const auto& p : selected_)
            if (p != ip) old.push_back(p);
        for (const auto& p : old) {
            deselectRowAtIndexPath(p, false);
            if (dl) dl->didDeselectRowAtIndexPath(*this, p);
        }
    }
    selected_.insert(ip);
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(true, false);
    if (dl) dl->didSelectRowAtIndexPath(*this, ip);
}

void TableView::tapRowAtIndexPath(IndexPath ip) {
    // This takes the same path as a real touch, so allowsSelection_, shouldHighlight and the
    // highlight callbacks all apply.
    beginRowTouch(ip);
    endRowTouch(true);
}

// Touches reach the table from the cells up the responder chain; a drag is
// the pan recogniser's, which cancels them once it begins.
void TableView::touchesBegan(const Touch& t) {
    // A touch that stopped a scroll does not start a row touch.
    if (touchStoppedScrolling()) return;
    const Point p = convertPointFrom(t.windowLocation, nullptr);
    // Header and footer frames are in the same content coordinates as p, so a touch on one of them
    // never starts a row touch, even over a floating header.
    for (const auto* map : {&headers_, &footers_})
        for (const auto& [s, v] : *map)
            if (v->frame().contains(p)) return;
    if (auto ip = indexPathForRowAtPoint(p)) beginRowTouch(*ip);
}

// Moving the finger does not cancel the touch; touchesEnded checks which row is under it when it
// lifts.
void TableView::touchesMoved(const Touch&) {}

void TableView::touchesEnded(const Touch& t) {
    if (!touchedRow_) return;
    // A drag that began during the touch cancels it without selecting.
    if (isDragging()) {
        cancelRowTouch();
        return;
    }
    const Point p = convertPointFrom(t.windowLocation, nullptr);
    const auto at = indexPathForRowAtPoint(p);
    // The row is selected only if the finger lifts over the same row it went down on.
    endRowTouch(at && *at == *touchedRow_);
}

// touchesCancelled unhighlights the row without selecting it.
void TableView::touchesCancelled(const Touch&) { cancelRowTouch(); }

std::string TableView::debugState() const {
    std::string s = ScrollView::debugState();
    char buf[64];
    int rows = 0;
    for (const auto& sec : sections_) rows += sec.rows();
    // The section and row counts are appended to the scroll view's state.
    std::snprintf(buf, sizeof buf, " sections=%d rows=%d", numberOfSections(), rows);
    s += buf;
    return s;
}

}  // namespace kit
