#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "kit/foundation/DelayedCall.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/ScrollView.h"

// The paging of a list screen: a pull-to-refresh header and a load-more
// footer on its table, the first refresh shortly after the screen loads, the
// safety that ends both when no reply does, the page last loaded, and which
// replies still count (a reply to a request made before the latest refresh
// started is dropped).
class PagedLoading {
public:
    // The first refresh starts by itself this long after attaching.
    static constexpr double kFirstRefreshDelay = 0.25;
    // A refresh or load-more no reply ends is ended this long after its request.
    static constexpr int kSafetySeconds = 15;

    // Owned by the screen; the actions run on its own table's controls.
    void attach(const std::shared_ptr<kit::ScrollView>& table, std::function<void()> refresh,
                std::function<void()> loadMore);

    // A request goes out: arms the safety; the ticket names the list it belongs to.
    long long refreshStarted();
    struct LoadMore {
        int page;
        long long ticket;
    };
    // The page after the last one loaded, or nothing while offline (only the
    // first page is ever stored, so there is no more to show): then the
    // footer is ended and nothing is to be sent.
    std::optional<LoadMore> loadMoreStarted();
    // False for a reply to a request made before a later refresh.
    bool isCurrent(long long ticket) const { return ticket == generation_; }
    // Ends whichever control is refreshing.
    void endRefreshing();

    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page) { currentPage_ = page; }

    const std::shared_ptr<kit::RefreshHeader>& header() const { return header_; }
    const std::shared_ptr<kit::RefreshFooter>& footer() const { return footer_; }

private:
    std::shared_ptr<kit::RefreshHeader> header_;
    std::shared_ptr<kit::RefreshFooter> footer_;
    kit::DelayedCall firstRefresh_;
    kit::DelayedCall safety_;
    long long generation_ = 0;
    int currentPage_ = 1;
};
