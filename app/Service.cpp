/*
 * Static helpers shared across the app: regex checks on JSON text, masking and formatting of text,
 * a null-cleaning copy of replies, notices and the waiting indicator, and login state kept in user
 * defaults. Notices are KDNoticeView subviews of MVNoticeHost's last window. Each new notice first
 * removes the unheld ones, while held notices stay and push later ones down beneath them. Success
 * notices arrive only after kSuccessNoticeDelay on the main run loop. Logout wipes the defaults
 * except a fixed set of keys.
 */
#include "app/Service.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "app/KDNoticeView.h"
#include "app/MVNoticeHost.h"
#include "app/MVWaitingIndicator.h"
#include "app/PendingRequests.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Regex.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "kit/services/PushClient.h"

namespace {

const char* const kPhonePattern = "(^(13[0-9]|14[57]|15[0-9]|18[0-9]|17[0678])[0-9]{8}$)";
const char* const kCaptchaPattern = "(^[\\d]{6}$)";
const char* const kBankcardPattern = "(^([0-9]{16,19})$)";
const char* const kChineseNamePattern = "(^([\\x{4E00}-\\x{9FA5}]{2,20})$)";
const char* const kIdentityPattern = "(^(\\d{15}$|^\\d{18}$|^\\d{17}(\\d|X|x))$)";

// Defaults keys that survive logout; every other key is removed there.
constexpr std::array<std::string_view, 5> kKeptAtLogout = {
    "networkStatus", "isFirstSeeSpeedCapital", "isFirstSeeMyCapital", "CFBundleVersion", "firstEnterCommissions"};

void presentNotice(const std::string& message, bool success, bool held = false) {
    auto window = MVNoticeHost::lastWindow();
    if (!window) return;
    // One notice at a time, but for those held: a success notice comes late, after the reply's own.
    Service::hideAlertView();
    // Beneath the held ones still up.
    double below = 0;
    // The offset is the lowest bottom edge among held notices, measured from KDNoticeView::kTop. A
    // held notice reaching kTop + 50 puts the new one 50 lower; with none held the offset is 0.
    for (const auto& view : window->subviews())
        if (const auto* shown = dynamic_cast<const KDNoticeView*>(view.get()); shown && shown->isHeld())
            below = std::max(below, shown->frame().maxY() - KDNoticeView::kTop);
    auto notice = KDNoticeView::create();
    notice->setContent(message);
    notice->setSuccess(success);
    notice->setHeld(held);
    notice->fadeInView(window, true, true, below);
}

// A success notice comes late, after the reply's own.
void presentSuccessLater(const std::string& message, bool held) {
    // Without a main run loop the success notice is dropped. The message is captured by value, so
    // it outlives the caller's string.
    if (!kit::RunLoop::hasMain()) return;
    kit::RunLoop::main().postDelayed(Service::kSuccessNoticeDelay, [message, held] { presentNotice(message, true, held); });
}

}  // namespace

// --- tests and checks ---------------------------------------------------------------

bool Service::whetherAnEmptyString(const kit::Json& value) { return kit::isEmptyValue(value); }

bool Service::determineThePhoneNumberFormat(const kit::Json& text) { return kit::matches(kPhonePattern, text); }

bool Service::isRightFormatPhoneCaptcha(const kit::Json& text) { return kit::matches(kCaptchaPattern, text); }

bool Service::judgmentBankcardFormat(const kit::Json& text) { return kit::matches(kBankcardPattern, text); }

bool Service::judgmentBankBranchFormat(const kit::Json& text) { return kit::matches(kChineseNamePattern, text); }

bool Service::determineNameFormat(const kit::Json& text) { return kit::matches(kChineseNamePattern, text); }

bool Service::determineIdentityFormat(const kit::Json& text) { return kit::matches(kIdentityPattern, text); }

// Zero and negatives fail the lower bound: 0 and -100 give false, while 100 and 300 give true.
bool Service::isMultipleOfOneHundred(long long number) { return number >= 100 && number % 100 == 0; }

bool Service::isMultipleOfOneThousand(long long number) { return number >= 1000 && number % 1000 == 0; }

// --- masking and text helpers ---------------------------------------------------------

std::string Service::encryptionPhoneNumber(const std::string& text) {
    // Characters 4 to 7 become "****"; a shorter text is masked as far as it goes.
    const std::size_t length = kit::utf8Length(text);
    // Example: an 11-character number keeps 3 characters, then four stars, then the characters
    // from the eighth on, so it stays 11 long. A 5-character text becomes 3 characters plus "****"
    // with nothing after, 7 long.
    if (length <= 3) return text;
    const std::size_t end = std::min<std::size_t>(7, length);
    return kit::utf8Prefix(text, 3) + "****" + kit::utf8Substring(text, end);
}

std::string Service::encryptionBankcard(const std::string& text) {
    const std::size_t length = kit::utf8Length(text);
    // Lengths count UTF-8 characters: 16 characters give 12 stars followed by the last four.
    if (length <= 4) return text;
    return std::string(length - 4, '*') + kit::utf8Suffix(text, 4);
}

std::string Service::encryptionName(const std::string& text) {
    const std::size_t length = kit::utf8Length(text);
    // Three characters keep the first and add "**", and four keep the first two, so for two or
    // more the result keeps the input's length.
    if (length < 2) return text;
    if (length == 2) return kit::utf8Prefix(text, 1) + "*";
    return kit::utf8Prefix(text, length - 2) + "**";
}

