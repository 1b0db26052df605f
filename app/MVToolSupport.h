#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Values.h"

// The four fixed ways an endpoint wrapper judges a reply (gated, ungated,
// forwarded, cached GET), shared by the wrappers of every subsystem.
class MVToolSupport {
public:
    using Success = ZTHTTPClient::Success;
    using Failure = ZTHTTPClient::Failure;
    using Check = ZTHTTPClient::Check;

    enum class Method { GET, POST, PUT };
    // No real cached reply comes near this; a larger one is handed on but never
    // written to the store.
    static constexpr std::size_t kMaxStoredReplyBytes = 256u << 10;
    // Silent endpoints neither show nor hide the waiting indicator.
    enum class Indicator { Shown, Silent };

    struct CacheOptions {
        Indicator indicator = Indicator::Shown;
        bool handOnCleaned = false;      // the success handler gets the cleaned copy
        bool synchronize = true;         // write the store at once
        bool fallbackOnRefusal = false;  // a refused reply hands on the stored one, with no operation
        bool cached = true;              // false: the same road, but nothing stored or taken from the store
        std::function<void(const kit::Json&)> refused;  // sees a refused reply, after the client's notice
    };

    // `success` read as a boolean; absent or null is false.
    static bool isSuccess(const kit::Json& reply) { return kit::boolValue(kit::valueForKey(reply, "success")); }
    // The base URL followed by path.
    static std::string url(std::string_view path);
    // Sends through the request road by method.
    static ZTHTTPClient::OperationPtr send(Method method, const std::string& url, const kit::Json& params,
                                           Success done, Failure error, Check check = nullptr);

    // Success true: hide the indicator (unless kept or silent), then success(op, reply).
    // Anything else reaches no handler. A reply that check refuses is a failure (see ZTHTTPClient::Check).
    static void gated(Method method, const std::string& url, const kit::Json& params, Success success,
                      Failure failure, Indicator indicator = Indicator::Shown, bool keepIndicator = false,
                      Check check = nullptr);
    // Every reply hides the indicator and reaches success(op, reply).
    static void ungated(Method method, const std::string& url, const kit::Json& params, Success success,
                        Failure failure, Indicator indicator = Indicator::Shown);
    // The caller's handlers go to the road unchanged; the indicator stays up on success.
    static void forwarded(Method method, const std::string& url, const kit::Json& params, Success success,
                          Failure failure, Indicator indicator = Indicator::Shown);
    // Offline (the connectivity flag off): no request; the stored reply, if any, reaches
    // success with no operation before this returns. Online: a true reply is cleaned and
    // stored under key, then handed on as received.
    static void cachedGet(const std::string& url, const kit::Json& params, const std::string& key, Success success,
                          Failure failure, CacheOptions options);
    static void cachedGet(const std::string& url, const kit::Json& params, const std::string& key, Success success,
                          Failure failure);
    // The reply stored under key, or null.
    static kit::Json storedReply(const std::string& key);
};
