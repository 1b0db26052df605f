#include "wallet/PagedLoading.h"

void PagedLoading::attach(const std::shared_ptr<kit::ScrollView>& table, std::function<void()> refresh,
                          std::function<void()> loadMore) {
    header_ = kit::RefreshHeader::attach(table, std::move(refresh));
    footer_ = kit::RefreshFooter::attach(table, std::move(loadMore));
    firstRefresh_.start(kFirstRefreshDelay, [this] { header_->beginRefreshing(); });
}

long long PagedLoading::refreshStarted() {
    safety_.start(kSafetySeconds, [this] { endRefreshing(); });
    return ++generation_;
}

long long PagedLoading::loadMoreStarted() {
    safety_.start(kSafetySeconds, [this] { endRefreshing(); });
    return generation_;
}

void PagedLoading::endRefreshing() {
    if (header_ && header_->isRefreshing()) header_->endRefreshing();
    if (footer_ && footer_->isRefreshing()) footer_->endRefreshing();
}
