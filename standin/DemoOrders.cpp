/*
 * Serves the cancel desk: the list of orders that can still be cancelled, taking a cancel, and
 * asking whether it went through. Desk holds no orders itself. Every request goes through the
 * DemoOrderBook callback it was given, and a false return from that callback becomes a login
 * refusal. A cancel only marks the order as cancelling and stamps cancelAt with the market time.
 * The market's settle then makes it cancelled, so the status request reports done only after that.
 */
#include <memory>
#include <string>

#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoService.h"

namespace standin {
namespace {

// Order states as the order lists read them.
constexpr const char* kCancelling = "3";
constexpr const char* kCancelled = "5";

// Waiting (0 to 2) or dealt in part (7): the rest can still be cancelled.
bool cancellable(const kit::Json& order) {
    // Status is read as an integer. 3 (being cancelled), 5 and 8 are outside both ranges, so a
    // second cancel of the same order is refused.
    const long long status = kit::integerValue(order.value("status", kit::Json()));
    return (status >= 0 && status <= 2) || status == 7;
}

struct Desk {
    Desk(DemoService& s, DemoOrderBook b) : service(s), book(std::move(b)) {}
    DemoService& service;
    DemoOrderBook book;

    bool withOrders(const std::string& token, const std::function<void(kit::Json&)>& use) { return book(token, use); }

    StubReply list(const std::string& token) {
        kit::Json rows = kit::Json::array();
        if (!withOrders(token, [&](kit::Json& orders) {
                for (const auto& o : orders)
                    if (cancellable(o)) rows.push_back(o);
            }))
            return StubReply::json(DemoService::reply(false, "请先登录"));
        return StubReply::json(DemoService::reply(true, "", rows));
    }

    StubReply cancel(const std::string& token, const std::string& no) {
        std::string refusal = "委托不存在";
        // Only the first order with this entrustNo is looked at. A forced close-out order is
        // refused before its status is checked.
        if (!withOrders(token, [&](kit::Json& orders) {
                for (auto& o : orders) {
                    if (o.value("entrustNo", "") != no) continue;
                    if (kit::boolValue(o.value("isForced", kit::Json()))) refusal = "强制平仓委托不能撤单";
                    else if (!cancellable(o)) refusal = "该委托已不能撤单";
                    else {
                        refusal.clear();
                        // The market confirms it at the next look at the account (DemoMarket's settle).
                        o["status"] = kCancelling;
                        o["cancelAt"] = std::to_string(service.marketTime());
                    }
                    return;
                }
            }))
            return StubReply::json(DemoService::reply(false, "请先登录"));
        // When nothing matched, refusal keeps its first value, no such order.
        if (!refusal.empty()) return StubReply::json(DemoService::reply(false, refusal));
        return StubReply::json(DemoService::reply(true, "撤单已提交"));
    }

    // The book was settled on the way in: a cancel taken is confirmed by now.
    StubReply status(const std::string& token, const std::string& id) {
        bool done = false;
        // An unknown id, or any status other than cancelled, leaves done false. The reply is still
        // a success.
        if (!withOrders(token, [&](kit::Json& orders) {
                for (const auto& o : orders)
                    if (o.value("id", "") == id) done = o.value("status", "") == kCancelled;
            }))
            return StubReply::json(DemoService::reply(false, "请先登录"));
        return StubReply::json(DemoService::reply(true, "", done));
    }
};

}  // namespace

void registerDemoOrders(DemoService& service, DemoOrderBook orders) {
    auto desk = std::make_shared<Desk>(service, std::move(orders));
    service.route("GET", "callBackPage", [desk](const LoggedRequest& r) { return desk->list(r.header("api_token")); });
    service.route("POST", "entrust/createCancel", [desk](const LoggedRequest& r) {
        return desk->cancel(r.header("api_token"), r.param("tradeEntrustNo"));
    });
    service.route("POST", "entrust/queryWithDrawStatus", [desk](const LoggedRequest& r) {
        return desk->status(r.header("api_token"), r.param("id"));
    });
}

}  // namespace standin
