/*
 * Shows a parsed page in a scroll view. A load passes through navigate (the delegate's
 * shouldStartLoad), startLoad (HTTP send), finishLoad and showDocument; showDocument replaces the
 * document and script context, lays the page out, then runs the inline scripts. generation_ is
 * bumped by each new load, by stopLoading and by loadHTMLString, so stale replies and deferred
 * script navigations see a mismatch and drop out. layoutPage turns blocks into stacked TextLayouts
 * and records link frames; taps go through linkAt to followLink.
 */
#include "kit/web/WebView.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>

#include "kit/foundation/RunLoop.h"
#include "kit/net/FormEncoding.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/GraphicsContext.h"
#include "kit/ui/TextLayout.h"
#include "kit/web/ScriptContext.h"

namespace kit {

namespace {

constexpr const char* kFontName = "HiraKakuProN-W3";

// Counts UTF-8 code points by skipping continuation bytes: a 3-byte string holding one ASCII
// letter and one two-byte letter gives 2.
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Heading levels outside 1-6 are clamped, so level 9 gets 13 and level 0 gets 22.
double fontSizeOf(const HtmlBlock& b) {
    if (b.kind == HtmlBlockKind::Heading) {
        static constexpr double sizes[] = {22, 19, 17, 15, 14, 13};
        return sizes[std::clamp(b.level, 1, 6) - 1];
    }
    return b.kind == HtmlBlockKind::Preformatted ? 14 : 15;
}

// Only s is lowercased, so prefix must already be lowercase.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Substring match on the lowercased header, so "Application/JSON; charset=utf-8", or any type
// containing "json", is shown as plain text.
bool isTextType(const std::string& contentType) {
    std::string t = contentType;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t.find("text/plain") != std::string::npos || t.find("json") != std::string::npos;
}

}  // namespace

// One block's layouts in content coordinates. The spans are byte ranges into the layout's text
// with their resolved URLs, and linkAt tests against them.
struct WebView::LaidBlock {
    struct Span {
        int byteStart = 0;
        int byteEnd = 0;
        std::string url;
    };
    std::shared_ptr<TextLayout> layout;
    Point origin;
    std::shared_ptr<TextLayout> marker;
    Point markerOrigin;
    std::vector<Span> spans;
};

WebView::WebView() { setup(); }

WebView::WebView(Rect frame) : ScrollView(frame) { setup(); }

WebView::~WebView() = default;

void WebView::setup() {
    setBackgroundColor(Color::white());
    setAlwaysBounceVertical(true);
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->setCancelsTouchesInView(false);
    // The location is taken in the view's own coordinates, which for a scroll view are content
    // coordinates, as linkAt expects.
    tap->addAction([this](GestureRecognizer& g) {
        if (g.state() == kGestureRecognized) tapAt(g.locationInView(this));
    });
    addGestureRecognizer(tap);
}

void WebView::loadRequest(WebRequest request) { navigate(std::move(request), WebNavigationType::Other); }

// Shown synchronously once the delegate agrees. A script overrun is reported as timedOut with
// status 0 because no HTTP response exists.
void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    auto d = webDelegate();
    if (d && !d->shouldStartLoad(*this, WebRequest{baseUrl, {}}, WebNavigationType::Other)) return;
    // Bumping the generation makes any fetch still in flight drop its reply.
    ++generation_;
    loading_ = false;
    pageRequest_ = WebRequest{baseUrl, {}};
    if (!showDocument(HtmlDocument::parse(html), baseUrl)) {
        failLoad(WebError{HttpError::timedOut, 0, baseUrl});
        return;
    }
    if (auto d2 = webDelegate()) d2->didFinishLoad(*this);
}

void WebView::stopLoading() {
    // Pending completions and posted script navigations compare against generation_ and return on
    // mismatch.
    ++generation_;
    loading_ = false;
}

void WebView::followLink(const std::string& href) {
    if (startsWithNoCase(href, "javascript:")) {
        // A script link runs in the page; nothing is loaded.
        evaluateScript(percentDecode(href.substr(11), false));
        return;
    }
    // A relative href resolves against the shown page's URL, which is the address after redirects.
    navigate(WebRequest{resolveUrl(url_, href), {}}, WebNavigationType::LinkClicked);
}

void WebView::navigate(WebRequest request, WebNavigationType type) {
    if (auto d = webDelegate(); d && !d->shouldStartLoad(*this, request, type)) return;
    startLoad(std::move(request));
}

void WebView::startLoad(WebRequest request) {
    // Captured before didStartLoad, because the delegate may itself call loadRequest or
    // stopLoading from inside it.
    const std::uint64_t generation = ++generation_;
    loading_ = true;
    if (auto d = webDelegate()) d->didStartLoad(*this);
    if (generation != generation_) return;  // the delegate started something else

    // Weak, so a reply that arrives after the view is gone is ignored.
    std::weak_ptr<View> weak = weak_from_this();
    auto done = [weak, generation, request](const HttpResponse& response) {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->generation_ != generation) return;
        self->finishLoad(request, response);
    };
    // With no HTTP client, the failure is posted to the run loop, so the delegate hears of it
    // after loadRequest returns rather than from inside it.
    if (!HttpClient::hasMain()) {
        HttpResponse none;
        none.error = HttpError::noConnection;
        RunLoop::main().post([done, none] { done(none); });
        return;
    }
    HttpRequest http("GET", request.url, request.headers);
    HttpClient::main().send(std::move(http), std::move(done));
}

