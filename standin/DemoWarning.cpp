#include "standin/DemoWarning.h"

#include <utility>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoPrices.h"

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
    Decimal funds, warnLine, closeLine;
    kit::Json loans;
};

// The lines and the funds are the account's figures, as the home screen shows them.
Figures figuresOf(DemoService& service, const DemoLoanBook& book, const std::string& token) {
    const auto f = service.figures(token);
    Figures w;
    w.funds = f.available + f.stockValue;
    w.warnLine = f.warnLine;
    w.closeLine = f.closeLine;
    w.loans = kit::valueForKey(book(token), "loans");
    if (!w.loans.is_array()) w.loans = kit::Json::array();
    return w;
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
kit::Json suspendedStocks(const std::string& status) {
    struct Held {
        const char *code, *name, *shares;
    };
    const Held held[] = {{"600837", "海通证券", "2000"}, {"000725", "京东方A", "5000"}};
    kit::Json rows = kit::Json::array();
    if (status != "2") return rows;
    for (const auto& h : held) {
        // Stopped at the previous close.
        const Decimal price = demoPreviousClose(h.code);
        const Decimal cover = (Decimal::parse(h.shares) * price * kSuspendedCover).ceil(2);
        rows.push_back({{"stockCode", h.code},      {"stockName", h.name},   {"shares", h.shares},
                        {"price", price.toString(2)}, {"planCashDeposit", cover.toString(2)},
                        {"frozenCashDeposit", "0.00"}, {"completed", "0"}});
    }
    return rows;
}

}  // namespace

void placeDemoStanding(DemoService::Account& account, const std::string& cell) {
    // Fewer of the showcase's shares, bought dearer: the funds fall under the line.
    if (endsWith(cell, "0001")) {
        account.holdings = {{"600036", "招商银行", 500, Decimal::parse("19650.00")},
                            {"601318", "中国平安", 300, Decimal::parse("15870.00")},
                            {"000333", "美的集团", 200, Decimal::parse("14380.00")}};
    } else if (endsWith(cell, "0002")) {
        account.holdings = {{"600036", "招商银行", 400, Decimal::parse("17120.00")},
                            {"601318", "中国平安", 200, Decimal::parse("11350.00")},
                            {"000333", "美的集团", 150, Decimal::parse("12240.00")}};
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
        const kit::Json stocks = suspendedStocks(service.figures(token).status);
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
