#include "app/ZTHTTPClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "app/InFlight.h"
#include "app/PendingRequests.h"
#include "app/Service.h"
#include "app/Session.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "kit/net/FormEncoding.h"

namespace {

std::string& baseURLSetting() {
    static std::string url;
    return url;
}

double& timeoutSetting() {
    static double seconds = ZTHTTPClient::kTimeoutSeconds;
    return seconds;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return s;
}

// "scheme://host:port", or "" when url is no absolute URL.
std::string originOf(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return {};
    std::string result;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            result = lower(scheme) + "://" + lower(host) + ":" + port;
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return result;
}

void deliverFailure(const ZTHTTPClient::OperationPtr& op, const ZTHTTPClient::Error& err,
                    const ZTHTTPClient::Failure& failure) {
    Service::showLoadFailView();
    Service::hideWaitingProgressView();
    if (failure) failure(op, err);
}

// The request left, and what came back is no answer of the service: it may
// have acted on it. A 4xx is the server saying it did not take the request; a
// 5xx, a broken or foreign body, a cut-off, the time-out and a connection
// lost after sending say nothing either way (a gateway answers 502/504 while
// the service behind it goes on). A connection never made reached nobody.
bool outcomeUnknown(const kit::HttpResponse& response) {
    if (!response.sent) return false;
    switch (response.error) {
        case kit::HttpError::noConnection:
        case kit::HttpError::timedOut:
        case kit::HttpError::unacceptableContentType:
        case kit::HttpError::badJson:
        case kit::HttpError::notAnObject:
        case kit::HttpError::tooLarge: return true;
        case kit::HttpError::httpStatus: return response.status >= 500;
        default: return false;
    }
}

// The path of a service URL after the base URL ("walletRecords", "loans/7").
std::string servicePath(const std::string& url) {
    const std::string& base = ZTHTTPClient::baseURL();
    return url.rfind(base, 0) == 0 ? url.substr(base.size()) : url;
}

void deliverUnknown(const ZTHTTPClient::OperationPtr& op, const ZTHTTPClient::Error& err,
                    const ZTHTTPClient::Failure& failure, InFlight::Ticket& ticket) {
    Service::showErrorWithMsg(InFlight::kUnknownNotice);
    Service::hideWaitingProgressView();
    // The reload takes over before this request lets go of the control.
    ticket.outcomeUnknown();
    if (failure) failure(op, err);
}

}  // namespace

std::string ZTHTTPClient::Error::description() const {
    std::string text = kit::httpErrorName(code);
    if (statusCode) text += " (" + std::to_string(statusCode) + ")";
    return text;
}

void ZTHTTPClient::FormData::appendPartWithFileURL(const std::string& fileURL, const std::string& name) {
    std::string path = fileURL;
    if (path.rfind("file://", 0) == 0) path.erase(0, 7);
    file_ = kit::HttpFilePart{name, path};
}

void ZTHTTPClient::setBaseURL(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    baseURLSetting() = std::move(url);
}

const std::string& ZTHTTPClient::baseURL() { return baseURLSetting(); }

void ZTHTTPClient::setTimeoutSeconds(double seconds) { timeoutSetting() = seconds > 0 ? seconds : kTimeoutSeconds; }

double ZTHTTPClient::timeoutSeconds() { return timeoutSetting(); }

std::string ZTHTTPClient::urlForPath(std::string_view path) { return baseURL() + std::string(path); }

bool ZTHTTPClient::isServiceOrigin(const std::string& url) {
    const std::string base = originOf(baseURL());
    return !base.empty() && base == originOf(url);
}

kit::HttpHeaders ZTHTTPClient::headersForURL(const std::string& url) {
    kit::HttpHeaders headers;
    auto& defaults = kit::UserDefaults::standard();
    Session::addTokenHeader(headers, url);
    const kit::Json version = defaults.get("info_version");
    if (!kit::isEmptyValue(version)) headers.emplace_back("info_version", kit::textOfValue(version));
    headers.emplace_back("version", kit::Bundle::version());
    headers.emplace_back("platform", "iOS");
    return headers;
}

void ZTHTTPClient::initialize() {
    // The platform client's own reachability watch is not needed: the road never reads it.
    static std::once_flag once;
    std::call_once(once, [] {});
}

