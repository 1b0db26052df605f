#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace kit {

// Stand-in for the usage-statistics service: records the calls, sends nothing.
class UsageStatistics {
public:
    enum class EventKind { Start, CheckUpdate, PageBegin, PageEnd };
    struct Event {
        EventKind kind;
        std::string name;  // the page name for page events
        double time = 0;   // run-loop clock; 0 without a run loop
    };

    static UsageStatistics& shared();

    // The policy is the service's number for how often it reports (1 = batched at launch).
    void start(std::string appKey, int reportPolicy, std::string channel);
    void checkUpdate();
    void beginPage(const std::string& name);
    void endPage(const std::string& name);

    bool isStarted() const { return started_; }
    const std::string& appKey() const { return appKey_; }
    int reportPolicy() const { return reportPolicy_; }
    const std::string& channel() const { return channel_; }
    int updateChecks() const { return updateChecks_; }
    // The latest events, at most kKeptEvents of them: a long session forgets the
    // oldest (the sums below still count every visit).
    static constexpr std::size_t kKeptEvents = 256;
    const std::deque<Event>& events() const { return events_; }
    // Pages begun and not yet ended, with how many times each is open.
    const std::map<std::string, int>& openPages() const { return open_; }
    // Seconds spent on a page, summed over its closed visits (run-loop clock).
    double pageSeconds(const std::string& name) const;

    void reset();

private:
    // Returns the event's time.
    double record(EventKind kind, std::string name);

    bool started_ = false;
    std::string appKey_;
    int reportPolicy_ = 0;
    std::string channel_;
    int updateChecks_ = 0;
    std::deque<Event> events_;
    std::map<std::string, int> open_;
    std::map<std::string, std::vector<double>> openSince_;
    std::map<std::string, double> seconds_;
};

}  // namespace kit
