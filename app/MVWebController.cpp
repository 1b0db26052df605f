/*
 * Drives the web screen by rebuilding its content on every appearance. With a connection it builds
 * a web view that loads the model's URL with extra headers; without one it builds a no-network
 * view, whose reload call runs the same choice again. The controller is the delegate of the web
 * view, the no-network view and the JavaScript bridge, each through a weak pointer from self().
 * self() must therefore yield a live shared owner when viewDidLoad and the setup methods run. Load
 * callbacks show and hide the shared waiting view, while shouldStartLoad refuses App Store links
 * and links the bridge handles.
 */
#include "app/MVWebController.h"

#include <algorithm>
#include <cctype>

#include "app/Service.h"
#include "app/Session.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Screen.h"

MVWebController::MVWebController() = default;

MVWebController::MVWebController(const MVWebModel& model) { initWebWithWebModel(model); }

void MVWebController::initWebWithWebModel(const MVWebModel& model) {
    title_ = model.title;
    url_ = model.url;
}

std::shared_ptr<MVWebController> MVWebController::self() {
    // Null when no shared owner holds this controller; the delegates set from it then stay empty.
    return kit::weakOf(this).lock();
}

void MVWebController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    javaScriptBridge_ = std::make_shared<JavaScriptBridge>();
    // The bridge is made once, before any appearance, so shouldStartLoad can always consult it
    // afterwards.
    javaScriptBridge_->setDelegate(std::weak_ptr<JavaScriptBridgeDelegate>(self()));
}

void MVWebController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    setupView();
    setTitle(title_);
    // Only the exact mode "close" gets the close image; any other value, empty included, gets the
    // back image.
    if (fromController_ == kCloseMode)
        createNavLeftItemWithTitle(std::nullopt, std::string(), std::nullopt, std::string("common_close_gray"));
    else
        createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"), std::nullopt, std::string());
    changeNavStyle();
    changeGrayBgColor();
}

void MVWebController::viewWillDisappear(bool animated) { ZTBaseController::viewWillDisappear(animated); }

void MVWebController::setupView() {
    if (Service::isConnectionAvailable())
        setupWebView();
    else
        setupNoNetView();
}

void MVWebController::removeContent() {
    if (webView_) {
        // The old page must not report into the screen any more.
        const bool wasLoading = webView_->isLoading();
        webView_->setWebDelegate({});
        webView_->stopLoading();
        webView_->removeFromSuperview();
        webView_.reset();
        if (wasLoading) hidenWaitngView();
    }
    if (noNetView_) {
        noNetView_->setDelegate({});
        noNetView_->removeFromSuperview();
        noNetView_.reset();
    }
}

kit::HttpHeaders MVWebController::headersForPage(const std::string& url) {
    kit::HttpHeaders headers;
    // The token header comes first (it may add nothing), then version and platform, in this order.
    Session::addTokenHeader(headers, url);
    headers.emplace_back("version", kit::Bundle::version());
    headers.emplace_back("platform", "iOS");
    return headers;
}

void MVWebController::setupWebView() {
    // Clears any earlier page or no-network view first, so repeated appearances never stack
    // content.
    removeContent();
    const kit::Size screen = kit::Screen::size();
    // The page fills the screen less kBarsHeight: a 375 by 667 screen gives a 375 by 603 view at
    // the origin.
    auto web = std::make_shared<kit::WebView>(kit::Rect(0, 0, screen.width, screen.height - kBarsHeight));
    web->setBackgroundColor(kit::Color::clear());
    web->setOpaque(false);
    web->setWebDelegate(std::weak_ptr<kit::WebViewDelegate>(self()));
    webView_ = web;
    web->loadRequest(kit::WebRequest{url_, headersForPage(url_)});
    view()->addSubview(web);
}

void MVWebController::setupNoNetView() {
    removeContent();
    auto noNet = KDNoNetView::init();
    noNet->setDelegate(std::weak_ptr<KDNotNetViewDelegate>(self()));
    noNetView_ = noNet;
    view()->addSubview(noNet);
}

void MVWebController::reloadData(KDNoNetView&) { setupView(); }

void MVWebController::leftItemClick() {
    // Hides the waiting view before leaving, since a page may still be loading.
    hidenWaitngView();
    ZTBaseController::leftItemClick();
}

void MVWebController::rightItemClick() {
    // In any other mode the right item does nothing.
    if (fromController_ == kCloseMode) dismissViewControllerAnimated(true);
}

bool MVWebController::isAppStoreLink(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string needle = "://";
    needle.append(kAppStoreHost);
    const std::size_t at = lower.find(needle);
    return at != std::string::npos && at > 0;
}

bool MVWebController::shouldStartLoad(kit::WebView&, const kit::WebRequest& request, kit::WebNavigationType) {
    if (isAppStoreLink(request.url)) return false;
    // A URL the bridge takes as a call into the app is consumed there and never loaded as a page.
    if (javaScriptBridge_ && javaScriptBridge_->doCallApp(request.url)) return false;
    return true;
}

// The waiting view is global: whichever of finish, fail or leaving comes first hides it for every
// screen.
void MVWebController::didStartLoad(kit::WebView&) { showWaitingView(); }
void MVWebController::didFinishLoad(kit::WebView&) { hidenWaitngView(); }
void MVWebController::didFailLoad(kit::WebView&, const kit::WebError&) { hidenWaitngView(); }

void MVWebController::copy(const kit::Json& arg) {
    // Anything but a text "message" in an object is ignored: no change, no notice.
    if (!arg.is_object() || !arg.contains("message") || !arg["message"].is_string()) return;
    kit::Pasteboard::general().setString(arg["message"].get<std::string>());
    Service::showSuccessWithMsg(kCopiedNotice);
}
