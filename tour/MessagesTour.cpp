/*
 * Shows the message centre and the More screens from stored replies. openMessages saves four store
 * entries and writes a placeholder user, an account index, and one page each of system and
 * activity messages. It then turns the network off and pushes the message centre onto the shell's
 * content stack. Scripted stops open an activity message, go back, and move through my account to
 * More, its hotline, its share sheet and feedback. recordVoiceNote installs a scripted microphone
 * for one recording. leave closes feedback and More, writes the saved entries back, turns the
 * network on and returns home, relying on the static entries filled by openMessages.
 */
#include "tour/MessagesTour.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Routes.h"
#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/AudioInput.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

namespace {

// The lists and the account come from stored replies, offline, so the tour
// needs no SMS code; what the store held before is put back at the end.
const char* const kKeys[] = {"user", "UserIndex", "SystemMessageList", "ActivityMessageList"};

// A JSON object keyed by the names in kKeys, filled by storeDemoMessages and read by putBack.
kit::Json& saved() {
    static kit::Json entries = kit::Json::object();
    return entries;
}

kit::Json message(const char* id, const char* source, const char* type, const char* title, const char* summary,
                  const char* content, long long minutesAgo, bool read, bool shared = false) {
    // sendDate counts back from one fixed epoch-millisecond instant, which keeps the list order
    // stable; minutesAgo 20, for example, puts the message 1,200,000 ms earlier. The share fields
    // are filled in only when shared is true and are empty strings otherwise.
    const long long sent = 1797000000000LL - minutesAgo * 60000LL;
    return {{"id", id},
            {"title", title},
            {"summary", summary},
            {"content", content},
            {"source", source},
            {"type", type},
            {"sendDate", std::to_string(sent)},
            {"read", read ? "1" : "0"},
            {"shareTitle", shared ? title : ""},
            {"shareUrl", shared ? "https://www.marvolt.example/activity" : ""},
            {"shareDescription", shared ? summary : ""}};
}

// A single page with hasNext false, so the list asks for no further page.
kit::Json page(kit::Json rows) {
    return {{"success", true}, {"data", {{"data", std::move(rows)}, {"hasNext", false}, {"page", 1}}}};
}

void storeDemoMessages() {
    auto& store = kit::UserDefaults::standard();
    // Every key is saved before any of them is written.
    for (const char* key : kKeys) saved()[key] = store.get(key);
    store.set("user", kit::Json{{"api_token", "tour"}, {"has_register", "1"}, {"cell", "13912345678"},
                                {"name", ""}, {"nick", "王小明"}, {"inviteCode", ""}});
    store.set("UserIndex", kit::Json{{"success", true},
                                     {"data",
                                      {{"userAccountStatus", "0"},
                                       // The demo service's showcase wallet, as the wallet stop shows it.
                                       {"asset", {{"availableMoney", "12860.5"}, {"frozenMoney", "0"},
                                                  {"borrowMoney", "89000"}, {"stockValue", "100801"}}}}}});
    // Six system messages, of which only the first two are unread; openMessages checks for the
    // first title.
    store.set("SystemMessageList",
              page({message("s1", "100", "2", "充值到账通知", "您充值的 5,000.00 元已到账",
                            "您于今日 09:12 充值的 5,000.00 元已到账，可用余额 12,860.50 元。", 20, false),
                    message("s2", "100", "3", "配资成功", "您的 5 万元配资已生效",
                            "您申请的 50,000.00 元配资已生效，期限 1 个月，可立即交易。", 95, false),
                    message("s3", "100", "5", "预警提醒", "账户资产已接近预警线",
                            "您的账户资产已接近预警线，请及时补充保证金，避免被强制平仓。", 300, true),
                    message("s4", "100", "4", "提现已受理", "提现 2,000.00 元已受理",
                            "您的提现申请已受理，预计 1 个工作日内到账。", 1500, true),
                    message("s5", "100", "6", "委托成交", "平安银行 买入 500 股已成交",
                            "您委托的平安银行(000001)买入 500 股已按 12.35 元成交。", 2900, true),
                    message("s6", "100", "1", "系统维护通知", "今晚 23:00 起系统维护",
                            "今晚 23:00 至次日 01:00 系统维护，期间暂停充值与提现，交易不受影响。", 4400, true)}));
    // Three activity messages, the first two unread and shareable; the message-detail stop taps
    // the first of them.
    store.set("ActivityMessageList",
              page({message("a1", "200", "7", "邀请好友送佣金", "每邀请一位好友最高得 500 元",
                            "活动期间每成功邀请一位好友完成首笔配资，您可获得最高 500 元佣金奖励，上不封顶。"
                            "\n活动时间：12月1日至12月31日。\n奖励将在好友配资生效后 3 个工作日内发放到您的账户。",
                            60, false, true),
                    message("a2", "200", "8", "新手专享：免息配资", "首笔 1 万元配资 7 天免息",
                            "新注册用户首笔 1 万元以内配资享 7 天免息。", 1440, false, true),
                    message("a3", "200", "9", "周年庆回馈", "交易佣金低至万三",
                            "周年庆期间交易佣金低至万三，欢迎参与。", 4320, true)}));
}

void putBack() {
    auto& store = kit::UserDefaults::standard();
    // A null value removes the key again.
    for (const char* key : kKeys) store.set(key, saved()[key]);
}

// Returns null when the content is not a navigation controller, and openMessages checks for that.
std::shared_ptr<kit::NavigationController> content(kit::Driver& driver) {
    auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController());
    if (!side) throw kit::DriverError("the shell is not showing");
    return std::dynamic_pointer_cast<kit::NavigationController>(side->contentViewController());
}

