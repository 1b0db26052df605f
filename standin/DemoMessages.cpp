/*
 * Serves a fixed set of messages to signed-in accounts: 23 system notices with source "100" and 14
 * activity messages with source "200". They are built once at registration by cycling through two
 * text tables. A message's read state comes from its number for the older ones, and otherwise from
 * the account's readMessages set, which msg/mark adds to through DemoService::change. msg/list
 * pages through one source and adds a read flag, msg/count totals unread messages across both
 * sources, and demoMessagePush builds one system message as an unread push payload.
 */
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoService.h"

namespace standin {
namespace {

// Older messages arrive already read, so the demo shows both kinds.
bool readAtStart(const kit::Json& m) { return m.value("readAtStart", false); }

// What the service tells everyone; each account keeps which it has read.
struct Mailbox {
    explicit Mailbox(DemoService& d) : service(d) {}
    DemoService& service;
    kit::Json messages = kit::Json::array();  // newest first
};

// A message's kind, which its icon follows (the client's type): the same
// kind always carries the same one, and one the list and the detail draw
// alike (the detail has no picture of its own for 8).
enum Kind : int {
    kSystem = 1,      // the service and the account
    kRecharge = 2,    // money in
    kFinancing = 3,   // loans
    kWithdrawal = 4,  // money out
    kRisk = 5,        // the warning and close-out lines
    kTrading = 6,     // orders, deals and the market
    kInvitation = 7,  // the partner programme
    kEvent = 9,       // an offer or an event announced
};

// One entry of the text tables. kind becomes the message's type, sent as a string.
struct Text {
    Kind kind;
    const char* title;
    const char* summary;
    const char* content;
};

// What the service tells every user, newest first, taken round.
constexpr Text kNotices[] = {
    {kRecharge, "充值到账通知", "您的充值已到账，可用余额已更新。",
     "您的充值已到账，可在“我的账户”中查看可用余额。如非本人操作，请立即致电客服400-000-0000。"},
    {kFinancing, "配资到期提醒", "您有一笔配资即将到期，请留意还款或续借。",
     "您有一笔配资将于3天后到期。如需继续使用，请在到期前3天以上申请续借；到期未还款的，将按日收取借款金额0.05%的罚息。"},
    {kWithdrawal, "提现申请已受理", "您的提现申请已受理，预计1-3个工作日到账。",
     "您的提现申请已受理，预计1-3个工作日到账，请留意银行卡入账信息。超出免费提现额度的部分按0.3%收取手续费。"},
    {kRisk, "风险提示", "市场波动加大，请关注账户与亏损警戒线的距离。",
     "近期市场波动加大，请关注账户资产与亏损警戒线、亏损平仓线的距离，必要时及时补充保证金，以免触及平仓线被强制平仓。"},
    {kSystem, "系统维护公告", "本周六凌晨系统维护，充值提现暂停办理。",
     "为提升服务质量，我们将于本周六00:00至06:00进行系统维护，期间充值、提现及配资申请暂停办理，股票交易不受影响。给您带来的不便，敬请谅解。"},
    {kSystem, "交易密码修改提醒", "您的交易密码已修改成功。",
     "您的交易密码已修改成功，请妥善保管，不要告诉他人。如非本人操作，请立即致电客服400-000-0000。"},
    {kTrading, "休市安排", "节假日休市期间，提现顺延至节后处理。",
     "根据交易所安排，节假日期间休市。休市期间申请的提现顺延至节后第一个交易日处理，配资到期日不顺延，请提前安排还款或续借。"},
    {kSystem, "新设备登录提醒", "您的账户在一台新设备上登录。",
     "您的账户在一台新设备上登录。如非本人操作，请尽快重置交易密码并致电客服400-000-0000。"},
};

// Offers and events used for activity messages, cycled through in turn like the notices.
constexpr Text kActivities[] = {
    {kEvent, "随充随配首月免息", "新开随充随配，首月利息全免。",
     "即日起，新开随充随配的配资首月免息，次月起按月计息。保证金2000元起，最高可配4倍。"},
    {kInvitation, "邀请好友赚佣金", "成为超级合伙人，好友配资您得佣金。",
     "邀请好友注册时填写您的邀请码，好友完成配资后，您即可获得好友所付利息的一部分作为佣金，佣金按日结算。"},
    {kEvent, "交易佣金低至万三", "股票交易佣金低至万分之三。",
     "即日起，通过本平台买卖A股，交易佣金低至万分之三，买卖越多省得越多。"},
    {kEvent, "智能增配限时优惠", "智能增配月息低至1.6%。",
     "已有配资的用户可一键智能增配，无需重新充值，月息低至1.6%，新增资金即时可用。"},
    {kEvent, "年末操盘节", "操盘节期间完成配资，抽取现金红包。",
     "年末操盘节期间，每完成一笔配资即可参与抽奖，最高可得888元现金红包，红包直接计入钱包。"},
};

// Any source other than "100" gets an activity text and an "a" id prefix. The text is picked by (n
// - 1) modulo the table size, so system message 9 repeats the first notice under id s9. sendDate
// moves an hour earlier for each step of n, so a larger n is an older message.
kit::Json messageOf(int n, const char* source) {
    const bool system = std::string(source) == "100";
    const long long sent = 1797000000000LL - n * 3600000LL;  // an hour apart
    const Text& text = system ? kNotices[static_cast<std::size_t>(n - 1) % std::size(kNotices)]
                              : kActivities[static_cast<std::size_t>(n - 1) % std::size(kActivities)];
    kit::Json m = {{"id", std::string(system ? "s" : "a") + std::to_string(n)},
                   {"title", text.title},
                   {"content", text.content},
                   {"url", ""},
                   {"source", source},
                   {"type", std::to_string(text.kind)},
                   {"canReply", "0"},
                   {"sendDate", std::to_string(sent)},
                   {"shareImg", ""},
                   {"summary", text.summary}};
    // System messages above 8 and activities above 5 start read, which leaves 8 + 5 = 13 unread
    // for a new account.
    m["readAtStart"] = n > (system ? 8 : 5);
    // Only odd-numbered activities carry share fields; every other message gets empty strings for
    // them.
    const bool shared = !system && n % 2;
    m["shareTitle"] = shared ? text.title : "";
    m["shareUrl"] = shared ? "https://example.invalid/activity" : "";
    m["shareDescription"] = shared ? text.summary : "";
    return m;
}

}  // namespace

// The push has no readAtStart flag and always says unread. data holds the message as JSON text
// rather than as an object.
kit::Json demoMessagePush(int n) {
    kit::Json m = messageOf(n, "100");
    m.erase("readAtStart");
    m["read"] = "0";
    return {{"pageId", 2}, {"data", m.dump()}};
}

void registerDemoMessages(DemoService& service) {
    auto box = std::make_shared<Mailbox>(service);
    for (int n = 1; n <= 23; ++n) box->messages.push_back(messageOf(n, "100"));
    for (int n = 1; n <= 14; ++n) box->messages.push_back(messageOf(n, "200"));

    service.route("GET", "msg/list", [box](const LoggedRequest& r) {
        const std::string token = r.header("api_token");
        if (!box->service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
        const std::set<std::string> read = box->service.account(token).readMessages;
        // Missing, zero or negative values become 1.
        const long long page = std::max(1LL, kit::integerValue(r.queryValue("pageIndex")));
        const long long size = std::max(1LL, kit::integerValue(r.queryValue("pageSize")));
        const std::string source = r.queryValue("source");
        kit::Json all = kit::Json::array();
        for (const auto& m : box->messages)
            if (m["source"] == source) all.push_back(m);
        kit::Json rows = kit::Json::array();
        // Example: page 3 with size 10 over the 23 system messages reads indexes 20 to 22, and
        // hasNext is false because 30 is not below 23. A page past the end gives an empty list.
        for (long long i = (page - 1) * size; i < page * size && i < static_cast<long long>(all.size()); ++i) {
            kit::Json m = all[static_cast<size_t>(i)];
            // A message reads as read if it started read or its id is in the account's set.
            m["read"] = readAtStart(m) || read.count(m["id"].get<std::string>()) ? "1" : "0";
            m.erase("readAtStart");
            rows.push_back(std::move(m));
        }
        const bool hasNext = page * size < static_cast<long long>(all.size());
        return StubReply::json(DemoService::reply(true, "", {{"data", rows}, {"hasNext", hasNext}, {"page", page}}));
    });
    service.route("GET", "msg/count", [box](const LoggedRequest& r) {
        const std::string token = r.header("api_token");
        if (!box->service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
        const std::set<std::string> read = box->service.account(token).readMessages;
        long long unread = 0;
        for (const auto& m : box->messages)
            if (!readAtStart(m) && !read.count(m["id"].get<std::string>())) ++unread;
        return StubReply::json(DemoService::reply(true, "", unread));
    });
    service.route("PUT", "msg/mark", [box](const LoggedRequest& r) {
        const std::string token = r.header("api_token");
        if (!box->service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
        const std::string id = r.queryValue("msgId");
        // An id matching no message is refused. A message that started read is accepted without
        // touching the account. The insert's result tells change whether the set grew, so marking
        // twice changes nothing.
        for (const auto& m : box->messages)
            if (m["id"] == id) {
                // Kept with the account: answered once it is in the file, and a restart finds it read.
                if (!readAtStart(m))
                    box->service.change(token, [&](DemoService::Account& a) { return a.readMessages.insert(id).second; });
                return StubReply::json(DemoService::reply(true, ""));
            }
        return StubReply::json(DemoService::reply(false, "没有这条消息"));
    });
}

}  // namespace standin
