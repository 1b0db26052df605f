/*
 * Builds message-centre request URLs and chooses, per call, between a plain gated request, a
 * cached GET, or a stored reply while offline. The system and activity sources are the only ones
 * with a store key, and only their first page goes through the cache.
 */
#include "home/MVMessageTool.h"

#include "app/MVToolSupport.h"
#include "app/Service.h"
#include "kit/foundation/Values.h"
#include "kit/net/FormEncoding.h"

namespace {
using M = MVToolSupport::Method;

std::string messagesURL(const std::string& rest) { return MVToolSupport::url("msg/" + rest); }
std::string value(const kit::Json& param, const char* key) { return kit::encodedValue(kit::valueForKey(param, key)); }
}  // namespace

// Compares the source's text form, so only the texts 100 and 200 map to a key; anything else
// returns empty.
std::string MVMessageTool::cacheKeyForSource(const kit::Json& source) {
    const std::string text = kit::textOfValue(source);
    if (text == "100") return "SystemMessageList";
    if (text == "200") return "ActivityMessageList";
    return "";
}

void MVMessageTool::getMessagesWithParam(const kit::Json& param, Success success, Failure andError) {
    const std::string url = messagesURL("list?pageIndex=" + value(param, "pageIndex") + "&pageSize=" +
                                        value(param, "pageSize") + "&status=" + value(param, "status") +
                                        "&source=" + value(param, "source"));
    const std::string key = cacheKeyForSource(kit::valueForKey(param, "source"));
    if (key.empty()) return MVToolSupport::gated(M::GET, url, nullptr, std::move(success), std::move(andError));
    // Page 1 of a cached source goes through cachedGet under that source's key.
    if (kit::textOfValue(kit::valueForKey(param, "pageIndex")) == "1")
        return MVToolSupport::cachedGet(url, nullptr, key, std::move(success), std::move(andError));
    // A later page while offline gets the stored first-page reply with a null first argument; with
    // nothing stored, neither callback runs and no request is sent.
    if (!Service::isConnectionAvailable()) {
        const kit::Json stored = MVToolSupport::storedReply(key);
        if (!stored.is_null() && success) success(nullptr, stored);
        return;
    }
    MVToolSupport::gated(M::GET, url, nullptr, std::move(success), std::move(andError));
}

void MVMessageTool::putMarkReadMessagesWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::PUT, messagesURL("mark?msgId=" + value(param, "ID")), nullptr, std::move(success),
                         std::move(andError));
}

void MVMessageTool::getUnReadMessagesSuccess(Success success, Failure andError) {
    MVToolSupport::cachedGet(messagesURL("count"), nullptr, "MessageUnReadCount", std::move(success),
                             std::move(andError));
}
