/*
 * Drives the pull-down control of a trading list, from its first scheduled pull to its end by
 * reply or by a per-request time limit.
 */
#include "trading/PullRefresh.h"

void PullRefresh::attach(const std::shared_ptr<kit::TableView>& table, std::function<void()> action) {
    header_ = kit::RefreshHeader::attach(table, std::move(action));
    firstPull_.start(kFirstPullDelay, [this] { header_->beginRefreshing(); });
}

void PullRefresh::requestSent() {
    while (!safeties_.empty() && !safeties_.front()->isPending()) safeties_.pop_front();
    auto check = std::make_unique<kit::DelayedCall>();
    // Each request gets its own 15 s check, and the earliest one to fire ends the refresh.
    check->start(kSafetySeconds, [this] { end(); });
    safeties_.push_back(std::move(check));
}

void PullRefresh::end() {
    // This does nothing when no refresh is open, so checks that fire after a reply has ended it
    // change nothing.
    if (isRefreshing()) header_->endRefreshing();
}
