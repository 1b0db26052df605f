#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/Json.h"
#include "kit/net/HttpClient.h"

// The one road of every service call: builds the request with the
// application's headers, shows the reply's message, hides the waiting
// indicator when the call did not succeed, and hands the reply on.
// Class operations only; nothing carries over from one request to the next.
class ZTHTTPClient {
public:
    // The request as sent; handlers only pass it on.
    struct Operation {
        std::string method;
        std::string url;  // with the query of a GET
        long statusCode = 0;
        kit::HttpHeaders responseHeaders;
    };
    using OperationPtr = std::shared_ptr<Operation>;

    struct Error {
        kit::HttpError code = kit::HttpError::none;
        long statusCode = 0;
        std::string description() const;
    };

    using Success = std::function<void(const OperationPtr& operation, const kit::Json& reply)>;
    using Failure = std::function<void(const OperationPtr& operation, const Error& error)>;

    // Handed to a body-building block: what the multipart body holds besides the parameters.
    class FormData {
    public:
        void appendPartWithFileURL(const std::string& fileURL, const std::string& name);
        const std::optional<kit::HttpFilePart>& filePart() const { return file_; }

    private:
        std::optional<kit::HttpFilePart> file_;
    };
    using BodyBlock = std::function<void(FormData&)>;

    // Judges a reply that arrived whole, before anything of it is shown: a
    // non-empty text refuses it. A refused reply is a failure (refused) with
    // that text as its notice; the waiting indicator goes.
    using Check = std::function<std::string(const kit::Json& reply)>;

    // Returns the started operation, or nullptr when the method is not exactly
    // "GET", "POST" or "PUT" (then neither handler ever runs).
    static OperationPtr execute(const std::string& url, const std::string& method, const kit::Json& dict,
                                const std::string& mutiPart, const std::string& andPartName,
                                const BodyBlock& constructingBodyWithBlock, Success done, Failure error,
                                Check check = nullptr);
    static OperationPtr get(const std::string& url, const kit::Json& dict, Success done, Failure error);
    static OperationPtr post(const std::string& url, const kit::Json& dict, Success done, Failure error);
    static OperationPtr put(const std::string& url, const kit::Json& dict, Success done, Failure error);
    static OperationPtr post(const std::string& url, const kit::Json& dict, const std::string& multiPart,
                             const std::string& andPartName, Success done, Failure error);
    static OperationPtr POST(const std::string& url, const kit::Json& parameters,
                             const BodyBlock& constructingBodyWithBlock, Success success, Failure failure);

    // Which notice a reply gives, and whether the waiting indicator goes.
    static void showMsgWithDict(const kit::Json& dict, const std::string& Url);
    // The same for the reply of a request whose screen the person has left:
    // told by name ("上一笔提现100.55元已提交", "上一笔提现100.55元未成功：…").
    static void tellAnswerAway(const std::string& name, const kit::Json& dict);
    // Class set-up, once.
    static void initialize();

    // --- configuration ---------------------------------------------------------
    // The service's base URL, process-wide; a missing final "/" is added.
    static void setBaseURL(std::string url);
    static const std::string& baseURL();
    // baseURL() + path, by plain concatenation.
    static std::string urlForPath(std::string_view path);
    // The headers a request to url carries, in the order sent.
    static kit::HttpHeaders headersForURL(const std::string& url);
    // True when url has the base URL's scheme, host and port.
    static bool isServiceOrigin(const std::string& url);

    static constexpr double kTimeoutSeconds = 15;
    // Process-wide: the whole-request time-out of every call (kTimeoutSeconds);
    // a test shortens it rather than wait fifteen real seconds.
    static void setTimeoutSeconds(double seconds);
    static double timeoutSeconds();
};
