#pragma once
#include <functional>
#include <memory>

#include "kit/foundation/RunLoop.h"

namespace kit {

// A call on the main run loop, held by its owner as a member. It never runs
// after the member is destroyed, so the callback may capture the owner's
// `this`. Starting it again while a call is pending replaces that call: a
// debounce. No destructor of the owner needs to cancel anything.
//
//   kit::DelayedCall restyle_;
//   restyle_.start(0.1, [this] { updateButton(); });
class DelayedCall {
public:
    DelayedCall() = default;
    ~DelayedCall();
    DelayedCall(const DelayedCall&) = delete;
    DelayedCall& operator=(const DelayedCall&) = delete;

    // Cancels a pending call and schedules fn `seconds` from now. Without a
    // main run loop nothing is scheduled and false is returned.
    bool start(double seconds, std::function<void()> fn);
    // Calls fn every `interval` seconds until cancelled or restarted.
    bool startRepeating(double interval, std::function<void()> fn);
    void cancel();
    bool isPending() const;

private:
    void schedule();

    RunLoop* loop_ = nullptr;
    std::weak_ptr<const void> loopLife_;
    TaskId id_ = 0;
    double interval_ = 0;
    bool repeats_ = false;
    std::shared_ptr<std::function<void()>> fn_;
};

}  // namespace kit
