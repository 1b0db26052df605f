#include <map>
#include <memory>
#include <mutex>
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

struct Mailbox {
    explicit Mailbox(DemoService& d) : service(d) {}
    DemoService& service;
    std::mutex mutex;
    std::map<std::string, std::set<std::string>> read;  // ids read, by token
    kit::Json messages = kit::Json::array();             // newest first
};

kit::Json messageOf(int n, const char* source) {
    const bool system = std::string(source) == "100";
    const long long sent = 1797000000000LL - n * 3600000LL;  // an hour apart
    const std::string title = system ? "系统通知 " + std::to_string(n) : "活动消息 " + std::to_string(n);
    kit::Json m = {{"id", std::string(system ? "s" : "a") + std::to_string(n)},
                   {"title", title},
                   {"content", title + "：感谢使用操盘服务，详情请查看账户。"},
                   {"url", ""},
                   {"source", source},
                   {"type", std::to_string(system ? 1 + n % 3 : 8 + n % 2)},
                   {"canReply", "0"},
                   {"sendDate", std::to_string(sent)},
                   {"shareImg", ""},
                   {"summary", title + "摘要"}};
    m["readAtStart"] = n > (system ? 8 : 5);
    const bool shared = !system && n % 2;
    m["shareTitle"] = shared ? title : "";
    m["shareUrl"] = shared ? "https://example.invalid/activity" : "";
    m["shareDescription"] = shared ? "邀请好友一起参与" : "";
    return m;
}

}  // namespace

kit::Json demoMessagePush(int n) {
    kit::Json m = messageOf(n, "100");
    m.erase("readAtStart");
    m["read"] = "0";
    return {{"pageId", 2}, {"data", m.dump()}};
}

void registerDemoMessages(StubServer& server, DemoService& service) {
    auto box = std::make_shared<Mailbox>(service);
    for (int n = 1; n <= 23; ++n) box->messages.push_back(messageOf(n, "100"));
    for (int n = 1; n <= 14; ++n) box->messages.push_back(messageOf(n, "200"));

    server.route("GET", "msg/list", [box](const LoggedRequest& r) {
        std::lock_guard lock(box->mutex);
        const std::string token = r.header("api_token");
        if (!box->service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
        const long long page = std::max(1LL, kit::integerValue(r.queryValue("pageIndex")));
        const long long size = std::max(1LL, kit::integerValue(r.queryValue("pageSize")));
        const std::string source = r.queryValue("source");
        kit::Json all = kit::Json::array();
        for (const auto& m : box->messages)
            if (m["source"] == source) all.push_back(m);
        kit::Json rows = kit::Json::array();
        for (long long i = (page - 1) * size; i < page * size && i < static_cast<long long>(all.size()); ++i) {
            kit::Json m = all[static_cast<size_t>(i)];
            m["read"] = readAtStart(m) || box->read[token].count(m["id"].get<std::string>()) ? "1" : "0";
            m.erase("readAtStart");
            rows.push_back(std::move(m));
        }
        const bool hasNext = page * size < static_cast<long long>(all.size());
        return StubReply::json(DemoService::reply(true, "", {{"data", rows}, {"hasNext", hasNext}, {"page", page}}));
    });
    server.route("GET", "msg/count", [box](const LoggedRequest& r) {
        std::lock_guard lock(box->mutex);
        const std::string token = r.header("api_token");
        if (!box->service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
        long long unread = 0;
        for (const auto& m : box->messages)
            if (!readAtStart(m) && !box->read[token].count(m["id"].get<std::string>())) ++unread;
        return StubReply::json(DemoService::reply(true, "", unread));
    });
    server.route("PUT", "msg/mark", [box](const LoggedRequest& r) {
        std::lock_guard lock(box->mutex);
        const std::string token = r.header("api_token");
        if (!box->service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
        const std::string id = r.queryValue("msgId");
        for (const auto& m : box->messages)
            if (m["id"] == id) {
                box->read[token].insert(id);
                return StubReply::json(DemoService::reply(true, ""));
            }
        return StubReply::json(DemoService::reply(false, "没有这条消息"));
    });
}

}  // namespace standin
