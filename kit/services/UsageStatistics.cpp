#include "kit/services/UsageStatistics.h"

#include "kit/foundation/RunLoop.h"

namespace kit {

UsageStatistics& UsageStatistics::shared() {
    static UsageStatistics s;
    return s;
}

void UsageStatistics::record(EventKind kind, std::string name) {
    const double t = RunLoop::hasMain() ? RunLoop::main().now() : 0;
    events_.push_back({kind, std::move(name), t});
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
    record(EventKind::PageBegin, name);
    ++open_[name];
    openSince_[name].push_back(events_.back().time);
}

void UsageStatistics::endPage(const std::string& name) {
    record(EventKind::PageEnd, name);
    // An end without a begin is recorded but measures nothing.
    auto it = open_.find(name);
    if (it == open_.end()) return;
    auto& since = openSince_[name];
    seconds_[name] += events_.back().time - since.front();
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

void UsageStatistics::reset() { *this = UsageStatistics(); }

}  // namespace kit
