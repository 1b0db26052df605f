/*
 * Keeps the indicator's state in one function-local static that every static member shares. show()
 * and dismiss() update visibility and their counters, and show() also updates the status. Each
 * then forwards to the backend's matching callback when that callback is set. setBackend() swaps
 * only the drawing, and reset() clears state and counters.
 */
#include "app/MVWaitingIndicator.h"

#include "kit/services/ProgressHUD.h"

namespace {

MVWaitingIndicator::Backend hudBackend() {
    return {[](const std::string& status) { kit::ProgressHUD::showWithStatus(status); },
            [] { kit::ProgressHUD::dismiss(); }};
}

struct State {
    // Starts on the HUD backend, so show() and dismiss() draw even before any setBackend() call.
    MVWaitingIndicator::Backend backend = hudBackend();
    bool visible = false;
    std::string status;
    int shows = 0;
    int dismisses = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void MVWaitingIndicator::show(const std::string& status) {
    auto& s = state();
    s.visible = true;
    s.status = status;
    ++s.shows;
    if (s.backend.show) s.backend.show(status);
}

void MVWaitingIndicator::dismiss() {
    auto& s = state();
    s.visible = false;
    ++s.dismisses;
    if (s.backend.dismiss) s.backend.dismiss();
}

bool MVWaitingIndicator::isVisible() { return state().visible; }

const std::string& MVWaitingIndicator::status() { return state().status; }

void MVWaitingIndicator::setBackend(Backend backend) {
    // Only a backend with neither callback falls back to the HUD. One with just a show callback
    // keeps its empty dismiss, which dismiss() then skips.
    state().backend = backend.show || backend.dismiss ? std::move(backend) : hudBackend();
}

int MVWaitingIndicator::showCount() { return state().shows; }

int MVWaitingIndicator::dismissCount() { return state().dismisses; }

// Leaves the backend as it was set.
void MVWaitingIndicator::reset() {
    auto& s = state();
    s.visible = false;
    s.status.clear();
    s.shows = 0;
    s.dismisses = 0;
}
