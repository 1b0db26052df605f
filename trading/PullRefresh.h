#pragma once
#include <deque>
#include <functional>
#include <memory>

#include "kit/foundation/DelayedCall.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/TableView.h"

// The pull-down of a trading list: started by code a moment after the screen
// loads, ended by the reply, and, when no reply ends it, 15 s after each
// request that was sent while it was open.
class PullRefresh {
public:
    static constexpr double kFirstPullDelay = 0.25;
    static constexpr int kSafetySeconds = 15;

    // Attaches the control with its action and schedules the first pull.
    void attach(const std::shared_ptr<kit::TableView>& table, std::function<void()> action);
    // A request went out: its own end-of-refresh check.
    void requestSent();
    void end();
    bool isRefreshing() const { return header_ && header_->isRefreshing(); }
    const std::shared_ptr<kit::RefreshHeader>& header() const { return header_; }

private:
    std::shared_ptr<kit::RefreshHeader> header_;
    kit::DelayedCall firstPull_;
    std::deque<std::unique_ptr<kit::DelayedCall>> safeties_;
};
