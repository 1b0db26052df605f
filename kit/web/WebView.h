#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/net/HttpClient.h"
#include "kit/ui/ScrollView.h"
#include "kit/web/HtmlDocument.h"

namespace kit {

class ScriptContext;
class TextLayout;
class WebView;

// A page to load: the URL and the header fields of this one request.
struct WebRequest {
    std::string url;
    HttpHeaders headers;
};

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

struct WebError {
    HttpError code = HttpError::none;
    long status = 0;
    std::string url;
};

// Everything optional. Every navigation asks shouldStartLoad first, the
// first load included; false leaves the page as it is.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoad(WebView&, const WebRequest&, WebNavigationType) { return true; }
    virtual void didStartLoad(WebView&) {}
    virtual void didFinishLoad(WebView&) {}
    virtual void didFailLoad(WebView&, const WebError&) {}
};

// A link as laid out: frame is its first line's stretch, in content coordinates.
struct WebLink {
    std::string text;
    std::string url;  // resolved against the page
    Rect frame;
};

// A small web view: fetches a page over the current HttpClient, parses its
// HTML, runs its inline scripts (see ScriptContext) and draws its text:
// headings, paragraphs, lists, line breaks and links, which a tap follows.
// Only the request given to loadRequest carries its header fields; links
// followed inside the page load without them. A page answered with an error
// status is still shown (as browsers do); a transport failure keeps the old
// page and reports didFailLoad, and so does a page whose script runs past its
// time budget (code timedOut; the page stays, without its scripts).
class WebView : public ScrollView {
public:
    WebView();
    explicit WebView(Rect frame);
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> webDelegate() const { return webDelegate_.lock(); }
    void setWebDelegate(std::weak_ptr<WebViewDelegate> d) { webDelegate_ = std::move(d); }

    void loadRequest(WebRequest request);
    // Shows markup without fetching; baseUrl resolves its links.
    void loadHTMLString(const std::string& html, const std::string& baseUrl);
    // Drops the load in flight: its reply is ignored and nothing more is reported.
    void stopLoading();
    bool isLoading() const { return loading_; }
    // Follows `url` as a tapped link would (navigation type LinkClicked).
    void followLink(const std::string& url);

    // The shown page: its URL after redirects ("" before the first page),
    // title and text (blocks one per line, list markers included).
    const std::string& url() const { return url_; }
    const std::string& pageTitle() const { return document_.title; }
    std::string pageText() const { return document_.text(); }
    const HtmlDocument& document() const { return document_; }
    // The request the shown page was loaded with, as asked (headers included).
    const std::optional<WebRequest>& pageRequest() const { return pageRequest_; }

    // Runs script in the shown page and returns the result as text ("" when
    // there is no page, for undefined and null, and when the script fails).
    std::string evaluateScript(const std::string& script);

    const std::vector<WebLink>& links() const { return links_; }
    // A tap at p (bounds = content coordinates); follows the link there and
    // answers true, or answers false when p holds no link.
    bool tapAt(Point p);
    std::optional<std::string> linkAt(Point p) const;

    void draw(GraphicsContext& ctx, Rect rect) override;
    std::string className() const override { return "WebView"; }
    std::string visibleText() const override { return pageTitle(); }
    std::string debugState() const override;

    static constexpr double kMargin = 15;
    static const char* textColorHex() { return "333333"; }
    static const char* linkColorHex() { return "1E6FD9"; }

protected:
    void boundsSizeDidChange() override;

private:
    struct LaidBlock;
    void setup();
    void navigate(WebRequest request, WebNavigationType type);
    void startLoad(WebRequest request);
    void finishLoad(const WebRequest& request, const HttpResponse& response);
    void failLoad(const WebError& error);
    // False when a script ran past its time budget (ScriptContext::timeBudget).
    bool showDocument(HtmlDocument document, const std::string& url);
    void layoutPage();
    void scriptNavigation(const std::string& url);

    std::weak_ptr<WebViewDelegate> webDelegate_;
    std::string url_;
    std::optional<WebRequest> pageRequest_;
    HtmlDocument document_;
    std::unique_ptr<ScriptContext> script_;
    std::vector<LaidBlock> laid_;
    std::vector<WebLink> links_;
    double laidWidth_ = -1;
    bool loading_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace kit
