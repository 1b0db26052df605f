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
// A suspended stock is covered at 30 % of its value.
const Decimal kSuspendedCover = Decimal::parse("0.3");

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

// What the overdue loans owe, each as its repayment asks for it (the sum and its daily penalty).
Decimal debtOf(const kit::Json& loans) {
    Decimal owed;
    for (const auto& l : loans)
        if (l.value("status", "") == "8") owed += Decimal::parse(l.value("shouldRepaymentMoney", ""));
    return owed;
}

// The suspended stocks an account past its close-out line holds: each is
// covered at 30 % of its value at the price it stopped at.
kit::Json suspendedStocks(const DemoService::Account& account, const std::string& status) {
    kit::Json rows = kit::Json::array();
    if (status != "2") return rows;
    for (const auto& h : account.holdings) {
        if (!demoSuspended(h.code)) continue;
        const Decimal price = demoPrice(h.code, 0);
        const Decimal cover = (Decimal(h.shares) * price * kSuspendedCover).ceil(2);
        rows.push_back({{"stockCode", h.code},       {"stockName", h.name},
                        {"shares", std::to_string(h.shares)}, {"price", price.toString(2)},
                        {"planCashDeposit", cover.toString(2)}, {"frozenCashDeposit", "0.00"}, {"completed", "0"}});
    }
    return rows;
}

}  // namespace

void registerDemoWarning(DemoService& service, DemoLoanBook book) {
    auto signedIn = [&service](auto answer) {
        return [&service, answer](const LoggedRequest& r) {
            const std::string token = r.header("api_token");
            if (!service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
            return StubReply::json(DemoService::reply(true, "", answer(token)));
        };
    };
    service.route("GET", "warn", signedIn([&service, book](const std::string& token) {
        const Figures f = figuresOf(service, book, token);
        return kit::Json{{"warnLine", f.warnLine.toString(2)},
                         {"totalMoney", f.funds.toString(2)},
                         {"closeOutLine", f.closeLine.toString(2)},
                         {"loans", dueSoon(f.loans)}};
    }));
    service.route("GET", "safeMoney2Supplement", signedIn([&service, book](const std::string& token) {
        const Figures f = figuresOf(service, book, token);
        const kit::Json stocks = suspendedStocks(service.account(token), service.figures(token).status);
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
