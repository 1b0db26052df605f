#include "standin/DemoWarning.h"

#include <utility>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"

namespace standin {
namespace {

using kit::Decimal;

// The lines as fractions of the sum borrowed, as the trading screen's alert gives them.
const Decimal kWarnLimit = Decimal::parse("0.7");
const Decimal kCloseLimit = Decimal::parse("0.6");
// A loan due within this many days is listed on the warning screen.
constexpr long long kDueSoonDays = 7;
// An overdue loan owes its sum and a penalty of 1.5 %.
const Decimal kPenalty = Decimal::parse("1.015");
// A suspended stock is covered at 30 % of its value.
const Decimal kSuspendedCover = Decimal::parse("0.3");

bool endsWith(const std::string& text, const char* tail) {
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

struct Figures {
    Decimal borrowed, funds, warnLine, closeLine;
    kit::Json loans;
};

Figures figuresOf(DemoService& service, const DemoLoanBook& book, const std::string& token) {
    const kit::Json held = book(token);
    const auto a = service.account(token);
    Figures f;
    f.borrowed = Decimal::fromJson(kit::valueForKey(held, "totalBorrowMoney"));
    f.funds = Decimal::parse(a.availableMoney) + Decimal::parse(a.stockValue);
    f.warnLine = (f.borrowed * kWarnLimit).floor(2);
    f.closeLine = (f.borrowed * kCloseLimit).floor(2);
    f.loans = kit::valueForKey(held, "loans");
    if (!f.loans.is_array()) f.loans = kit::Json::array();
    return f;
}

// Lent loans (not those still waiting for their money) due within a week, or overdue.
kit::Json dueSoon(const kit::Json& loans) {
    kit::Json rows = kit::Json::array();
    for (const auto& l : loans)
        if (l.value("status", "") != "0" && kit::integerValue(l.value("leftRepaymentDays", "")) <= kDueSoonDays)
            rows.push_back(l);
    return rows;
}

Decimal debtOf(const kit::Json& loans) {
    Decimal owed;
    for (const auto& l : loans)
        if (l.value("status", "") == "8") owed += Decimal::parse(l.value("borrowMoney", ""));
    return (owed * kPenalty).floor(2);
}

// The stocks an account past its close-out line holds that trading has stopped.
kit::Json suspendedStocks(const DemoService::Account& a) {
    struct Held {
        const char *code, *name, *shares, *price;
    };
    const Held held[] = {{"600837", "海通证券", "2000", "10.52"}, {"000725", "京东方Ａ", "5000", "3.86"}};
    kit::Json rows = kit::Json::array();
    if (a.userAccountStatus != "2") return rows;
    for (const auto& h : held) {
        const Decimal cover = (Decimal::parse(h.shares) * Decimal::parse(h.price) * kSuspendedCover).ceil(2);
        rows.push_back({{"stockCode", h.code},      {"stockName", h.name},   {"shares", h.shares},
                        {"price", h.price},         {"planCashDeposit", cover.toString(2)},
                        {"frozenCashDeposit", "0.00"}, {"completed", "0"}});
    }
    return rows;
}

}  // namespace

void placeDemoStanding(DemoService::Account& account, const std::string& cell) {
    // The showcase wallet's shares are worth less, so the funds fall under the line.
    if (endsWith(cell, "0001")) {
        account.userAccountStatus = "1";
        account.stockValue = "48374.00";
    } else if (endsWith(cell, "0002")) {
        account.userAccountStatus = "2";
        account.stockValue = "41352.30";
    }
}

void registerDemoWarning(StubServer& server, DemoService& service, DemoLoanBook book) {
    auto signedIn = [&service](auto answer) {
        return [&service, answer](const LoggedRequest& r) {
            const std::string token = r.header("api_token");
            if (!service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
            return StubReply::json(DemoService::reply(true, "", answer(token)));
        };
    };
    server.route("GET", "warn", signedIn([&service, book](const std::string& token) {
        const Figures f = figuresOf(service, book, token);
        return kit::Json{{"warnLine", f.warnLine.toString(2)},
                         {"totalMoney", f.funds.toString(2)},
                         {"closeOutLine", f.closeLine.toString(2)},
                         {"loans", dueSoon(f.loans)}};
    }));
    server.route("GET", "safeMoney2Supplement", signedIn([&service, book](const std::string& token) {
        const Figures f = figuresOf(service, book, token);
        const kit::Json stocks = suspendedStocks(service.account(token));
        Decimal stockCover;
        for (const auto& s : stocks) stockCover += Decimal::parse(s["planCashDeposit"].get<std::string>());
        const Decimal underLine = f.closeLine > f.funds ? (f.closeLine - f.funds).ceil(0) : Decimal();
        const Decimal debt = debtOf(f.loans);
        return kit::Json{{"totalSafeMoney", (underLine + stockCover + debt).toString(2)},
                         {"warnLine", f.warnLine.toString(2)},
                         {"debtMoney", debt.toString(2)},
                         {"closeSafeMoney", f.closeLine.toString(2)},
                         {"asset", f.funds.toString(2)},
                         {"planCashDeposit", (underLine + stockCover).toString(2)},
                         {"closeList", stocks}};
    }));
}

}  // namespace standin
