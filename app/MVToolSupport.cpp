/*
 * Implements the four reply policies on top of ZTHTTPClient::execute. Each policy shows the
 * waiting indicator when asked and wraps or passes on the caller's handlers; they differ in when
 * the indicator is hidden and in which replies reach success. cachedGet adds a UserDefaults store
 * under the caller's key, which is read when offline or, if the options ask for it, when a reply
 * is refused.
 */
#include "app/MVToolSupport.h"

#include "app/Service.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"

namespace {

// An empty failure handler is tested for and skipped, so the client always receives a callable.
MVToolSupport::Failure passFailure(MVToolSupport::Failure failure) {
    return [failure = std::move(failure)](const ZTHTTPClient::OperationPtr& op, const ZTHTTPClient::Error& err) {
        if (failure) failure(op, err);
    };
}

}  // namespace

std::string MVToolSupport::url(std::string_view path) { return ZTHTTPClient::urlForPath(path); }

ZTHTTPClient::OperationPtr MVToolSupport::send(Method method, const std::string& url, const kit::Json& params,
                                               Success done, Failure error, Check check) {
    // Any method other than GET or POST is sent as PUT.
    const char* name = method == Method::GET ? "GET" : method == Method::POST ? "POST" : "PUT";
    // The three middle arguments are passed empty.
    return ZTHTTPClient::execute(url, name, params, {}, {}, {}, std::move(done), std::move(error), std::move(check));
}

void MVToolSupport::gated(Method method, const std::string& url, const kit::Json& params, Success success,
                          Failure failure, Indicator indicator, bool keepIndicator, Check check) {
    const bool shown = indicator == Indicator::Shown;
    if (shown) Service::showWaitingProgressView();
    send(
        method, url, params,
        [success = std::move(success), hide = shown && !keepIndicator](const ZTHTTPClient::OperationPtr& op,
                                                                       const kit::Json& reply) {
            if (!isSuccess(reply)) return;
            // The indicator is hidden before success runs, so a handler that shows it again keeps
            // it up.
            if (hide) Service::hideWaitingProgressView();
            if (success) success(op, reply);
        },
        passFailure(std::move(failure)), std::move(check));
}

void MVToolSupport::ungated(Method method, const std::string& url, const kit::Json& params, Success success,
                            Failure failure, Indicator indicator) {
    const bool shown = indicator == Indicator::Shown;
    if (shown) Service::showWaitingProgressView();
    send(
        method, url, params,
        [success = std::move(success), shown](const ZTHTTPClient::OperationPtr& op, const kit::Json& reply) {
            // The indicator is hidden for every reply, whatever its success field says.
            if (shown) Service::hideWaitingProgressView();
            if (success) success(op, reply);
        },
        passFailure(std::move(failure)));
}

void MVToolSupport::forwarded(Method method, const std::string& url, const kit::Json& params, Success success,
                              Failure failure, Indicator indicator) {
    // The indicator is shown here but never hidden by this wrapper, and the caller's success
    // handler gets the reply unchanged.
    if (indicator == Indicator::Shown) Service::showWaitingProgressView();
    send(method, url, params, std::move(success), std::move(failure));
}

kit::Json MVToolSupport::storedReply(const std::string& key) {
    kit::Json stored = kit::UserDefaults::standard().get(key);
    // A stored value that is not an object, including nothing stored, reads as null.
    return stored.is_object() ? stored : kit::Json();
}

void MVToolSupport::cachedGet(const std::string& url, const kit::Json& params, const std::string& key,
                              Success success, Failure failure, CacheOptions options) {
    if (!Service::isConnectionAvailable()) {
        // With cached off, being offline means no request and no handler call at all.
        if (!options.cached) return;
        const kit::Json stored = storedReply(key);
        // success runs synchronously with a null operation, so handlers must not rely on op on
        // this path.
        if (!stored.is_null() && success) success(nullptr, stored);
        return;
    }
    const bool shown = options.indicator == Indicator::Shown;
    if (shown) Service::showWaitingProgressView();
    send(
        MVToolSupport::Method::GET, url, params,
        [success = std::move(success), key, options, shown](const ZTHTTPClient::OperationPtr& op,
                                                            const kit::Json& reply) {
            if (!isSuccess(reply)) {
                // refused sees the raw reply, and the indicator is not hidden on this path.
                if (options.refused) options.refused(reply);
                // The stored reply stands in only when both fallbackOnRefusal and cached are set.
                if (!options.fallbackOnRefusal || !options.cached) return;
                const kit::Json stored = storedReply(key);
                if (!stored.is_null() && success) success(nullptr, stored);
                return;
            }
            if (shown) Service::hideWaitingProgressView();
            // Only accepted replies are cleaned.
            kit::Json cleaned = Service::processDictionaryIsNSNull(reply);
            if (options.cached) {
                auto& defaults = kit::UserDefaults::standard();
                // The store takes the only cleaned copy unless the caller wants one too. A
                // reply larger than any real one is shown but never kept (the older copy stays).
                const bool stored = defaults.setIfNoLargerThan(
                    key, options.handOnCleaned ? cleaned : std::move(cleaned), kMaxStoredReplyBytes);
                // Nothing is synchronized when the store refused an oversized reply.
                if (stored && options.synchronize) defaults.synchronize();
            }
            // The ternary reads cleaned only when it was copied above rather than moved; otherwise
            // the raw reply is passed on.
            if (success) success(op, options.handOnCleaned ? cleaned : reply);
        },
        passFailure(std::move(failure)));
}

void MVToolSupport::cachedGet(const std::string& url, const kit::Json& params, const std::string& key,
                              Success success, Failure failure) {
    // The short form uses the default options: indicator shown, cached, synchronized, and no
    // fallback.
    cachedGet(url, params, key, std::move(success), std::move(failure), CacheOptions{});
}