void WebView::finishLoad(const WebRequest& request, const HttpResponse& response) {
    loading_ = false;
    // These decoding errors still come with a body worth showing; an error status counts only when
    // a body came with it. Anything else fails the load and keeps the old page.
    const bool delivered = response.ok() || response.error == HttpError::badJson ||
                           response.error == HttpError::notAnObject ||
                           response.error == HttpError::unacceptableContentType ||
                           (response.error == HttpError::httpStatus && !response.body.empty());
    if (!delivered) {
        failLoad(WebError{response.error, response.status, request.url});
        return;
    }
    // Prefers the response's URL, so a redirected page resolves its links against where it ended
    // up.
    const std::string pageUrl = response.url.empty() ? request.url : response.url;
    pageRequest_ = request;
    const bool scriptsDone = showDocument(isTextType(response.header("Content-Type"))
                                              ? HtmlDocument::plainText(response.body)
                                              : HtmlDocument::parse(response.body),
                                          pageUrl);
    // A script that ran past its budget fails the load.
    if (!scriptsDone) {
        failLoad(WebError{HttpError::timedOut, response.status, request.url});
        return;
    }
    if (auto d = webDelegate()) d->didFinishLoad(*this);
}

void WebView::failLoad(const WebError& error) {
    if (auto d = webDelegate()) d->didFailLoad(*this, error);
}

bool WebView::showDocument(HtmlDocument document, const std::string& url) {
    url_ = url;
    document_ = std::move(document);
    // A fresh context per page, so no globals carry over from the previous page.
    script_ = std::make_unique<ScriptContext>(url_, document_.title);
    std::weak_ptr<View> weak = weak_from_this();
    script_->setNavigationHandler([weak](const std::string& target) {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->scriptNavigation(target);
    });
    laidWidth_ = -1;
    layoutPage();
    // Every new page starts scrolled to the top.
    setContentOffset(minContentOffset());
    // Scripts run after the page is laid out, each on its own: one that throws stops alone.
    const std::vector<std::string> scripts = document_.scripts;
    bool done = true;
    for (const auto& s : scripts) {
        if (!script_) break;
        script_->run(s);
        if (script_->timedOut()) {
            // The page's script world is abandoned with the script that would not end.
            script_.reset();
            done = false;
            break;
        }
    }
    setNeedsDisplay();
    return done;
}

// The generation is taken now, so a later load or stopLoading cancels this deferred navigation.
// The target resolves against the current page URL.
void WebView::scriptNavigation(const std::string& target) {
    // Asked while a script runs: the navigation starts once the script is done.
    std::weak_ptr<View> weak = weak_from_this();
    const std::uint64_t generation = generation_;
    const std::string url = resolveUrl(url_, target);
    RunLoop::main().post([weak, generation, url] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->generation_ != generation) return;
        self->navigate(WebRequest{url, {}}, WebNavigationType::Other);
    });
}

std::string WebView::evaluateScript(const std::string& script) {
    if (!script_) return {};
    return script_->evaluate(script);
}

// Relays out only when the width changes; a change of height alone keeps the layout.
void WebView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    if (bounds().width() != laidWidth_) layoutPage();
}

