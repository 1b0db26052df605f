// A push payload as the push client hands it over: routed, and its record read.
#include <cstddef>
#include <cstdint>

#include "app/AppDelegate.h"
#include "FuzzCheck.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kit::Json payload = kit::Json::parse(data, data + size, nullptr, false);
    if (payload.is_discarded()) return 0;
    int routed = 0;
    kit::Json record;
    kit::Observation msg(&routed, AppDelegate::kRemoteMsg, nullptr, [&](const kit::Notification& note) {
        ++routed;
        record = AppDelegate::recordFromUserInfo(note.userInfo);
    });
    kit::Observation stock(&routed, AppDelegate::kRemoteStock, nullptr, [&](const kit::Notification& note) {
        ++routed;
        record = AppDelegate::recordFromUserInfo(note.userInfo);
    });
    AppDelegate::routeRemoteNotification(payload);
    // One route at most, and what a screen gets is always a record.
    FUZZ_CHECK(routed <= 1);
    if (routed) FUZZ_CHECK(record.is_object());
    FUZZ_CHECK(AppDelegate::recordFromUserInfo(payload).is_object());
    return 0;
}
