/*
 * Serves a table from sections built up front. attach makes one model and installs it as both the
 * table's data source and its delegate. Each query looks up a section or row by index with bounds
 * checks, answering zero, null or the base delegate's default when out of range. Selecting a row
 * runs its closure. The six scroll calls the table sends its delegate are passed on to a second,
 * weakly held scroll delegate, so scrolling can still be heard while the model occupies the
 * delegate slot.
 */
#include "kit/ui/StaticTable.h"

namespace kit {

std::shared_ptr<StaticTable> StaticTable::attach(TableView& table, std::vector<Section> sections,
                                                 std::weak_ptr<ScrollViewDelegate> scrollDelegate) {
    // One object fills both roles, so row content and row heights come from the same sections.
    auto model = std::make_shared<StaticTable>(std::move(sections));
    model->setScrollDelegate(std::move(scrollDelegate));
    table.setDataSource(model);
    table.setDelegate(model);
    return model;
}

const StaticTable::Section* StaticTable::section(int index) const {
    // Negative or too-large indices give null, and every caller turns that into a neutral answer.
    if (index < 0 || index >= static_cast<int>(sections_.size())) return nullptr;
    return &sections_[static_cast<std::size_t>(index)];
}

const StaticTable::Row* StaticTable::row(IndexPath indexPath) const {
    const Section* s = section(indexPath.section);
    if (!s || indexPath.row < 0 || indexPath.row >= static_cast<int>(s->rows.size())) return nullptr;
    return &s->rows[static_cast<std::size_t>(indexPath.row)];
}

int StaticTable::numberOfSections(TableView&) { return static_cast<int>(sections_.size()); }

int StaticTable::numberOfRowsInSection(TableView&, int index) {
    const Section* s = section(index);
    return s ? static_cast<int>(s->rows.size()) : 0;
}

std::shared_ptr<TableViewCell> StaticTable::cellForRowAtIndexPath(TableView&, IndexPath indexPath) {
    const Row* r = row(indexPath);
    return r ? r->cell : nullptr;
}

double StaticTable::heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    const Row* r = row(indexPath);
    // A missing row counts as automatic, and automatic falls back to the base delegate's height.
    const double h = r ? r->height.get() : TableView::kAutomaticDimension;
    return h == TableView::kAutomaticDimension ? TableViewDelegate::heightForRowAtIndexPath(tableView, indexPath) : h;
}

double StaticTable::heightForHeaderInSection(TableView& tableView, int index) {
    const Section* s = section(index);
    // A section's own header height is returned as it stands, automatic or not; only an index out
    // of range takes the base default.
    return s ? s->headerHeight.get() : TableViewDelegate::heightForHeaderInSection(tableView, index);
}

double StaticTable::heightForFooterInSection(TableView& tableView, int index) {
    const Section* s = section(index);
    return s ? s->footerHeight.get() : TableViewDelegate::heightForFooterInSection(tableView, index);
}

std::shared_ptr<View> StaticTable::viewForHeaderInSection(TableView&, int index) {
    const Section* s = section(index);
    return s ? s->header : nullptr;
}

std::shared_ptr<View> StaticTable::viewForFooterInSection(TableView&, int index) {
    const Section* s = section(index);
    return s ? s->footer : nullptr;
}

void StaticTable::didSelectRowAtIndexPath(TableView&, IndexPath indexPath) {
    const Row* r = row(indexPath);
    if (r && r->onSelect) {
        // The copy keeps the callable alive while it runs even if the Row holding it goes away.
        auto run = r->onSelect;  // the call may replace the description
        run();
    }
}

void StaticTable::scrollViewDidScroll(ScrollView& s) {
    // When the scroll delegate is gone, every forwarded call is dropped silently.
    if (auto d = scrollDelegate_.lock()) d->scrollViewDidScroll(s);
}
void StaticTable::scrollViewWillBeginDragging(ScrollView& s) {
    if (auto d = scrollDelegate_.lock()) d->scrollViewWillBeginDragging(s);
}
void StaticTable::scrollViewDidEndDragging(ScrollView& s, bool willDecelerate) {
    if (auto d = scrollDelegate_.lock()) d->scrollViewDidEndDragging(s, willDecelerate);
}
void StaticTable::scrollViewWillBeginDecelerating(ScrollView& s) {
    if (auto d = scrollDelegate_.lock()) d->scrollViewWillBeginDecelerating(s);
}
void StaticTable::scrollViewDidEndDecelerating(ScrollView& s) {
    if (auto d = scrollDelegate_.lock()) d->scrollViewDidEndDecelerating(s);
}
void StaticTable::scrollViewDidEndScrollingAnimation(ScrollView& s) {
    if (auto d = scrollDelegate_.lock()) d->scrollViewDidEndScrollingAnimation(s);
}

}  // namespace kit