// Blocks stack from kMargin, and a block's height is added to y after its layout. The gap after a
// heading is 8, after a list item 6 and after anything else 12; a heading that is not first also
// gets 8 above. List items indent 18 per level past the first, so level 3 indents 36.
void WebView::layoutPage() {
    laid_.clear();
    links_.clear();
    const double width = bounds().width();
    laidWidth_ = width;
    if (width <= 0) return;
    const Color textColor = Color::hex(0x333333);
    const Color linkColor = Color::hex(0x1E6FD9);
    double y = kMargin;
    bool first = true;
    for (const auto& block : document_.blocks) {
        const double size = fontSizeOf(block);
        const double indent = block.kind == HtmlBlockKind::ListItem ? 18.0 * (block.level - 1) : 0;
        AttributedString text;
        LaidBlock laid;
        // Runs are tracked in two units: code points for the attribute ranges, bytes for the Pango
        // span indices.
        std::size_t cp = 0;
        for (const auto& run : block.runs) {
            const std::size_t byteStart = text.string().size();
            const std::size_t start = cp;
            text.append(run.text);
            cp += codePoints(run.text);
            const TextRange range{start, cp - start};
            if (run.bold) text.setFont(Font::boldSystem(size), range);
            if (!run.href.empty()) {
                text.setColor(linkColor, range);
                text.setUnderline(true, range);
                laid.spans.push_back({static_cast<int>(byteStart), static_cast<int>(text.string().size()),
                                      resolveUrl(url_, run.href)});
            }
        }
        TextStyle style;
        style.font = Font(kFontName, size);
        if (block.kind == HtmlBlockKind::Heading) style.font = Font::boldSystem(size);
        style.color = textColor;
        style.numberOfLines = 0;
        style.lineBreakMode = LineBreakMode::WordWrap;
        style.lineSpacing = block.kind == HtmlBlockKind::Heading ? 2 : 5;
        if (block.kind == HtmlBlockKind::Heading && !first) y += 8;
        double markerWidth = 0;
        if (!block.marker.empty()) {
            // The marker hangs left of the item's text, so wrapped lines line up.
            TextStyle markerStyle = style;
            markerStyle.numberOfLines = 1;
            laid.marker = std::make_shared<TextLayout>(block.marker, markerStyle);
            laid.markerOrigin = {kMargin + indent, y};
            markerWidth = laid.marker->size().width + 5;
        }
        // Floored at 10, so a very narrow view still gets a layout: a width of 40 with both
        // margins at 15 gives 10.
        const double textWidth = std::max(10.0, width - 2 * kMargin - indent - markerWidth);
        laid.layout = std::make_shared<TextLayout>(text, style, textWidth);
        laid.origin = {kMargin + indent + markerWidth, y};
        // For each link, finds the line of its first byte and merges the x ranges on that line
        // only, so a wrapped link's frame covers just its first line. Values are in Pango units
        // and are divided by PANGO_SCALE.
        PangoLayout* pl = laid.layout->pango();
        for (const auto& span : laid.spans) {
            if (!pl) break;
            int line = 0, x = 0;
            pango_layout_index_to_line_x(pl, span.byteStart, FALSE, &line, &x);
            PangoRectangle pos{};
            pango_layout_index_to_pos(pl, span.byteStart, &pos);
            int* ranges = nullptr;
            int count = 0;
            if (PangoLayoutLine* l = pango_layout_get_line_readonly(pl, line))
                pango_layout_line_get_x_ranges(l, span.byteStart, span.byteEnd, &ranges, &count);
            // Starts at the first byte's x, so the frame keeps a left edge even when the line
            // reports no ranges.
            double left = x, right = x;
            for (int i = 0; i < count; ++i) {
                left = std::min<double>(left, ranges[2 * i]);
                right = std::max<double>(right, ranges[2 * i + 1]);
            }
            g_free(ranges);
            const std::string linkText = text.string().substr(static_cast<std::size_t>(span.byteStart),
                                                              static_cast<std::size_t>(span.byteEnd - span.byteStart));
            links_.push_back({linkText, span.url,
                              Rect(laid.origin.x + left / PANGO_SCALE, laid.origin.y + double(pos.y) / PANGO_SCALE,
                                   (right - left) / PANGO_SCALE, double(pos.height) / PANGO_SCALE)});
        }
        y += laid.layout->size().height;
        y += block.kind == HtmlBlockKind::Heading ? 8 : block.kind == HtmlBlockKind::ListItem ? 6 : 12;
        laid_.push_back(std::move(laid));
        first = false;
    }
    setContentSize({width, y + kMargin});
    setNeedsDisplay();
}

// The first block whose box holds p decides: a point outside the text or between spans gives
// nullopt without trying later blocks. Blocks without links are skipped.
std::optional<std::string> WebView::linkAt(Point p) const {
    for (const auto& laid : laid_) {
        if (laid.spans.empty() || !laid.layout->pango()) continue;
        const Size s = laid.layout->size();
        const Rect box(laid.origin.x, laid.origin.y, laid.layout->layoutWidth(), s.height);
        if (!box.contains(p)) continue;
        int index = 0, trailing = 0;
        const bool inside = pango_layout_xy_to_index(laid.layout->pango(), int((p.x - laid.origin.x) * PANGO_SCALE),
                                                     int((p.y - laid.origin.y) * PANGO_SCALE), &index, &trailing);
        if (!inside) return std::nullopt;
        for (const auto& span : laid.spans)
            if (index >= span.byteStart && index < span.byteEnd) return span.url;
        return std::nullopt;
    }
    return std::nullopt;
}

bool WebView::tapAt(Point p) {
    auto target = linkAt(p);
    if (!target) return false;
    followLink(*target);
    return true;
}

void WebView::draw(GraphicsContext& ctx, Rect rect) {
    // Filled only when the page sets a background; otherwise the view's own white background
    // shows.
    if (document_.background) ctx.fillRect(rect, *document_.background);
    const Color textColor = Color::hex(0x333333);
    for (const auto& laid : laid_) {
        const Rect box(laid.origin.x, laid.origin.y, laid.layout->layoutWidth(), laid.layout->size().height);
        // Skips blocks lying wholly above or below the dirty rect.
        if (box.maxY() < rect.minY() || box.minY() > rect.maxY()) continue;
        if (laid.marker) ctx.drawText(*laid.marker, laid.markerOrigin, textColor);
        ctx.drawText(*laid.layout, laid.origin, textColor);
    }
}

std::string WebView::debugState() const {
    std::string s = ScrollView::debugState();
    // Adds " loading" after the base state, without a leading space when the base state is empty.
    if (loading_) s += s.empty() ? "loading" : " loading";
    return s;
}

}  // namespace kit
