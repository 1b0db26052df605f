#include "kit/foundation/DelayedCall.h"

namespace kit {

DelayedCall::~DelayedCall() { cancel(); }

bool DelayedCall::start(double seconds, std::function<void()> fn) {
    cancel();
    if (!RunLoop::hasMain() || !fn) return false;
    loop_ = &RunLoop::main();
    loopLife_ = loop_->lifeToken();
    interval_ = seconds;
    repeats_ = false;
    fn_ = std::make_shared<std::function<void()>>(std::move(fn));
    schedule();
    return true;
}

bool DelayedCall::startRepeating(double interval, std::function<void()> fn) {
    if (!start(interval, std::move(fn))) return false;
    repeats_ = true;
    return true;
}

void DelayedCall::schedule() {
    // The task is cancelled before this member goes, so `this` is valid when it runs.
    id_ = loop_->postDelayed(interval_, [this, fn = fn_] {
        id_ = 0;
        if (repeats_) schedule();
        else fn_.reset();  // what the call captured goes with it
        // fn may destroy the owner, and this member with it: nothing after.
        (*fn)();
    });
}

void DelayedCall::cancel() {
    if (id_ && !loopLife_.expired()) loop_->cancel(id_);
    id_ = 0;
    fn_.reset();
}

bool DelayedCall::isPending() const { return id_ != 0 && !loopLife_.expired() && loop_->isPending(id_); }

}  // namespace kit
