// Where a push goes and what its record holds, apart from the screens it opens:
// its own unit, so the push fuzz target builds only this.
#include "app/AppDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Values.h"

void AppDelegate::routeRemoteNotification(const kit::Json& payload) {
    if (!payload.is_object()) return;
    const auto dataIt = payload.find("data");
    const kit::Json data = dataIt == payload.end() ? kit::Json() : *dataIt;
    const long long pageId = kit::integerValue(kit::valueForKey(payload, "pageId"));
    if (pageId == 3) {
        kit::NotificationCenter::defaultCenter().post(kRemoteStock, nullptr, data);
    } else if (pageId == 2) {
        kit::NotificationCenter::defaultCenter().post(kRemoteMsg, nullptr, data);
    }
}

kit::Json AppDelegate::recordFromUserInfo(const kit::Json& userInfo) {
    if (userInfo.is_object()) return userInfo;
    if (userInfo.is_string()) {
        kit::Json parsed = kit::Json::parse(userInfo.get_ref<const std::string&>(), nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object()) return parsed;
    }
    return kit::Json::object();
}
