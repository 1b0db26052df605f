#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kit {

enum class SharePlatform { WeChatSession, WeChatTimeline, Weibo, QQ };

// "微信好友", "微信朋友圈", "新浪微博", "QQ".
std::string sharePlatformTitle(SharePlatform p);
// Stable short names for dumps and tests: "wechat-session", "wechat-timeline", "weibo", "qq".
std::string sharePlatformName(SharePlatform p);

struct ShareContent {
    std::string title;
    std::string text;
    std::string imageName;
    std::string url;
    friend bool operator==(const ShareContent&, const ShareContent&) = default;
};

// One request for the share sheet, as the screen made it.
struct ShareRequest {
    std::string appKey;
    std::string text;
    std::string imageName;
    std::vector<SharePlatform> platforms;  // in the order asked
    std::map<SharePlatform, ShareContent> content;
    // Filled by the service: the platforms the sheet offers (not-installed ones
    // left out when hiding them).
    std::vector<SharePlatform> shownPlatforms;
    // What to show for a platform: its own content, else the request's text and image.
    ShareContent contentFor(SharePlatform p) const;
};

// Stand-in for the social-sharing service: configuration, the inbound-URL
// handler and a recorder of share requests. Nothing is sent anywhere.
class ShareService {
public:
    // Told which platform the person chose, or nothing (cancel).
    using Completion = std::function<void(bool chosen, SharePlatform platform)>;

    static ShareService& shared();

    void setAppKey(std::string key) { appKey_ = std::move(key); }
    const std::string& appKey() const { return appKey_; }

    // Each configured platform adds the URL scheme its client calls back with:
    // WeChat the application id, QQ "tencent<id>" and "QQ<id in 8 hex digits>",
    // Weibo "wb<application key>".
    void configureWeChat(std::string appId, std::string appSecret, std::string url);
    void configureQQ(std::string appId, std::string appKey, std::string url);
    void configureWeibo(std::string redirectUrl, std::string appKey = {});

    struct WeChatConfig { std::string appId, appSecret, url; };
    struct QQConfig { std::string appId, appKey, url; };
    struct WeiboConfig { std::string redirectUrl, appKey; };
    const WeChatConfig& weChat() const { return weChat_; }
    const QQConfig& qq() const { return qq_; }
    const WeiboConfig& weibo() const { return weibo_; }

    void setHidesNotInstalledPlatforms(bool hide) { hideNotInstalled_ = hide; }
    bool hidesNotInstalledPlatforms() const { return hideNotInstalled_; }
    // No platform client is installed on the desktop; tests may pretend otherwise.
    void setInstalledPlatforms(std::set<SharePlatform> installed) { installed_ = std::move(installed); }
    bool isInstalled(SharePlatform p) const { return installed_.count(p) != 0; }

    // An inbound URL from another application: true only for a well-formed URL
    // whose scheme (ignoring case) belongs to a configured platform.
    bool handleOpenURL(const std::string& url);
    const std::vector<std::string>& acceptedURLs() const { return acceptedURLs_; }
    std::set<std::string> schemes() const;  // lower case

    // Records the request and shows the sheet on the key window, when there is
    // one. Returns the recorded request (with shownPlatforms filled).
    const ShareRequest& presentShareSheet(ShareRequest request, Completion completion = {});
    const std::vector<ShareRequest>& requests() const { return requests_; }
    // Platforms chosen on sheets, in order (the stand-in shares nothing).
    const std::vector<SharePlatform>& chosenPlatforms() const { return chosen_; }
    // The sheet calls this; so can tests without a window.
    void finishSheet(bool chosen, SharePlatform platform);

    void reset();

private:
    std::string appKey_;
    WeChatConfig weChat_;
    QQConfig qq_;
    WeiboConfig weibo_;
    bool hideNotInstalled_ = false;
    std::set<SharePlatform> installed_;
    std::vector<std::string> acceptedURLs_;
    std::vector<ShareRequest> requests_;
    std::vector<SharePlatform> chosen_;
    Completion completion_;
};

}  // namespace kit
