/*
 * Wires a table's pull and load-more controls and hands out tickets. Each refresh bumps the
 * generation, so a reply that carries an older ticket fails isCurrent.
 */
#include "wallet/PagedLoading.h"

#include "app/Service.h"

void PagedLoading::attach(const std::shared_ptr<kit::ScrollView>& table, std::function<void()> refresh,
                          std::function<void()> loadMore) {
    header_ = kit::RefreshHeader::attach(table, std::move(refresh));
    footer_ = kit::RefreshFooter::attach(table, std::move(loadMore));
    firstRefresh_.start(kFirstRefreshDelay, [this] { header_->beginRefreshing(); });
}

long long PagedLoading::refreshStarted() {
    safety_.start(kSafetySeconds, [this] { endRefreshing(); });
    // Pre-increment: the first refresh gets ticket 1 and the next gets 2, so a load-more sent
    // between them carries 1.
    return ++generation_;
}

std::optional<PagedLoading::LoadMore> PagedLoading::loadMoreStarted() {
    // While offline no request is sent, so the controls are ended here rather than left spinning.
    if (!Service::networkFlag()) {
        endRefreshing();
        return std::nullopt;
    }
    safety_.start(kSafetySeconds, [this] { endRefreshing(); });
    return LoadMore{currentPage_ + 1, generation_};
}

void PagedLoading::endRefreshing() {
    if (header_ && header_->isRefreshing()) header_->endRefreshing();
    if (footer_ && footer_->isRefreshing()) footer_->endRefreshing();
}