std::string Service::getMd5_32Bit_String(const std::string& text) { return kit::md5Hex(text); }

std::string Service::getBankcardStingByNormalString(const std::string& text) {
    const std::size_t length = kit::utf8Length(text);
    // Only a nonzero multiple of five passes: 20 characters become the first 19, a space, and the
    // last one; any other length is returned unchanged.
    if (length < 4 || length % 5 != 0) return text;
    return kit::utf8Prefix(text, length - 1) + " " + kit::utf8Suffix(text, 1);
}

std::string Service::removeSpacesFromString(const std::string& text) { return kit::removeSpaces(text); }

// --- formatting --------------------------------------------------------------------

std::string Service::formatAmountNumber(const kit::Json& amount) { return kit::formatAmount(amount); }

std::string Service::formatTimeStamp(const kit::Json& millis) { return kit::timeText(millis); }

std::string Service::formatDateStamp(const kit::Json& millis) { return kit::dateTimeText(millis); }

std::string Service::formatDayStamp(const kit::Json& millis) { return kit::dayText(millis); }

std::string Service::formatTenThousandAmout(long long amount) { return kit::tenThousandText(amount); }

long long Service::monthLengthForString(const std::string& period) {
    // An empty period counts as one month.
    if (period.empty()) return 1;
    const std::size_t at = kit::findText(period, "个月");
    // Without the unit the whole text is the month count.
    if (at == std::string::npos) return static_cast<long long>(kit::utf8Length(period));
    // With the unit found, the count is the position kit::findText returns for it.
    return static_cast<long long>(at);
}

kit::Json Service::processDictionaryIsNSNull(const kit::Json& value) {
    // A walk over a stack of its own: a reply's nesting never becomes call depth.
    kit::Json out = value;
    // Pointers into out stay valid, because only leaf values are replaced and no container is
    // resized.
    std::vector<kit::Json*> pending{&out};
    while (!pending.empty()) {
        kit::Json& node = *pending.back();
        pending.pop_back();
        const bool isObject = node.is_object();
        if (!isObject && !node.is_array()) continue;
        for (auto& child : node) {
            const bool nullish =
                child.is_null() || (child.is_string() && child.get_ref<const std::string&>() == "<null>");
            // Structured children are queued and never rewritten, and only scalars inside objects
            // are replaced, so a null in an array stays null. For example,
            // {"a":null,"b":[null,{"c":"<null>"}]} gives {"a":"","b":[null,{"c":""}]}.
            if (child.is_structured()) pending.push_back(&child);
            else if (isObject && nullish) child = "";
        }
    }
    return out;
}

// --- notices, waiting indicator, state -------------------------------------------------

void Service::showSuccessWithMsg(const std::string& message) {
    // Unheld notices go now, and again when the success appears after kSuccessNoticeDelay, so an
    // unheld error shown in between is also removed.
    hideAlertView();
    presentSuccessLater(message, false);
}

void Service::showErrorWithMsg(const std::string& message) {
    hideAlertView();
    presentNotice(message, false);
}

void Service::showLoadFailView() { showErrorWithMsg("加载失败"); }

void Service::showNotReachableView() { showErrorWithMsg("网络异常"); }

void Service::hideAlertView() {
    auto window = MVNoticeHost::lastWindow();
    if (!window) return;
    const auto subviews = window->subviews();  // removal edits the list
    for (const auto& view : subviews) {
        if (const auto* notice = dynamic_cast<KDNoticeView*>(view.get()); notice && !notice->isHeld())
            view->removeFromSuperview();
    }
}

void Service::showHeldNotice(const std::string& message, bool success) {
    // A held success still waits kSuccessNoticeDelay; a held error shows at once.
    if (success) presentSuccessLater(message, true);
    else presentNotice(message, false, true);
}

void Service::showWaitingProgressView() { MVWaitingIndicator::show("加载中..."); }

void Service::hideWaitingProgressView() { MVWaitingIndicator::dismiss(); }

bool Service::networkFlag() { return kit::UserDefaults::standard().boolForKey("networkStatus"); }

bool Service::isConnectionAvailable() {
    const bool available = networkFlag();
    // "networkStatus" is among the keys logout keeps, so this flag outlives a sign-out.
    if (!available) showNotReachableView();
    return available;
}

bool Service::isLogin() {
    const kit::Json user = kit::UserDefaults::standard().get("user");
    // Signed in only when "user" is an object whose api_token is present and not empty.
    if (!user.is_object()) return false;
    const auto it = user.find("api_token");
    return it != user.end() && !kit::isEmptyValue(*it);
}

void Service::logout() {
    auto& defaults = kit::UserDefaults::standard();
    for (const auto& key : defaults.allKeys()) {
        if (std::find(kKeptAtLogout.begin(), kKeptAtLogout.end(), key) == kKeptAtLogout.end()) defaults.remove(key);
    }
    // The push alias is set to "off_line"; the callback ignores its outcome.
    kit::PushClient::shared().setAlias("off_line", "api_token", [](const kit::Json&, bool) {});
    // Set after the wipe: if set before it, the loop would remove it, since it is not a kept key.
    defaults.set("needTradePwd", true);
    defaults.synchronize();
    // Nobody's: what the account left in doubt waits for its next sign-in.
    PendingRequests::shared().activate();
}
