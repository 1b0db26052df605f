#pragma once
#include <memory>
#include <string>

#include "app/JavaScriptBridge.h"
#include "app/JavaScriptBridgeDelegate.h"
#include "app/KDNoNetView.h"
#include "app/KDNotNetViewDelegate.h"
#include "app/MVWebModel.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/web/WebView.h"

// The web page screen: rules, agreements and help pages of the service.
// Pushed (back image) or, with fromController "close", the root of a
// presented stack (close image). Every appearance puts up its content anew:
// the page when the network is on, else the no-network view; the new content
// replaces the old. The first load carries "api_token" (when not empty and
// only to the service's origin), "version" and "platform"; App Store links
// and call-in links are never loaded.
class MVWebController : public ZTBaseController,
                        public kit::WebViewDelegate,
                        public JavaScriptBridgeDelegate,
                        public KDNotNetViewDelegate {
public:
    MVWebController();
    // initWithModel: the screen with the model's title and URL.
    explicit MVWebController(const MVWebModel& model);

    void initWebWithWebModel(const MVWebModel& model);
    std::shared_ptr<kit::WebView> getWebview() override { return webView_; }

    void viewWillDisappear(bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;
    void setupView();
    void leftItemClick() override;
    void rightItemClick() override;
    bool shouldStartLoad(kit::WebView& webView, const kit::WebRequest& request,
                         kit::WebNavigationType navigationType) override;
    void setupWebView();
    void setupNoNetView();
    void reloadData(KDNoNetView& view) override;
    void didStartLoad(kit::WebView& webView) override;
    void didFinishLoad(kit::WebView& webView) override;
    void didFailLoad(kit::WebView& webView, const kit::WebError& error) override;
    void copy(const kit::Json& arg) override;

    const std::string& webTitle() const { return title_; }
    const std::string& url() const { return url_; }
    const std::string& fromController() const { return fromController_; }
    void setFromController(std::string from) { fromController_ = std::move(from); }
    const std::shared_ptr<JavaScriptBridge>& javaScriptBridge() const { return javaScriptBridge_; }
    const std::shared_ptr<KDNoNetView>& noNetView() const { return noNetView_; }
    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }

    // The header fields of the page's first load, in the order sent.
    static kit::HttpHeaders headersForPage(const std::string& url);
    // The App Store's web host right after a "://" that is not at the start, in any case.
    static bool isAppStoreLink(const std::string& url);

    KIT_CLASS_NAME(MVWebController)

    static constexpr const char* kAppStoreHost = "itunes.apple.com";
    static constexpr const char* kCloseMode = "close";
    static constexpr const char* kCopiedNotice = "复制成功";
    static constexpr double kBarsHeight = 64;

private:
    std::shared_ptr<MVWebController> self();
    void removeContent();

    std::string title_;
    std::string url_;
    std::shared_ptr<JavaScriptBridge> javaScriptBridge_;
    std::string fromController_;
    std::shared_ptr<KDNoNetView> noNetView_;
    std::shared_ptr<kit::WebView> webView_;
};
