/*
 * Implements the recording share service: platform configuration, the callback URL schemes derived
 * from it, inbound URL checks against those schemes, and the share-sheet flow. presentShareSheet
 * filters and de-duplicates the requested platforms, stores the request with a single pending
 * completion, and shows the sheet. finishSheet records the choice and hands that completion out
 * once. Installed platforms are only those a test sets.
 */
#include "kit/services/ShareService.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "kit/services/ShareSheetView.h"

namespace kit {

std::string sharePlatformTitle(SharePlatform p) {
    switch (p) {
        case SharePlatform::WeChatSession: return "微信好友";
        case SharePlatform::WeChatTimeline: return "微信朋友圈";
        case SharePlatform::Weibo: return "新浪微博";
        case SharePlatform::QQ: return "QQ";
    }
    return {};
}

std::string sharePlatformName(SharePlatform p) {
    switch (p) {
        case SharePlatform::WeChatSession: return "wechat-session";
        case SharePlatform::WeChatTimeline: return "wechat-timeline";
        case SharePlatform::Weibo: return "weibo";
        case SharePlatform::QQ: return "qq";
    }
    return {};
}

ShareContent ShareRequest::contentFor(SharePlatform p) const {
    auto it = content.find(p);
    if (it != content.end()) return it->second;
    // A platform without its own entry gets no title or URL, only the request's text and image.
    return ShareContent{{}, text, imageName, {}};
}

ShareService& ShareService::shared() {
    static ShareService s;
    return s;
}

void ShareService::configureWeChat(std::string appId, std::string appSecret, std::string url) {
    weChat_ = {std::move(appId), std::move(appSecret), std::move(url)};
}

void ShareService::configureQQ(std::string appId, std::string appKey, std::string url) {
    qq_ = {std::move(appId), std::move(appKey), std::move(url)};
}

void ShareService::configureWeibo(std::string redirectUrl, std::string appKey) {
    weibo_ = {std::move(redirectUrl), std::move(appKey)};
}

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// This follows URL scheme syntax: a letter first, then letters, digits, plus, minus or dot.
bool isSchemeText(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
}

// At most ten digits keeps the value within unsigned long long, so the stoull below cannot
// overflow.
bool isDigits(const std::string& s) {
    return !s.empty() && s.size() <= 10 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

std::set<std::string> ShareService::schemes() const {
    std::set<std::string> out;
    // The WeChat id becomes the scheme itself, lower-cased; an id with other characters adds
    // nothing.
    if (isSchemeText(weChat_.appId)) out.insert(lower(weChat_.appId));
    if (isDigits(qq_.appId)) {
        out.insert("tencent" + qq_.appId);
        const unsigned long long id = std::stoull(qq_.appId);
        // Ids above 32 bits would need more than eight hex digits, so only the tencent scheme is
        // added for them. Example: id 100 gives "tencent100" and "qq00000064".
        if (id <= 0xffffffffULL) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "qq%08llx", id);
            out.insert(hex);
        }
    }
    // An empty Weibo key adds nothing, even though "wb" alone would pass the scheme check.
    if (!weibo_.appKey.empty() && isSchemeText("wb" + weibo_.appKey)) out.insert(lower("wb" + weibo_.appKey));
    return out;
}

bool ShareService::handleOpenURL(const std::string& url) {
    const auto colon = url.find(':');
    // A URL with no colon or nothing after it, such as "wb123:", is rejected.
    if (colon == std::string::npos || colon + 1 >= url.size()) return false;
    const std::string scheme = url.substr(0, colon);
    if (!isSchemeText(scheme)) return false;
    // Whitespace anywhere from the colon onward makes the URL malformed.
    if (url.find_first_of(" \t\r\n", colon) != std::string::npos) return false;
    if (schemes().count(lower(scheme)) == 0) return false;
    acceptedURLs_.push_back(url);
    return true;
}

const ShareRequest& ShareService::presentShareSheet(ShareRequest request, Completion completion) {
    request.shownPlatforms.clear();
    for (SharePlatform p : request.platforms) {
        // Not-installed platforms are dropped only when hiding is on, and duplicates keep their
        // first position.
        if (hideNotInstalled_ && !isInstalled(p)) continue;
        if (std::find(request.shownPlatforms.begin(), request.shownPlatforms.end(), p) == request.shownPlatforms.end())
            request.shownPlatforms.push_back(p);
    }
    requests_.push_back(std::move(request));
    // A new sheet replaces any completion not yet called, and that older one is then never called.
    completion_ = std::move(completion);
    ShareSheetView::present(requests_.back().shownPlatforms);
    // The reference points into requests_, so the next request or a reset invalidates it.
    return requests_.back();
}

void ShareService::finishSheet(bool chosen, SharePlatform platform) {
    if (chosen) chosen_.push_back(platform);
    // The completion is taken out and cleared before the call, so a completion that opens another
    // sheet keeps its new one, and a second finishSheet calls nothing.
    auto done = std::move(completion_);
    completion_ = {};
    if (done) done(chosen, platform);
}

// Every field returns to its default, including configuration, installed platforms and the
// records.
void ShareService::reset() { *this = ShareService(); }

}  // namespace kit