void openMessages(kit::Driver& driver) {
    storeDemoMessages();
    driver.setNetwork(false);
    auto nav = content(driver);
    auto centre = Routes::make(Routes::Screen::messages);
    // Fails when there is no content stack or the route makes no screen for messages.
    if (!nav || !centre) throw kit::DriverError("no message centre");
    nav->pushViewController(centre, false);
    driver.advance(1);
    driver.expectScreen("MVMessageController");
    driver.expect("充值到账通知");
    // Past the offline notice.
    driver.advance(3);
}

// A microphone that hears the user say a few words as soon as it starts.
class TourMicrophone : public kit::AudioInput {
public:
    // 16000 Hz, the same rate start divides by when it builds the samples.
    int sampleRate() const override { return 16000; }
    // Delivers all the samples at once, inside start, and always reports success without touching
    // the error string.
    bool start(Samples onSamples, std::string&) override {
        // 3 seconds at 16 kHz makes 48000 samples, which the feedback stop expects to be shown as
        // 3.0秒.
        std::vector<std::int16_t> pcm(16000 * 3);
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            const double t = static_cast<double>(i) / 16000;
            // A sine wave of amplitude 5000, well inside the int16 range. Its frequency swings
            // between 140 and 220 Hz with sin(3t); at t = 0, for example, it is 180 Hz.
            pcm[i] = static_cast<std::int16_t>(5000 * std::sin(2 * M_PI * (180 + 40 * std::sin(3 * t)) * t));
        }
        onSamples(pcm);
        return true;
    }
    void stop() override {}
};

void recordVoiceNote(kit::Driver& driver) {
    // The factory is installed only around the two record taps and reset to nullptr afterwards.
    kit::setAudioInputFactory([] { return std::make_unique<TourMicrophone>(); });
    driver.tap("#feedbackText");
    driver.type("提现一般多久到账？");
    driver.tap("发送");
    // The first tap starts recording and the second stops it.
    driver.tap("#feedbackRecord");
    driver.tap("#feedbackRecord");
    kit::setAudioInputFactory(nullptr);
    // Ending editing dismisses the keyboard left from typing before the voice note is checked.
    driver.window().endEditing(true);
    driver.advance(1);
    driver.expect("[语音] 3.0秒");
}

void leave(kit::Driver& driver) {
    driver.tap("关闭");
    driver.advance(1);
    driver.tap("#common_back_gray");
    driver.advance(1);
    // The stored entries are written back before the network returns.
    putBack();
    driver.setNetwork(true);
    auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController());
    // With a different root, the menu is not opened and the tap on 首页 goes to whatever screen is
    // showing.
    if (side) side->presentLeftMenuViewController(false);
    driver.advance(1);
    driver.tap("首页");
    driver.advance(1);
}

}  // namespace

void addMessagesTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back({"messages-system", openMessages});
    steps.push_back(kit::TourStep::script("messages-activity", "tap 活动消息\nadvance 3\nexpect 邀请好友送佣金\n"));
    steps.push_back(kit::TourStep::script(
        "message-detail", "tap 邀请好友送佣金\nadvance 1\nexpect-screen MVMessageDetailController\nexpect 返回首页\n"));
    steps.push_back(kit::TourStep::script("messages-read",
                                          "back\nadvance 1\nexpect-screen MVMessageController\n"));
    steps.push_back(kit::TourStep::script(
        "more", "back\nadvance 1\ntap #home_left\nadvance 1\ntap 我的账户\nadvance 4\ntap #icon_more\nadvance 1\n"
                "expect-screen MVMoreViewController\n"));
    steps.push_back(kit::TourStep::script("more-hotline", "tap 客服电话\nadvance 1\nexpect 联系客服\n"));
    steps.push_back(kit::TourStep::script("more-share", "tap 取消\nadvance 1\ntap 推荐给朋友\nadvance 1\nexpect 微信好友\n"));
    steps.push_back(kit::TourStep::script("feedback", "tap 取消\nadvance 1\ntap 用户反馈\nadvance 1\nexpect 用户反馈\n"));
    steps.push_back({"feedback-voice", recordVoiceNote});
    steps.push_back({"more-left", leave});
}
