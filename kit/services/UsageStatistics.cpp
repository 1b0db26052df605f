/*
 * Keeps an in-memory log of statistics calls in one shared instance. start, checkUpdate, beginPage
 * and endPage each add an event to a bounded deque. Page begins and ends are matched by name to
 * add up the seconds spent on each page.
 */
#include "kit/services/UsageStatistics.h"

#include "kit/foundation/RunLoop.h"

namespace kit {

UsageStatistics& UsageStatistics::shared() {
    static UsageStatistics s;
    return s;
}

double UsageStatistics::record(EventKind kind, std::string name) {
    const double t = RunLoop::hasMain() ? RunLoop::main().now() : 0;
    events_.push_back({kind, std::move(name), t});
    // Only the oldest event is dropped, leaving at most kKeptEvents; the sums live in separate
    // maps and are unaffected.
    if (events_.size() > kKeptEvents) events_.pop_front();
    return t;
}

void UsageStatistics::start(std::string appKey, int reportPolicy, std::string channel) {
    started_ = true;
    appKey_ = std::move(appKey);
    reportPolicy_ = reportPolicy;
    channel_ = std::move(channel);
    record(EventKind::Start, {});
}

void UsageStatistics::checkUpdate() {
    ++updateChecks_;
    record(EventKind::CheckUpdate, {});
}

void UsageStatistics::beginPage(const std::string& name) {
    const double t = record(EventKind::PageBegin, name);
    ++open_[name];
    // A page begun twice keeps both start times, and ends use them up oldest first: begins at 1
    // and 3 with ends at 4 and 10 add 3 + 7 = 10 seconds.
    openSince_[name].push_back(t);
}

void UsageStatistics::endPage(const std::string& name) {
    const double t = record(EventKind::PageEnd, name);
    // An end without a begin is recorded but measures nothing.
    auto it = open_.find(name);
    if (it == open_.end()) return;
    auto& since = openSince_[name];
    seconds_[name] += t - since.front();
    since.erase(since.begin());
    if (--it->second == 0) {
        open_.erase(it);
        openSince_.erase(name);
    }
}

double UsageStatistics::pageSeconds(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
}

// Every field returns to a fresh instance's defaults, including the event log and the open pages.
void UsageStatistics::reset() { *this = UsageStatistics(); }

}  // namespace kit