ZTHTTPClient::OperationPtr ZTHTTPClient::execute(const std::string& url, const std::string& method,
                                                 const kit::Json& dict, const std::string& mutiPart,
                                                 const std::string& andPartName,
                                                 const BodyBlock& constructingBodyWithBlock, Success done,
                                                 Failure error, Check check) {
    if (method != "GET" && method != "POST" && method != "PUT") return nullptr;
    initialize();

    kit::HttpRequest request;
    request.method = method;
    request.url = url;
    request.timeout = timeoutSeconds();
    request.headers = headersForURL(url);
    // Neither the token's origin nor a re-posted form may be led elsewhere.
    request.sameOriginRedirectsOnly = true;
    request.params = dict.is_object() ? dict : kit::Json::object();
    if (method == "POST") {
        if (!mutiPart.empty()) {
            FormData form;
            form.appendPartWithFileURL(mutiPart, andPartName);
            request.file = form.filePart();
        } else if (constructingBodyWithBlock) {
            FormData form;
            constructingBodyWithBlock(form);
            request.file = form.filePart();
        }
    }

    auto op = std::make_shared<Operation>();
    op->method = method;
    op->url = method == "GET" ? kit::appendQuery(url, request.params) : url;

    // A screen's control that sent this stays inert until its reply arrives,
    // whatever the handlers (or a wrapper that drops the reply) then do.
    std::shared_ptr<InFlight::Ticket> ticket = InFlight::claim();

    if (!kit::HttpClient::hasMain()) {
        // No transfer machinery: the request fails as an unreachable service would.
        kit::RunLoop::main().post([op, error, ticket] {
            if (ticket) ticket->answered();
            deliverFailure(op, Error{kit::HttpError::noConnection, 0}, error);
        });
        return op;
    }

    const std::string shownURL = url;
    // The service's lists are what tells the truth of a request whose reply was lost.
    std::optional<kit::Json> asked;
    if (method == "GET" && isServiceOrigin(url)) asked = request.params;
    kit::HttpClient::main().send(std::move(request), [op, shownURL, asked = std::move(asked), done = std::move(done),
                                                      error = std::move(error),
                                                      check = std::move(check),
                                                      ticket = std::move(ticket)](const kit::HttpResponse& response) {
        op->statusCode = response.status;
        op->responseHeaders = response.headers;
        const Error err{response.error, response.status};
        if (!response.ok() && ticket && ticket->unknownWithoutReply() && outcomeUnknown(response)) {
            deliverUnknown(op, err, error, *ticket);
            return;
        }
        const std::string notice = response.ok() && check ? check(response.json) : std::string();
        const std::string away = ticket ? ticket->nameAwayFromItsScreen() : std::string();
        // Answered: whatever the handlers (or a wrapper dropping the reply) do, the control may act again.
        if (ticket)
            ticket->answered(response.ok() && notice.empty() &&
                             kit::boolValue(kit::valueForKey(response.json, "success")));
        if (!response.ok()) {
            deliverFailure(op, err, error);
            return;
        }
        if (!notice.empty()) {
            Service::showErrorWithMsg(notice);
            Service::hideWaitingProgressView();
            if (error) error(op, Error{kit::HttpError::refused, response.status});
            return;
        }
        if (away.empty()) showMsgWithDict(response.json, shownURL);
        else tellAnswerAway(away, response.json);
        // What it shows of a request whose outcome is not known is heard before anyone acts on it.
        if (asked) PendingRequests::shared().saw(servicePath(shownURL), *asked, response.json);
        if (done) done(op, response.json);
    });
    return op;
}

ZTHTTPClient::OperationPtr ZTHTTPClient::get(const std::string& url, const kit::Json& dict, Success done,
                                             Failure error) {
    return execute(url, "GET", dict, {}, {}, {}, std::move(done), std::move(error));
}

ZTHTTPClient::OperationPtr ZTHTTPClient::post(const std::string& url, const kit::Json& dict, Success done,
                                              Failure error) {
    return execute(url, "POST", dict, {}, {}, {}, std::move(done), std::move(error));
}

ZTHTTPClient::OperationPtr ZTHTTPClient::put(const std::string& url, const kit::Json& dict, Success done,
                                             Failure error) {
    return execute(url, "PUT", dict, {}, {}, {}, std::move(done), std::move(error));
}

ZTHTTPClient::OperationPtr ZTHTTPClient::post(const std::string& url, const kit::Json& dict,
                                              const std::string& multiPart, const std::string& andPartName,
                                              Success done, Failure error) {
    return execute(url, "POST", dict, multiPart, andPartName, {}, std::move(done), std::move(error));
}

ZTHTTPClient::OperationPtr ZTHTTPClient::POST(const std::string& url, const kit::Json& parameters,
                                              const BodyBlock& constructingBodyWithBlock, Success success,
                                              Failure failure) {
    return execute(url, "POST", parameters, {}, {}, constructingBodyWithBlock, std::move(success),
                   std::move(failure));
}

void ZTHTTPClient::tellAnswerAway(const std::string& name, const kit::Json& dict) {
    // Over another screen (another form of the same kind, most often), the
    // service's bare words would read as that screen's answer.
    if (kit::boolValue(kit::valueForKey(dict, "success"))) {
        Service::showHeldNotice("上一笔" + name + "已提交", true);
        return;
    }
    const std::string message = kit::textOfValue(kit::valueForKey(dict, "message"));
    Service::showHeldNotice("上一笔" + name + "未成功" + (message.empty() ? "" : "：" + message), false);
    Service::hideWaitingProgressView();
}

void ZTHTTPClient::showMsgWithDict(const kit::Json& dict, const std::string& Url) {
    const bool success = kit::boolValue(kit::valueForKey(dict, "success"));
    const kit::Json message = kit::valueForKey(dict, "message");
    const bool showsMessage = !kit::isEmptyValue(message) && Url != urlForPath("info");
    if (success) {
        if (showsMessage) Service::showSuccessWithMsg(kit::textOfValue(message));
        return;
    }
    if (showsMessage) Service::showErrorWithMsg(kit::textOfValue(message));
    Service::hideWaitingProgressView();
}
