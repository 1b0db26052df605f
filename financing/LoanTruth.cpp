#include "financing/LoanTruth.h"

#include "app/MVToolSupport.h"
#include "app/RecordTruth.h"
#include "financing/FinancingRoad.h"
#include "financing/MVLoansTool.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/net/FormEncoding.h"
#include "kit/foundation/Values.h"
#include "wallet/WalletTruth.h"

namespace LoanTruth {

namespace {

using Judgement = std::optional<PendingRequests::Judgement>;
using Verdict = PendingRequests::Verdict;

// My financing's list, as its screen and the looks read it.
constexpr const char* kLoansList = MVLoansTool::kLoansPath;
// Where a loan never found is looked for.
constexpr const char* kMyFinancing = "我的配资";
// The kinds of loan (`type`), as the service lists them.
constexpr long long kDepositLoanType = 1;
constexpr long long kSmartLoanType = 2;

// A loan of that kind: one whose kind is not given is judged by its other terms alone.
bool ofKind(const MVLoansModel& loan, long long type) {
    return kit::isEmptyValue(loan.type) || kit::integerValue(loan.type) == type;
}

// The list of a loans reply's data, read in place (every reply is read so for
// each request in doubt); null when it holds none.
const kit::Json* loansListed(const kit::Json& data) {
    const kit::Json* loans = kit::memberAt(data, "loans");
    return loans && loans->is_array() ? loans : nullptr;
}

// The same of a whole reply.
const kit::Json* loansOf(const kit::Json& reply) {
    const kit::Json* data = kit::memberAt(reply, "data");
    return data ? loansListed(*data) : nullptr;
}

using RecordTruth::text;
std::string idOf(const kit::Json& loan) { return text(loan, "id"); }

std::string yuan(const std::string& amount) { return kit::Decimal::parse(amount).groupedText(2) + "元"; }

// The loan of that id in a reply of the loan itself or of my financing; null when it shows none.
kit::Json loanIn(const std::string& path, const kit::Json& reply, const std::string& loanId) {
    if (path == MVLoansTool::loanPath(kit::encodedValue(loanId))) {
        const kit::Json* loan = kit::memberAt(reply, "data");
        // A record of another loan says nothing of this one.
        return loan && loan->is_object() && idOf(*loan) == loanId ? *loan : kit::Json();
    }
    if (path != kLoansList) return nullptr;
    if (const kit::Json* loans = loansOf(reply))
        for (const auto& loan : *loans)
            if (idOf(loan) == loanId) return loan;
    return nullptr;
}

// The loans made of the terms: those of my financing not listed just before.
std::optional<PendingRequests::Records> findMade(const std::string& path, const kit::Json& reply,
                                                 const kit::Json& before,
                                                 const std::function<bool(const MVLoansModel&)>& isIt) {
    const kit::Json* data = kit::memberAt(reply, "data");
    if (path != kLoansList || !data || !loansListed(*data)) return std::nullopt;
    std::set<std::string> known;
    if (before.is_array())
        for (const auto& id : before)
            if (id.is_string()) known.insert(id.get<std::string>());
    return newLoans(*data, known, isIt);
}

// What the loan itself shows, read by `went`.
Judgement judgeLoan(const std::string& path, const kit::Json& reply, const kit::Json& terms,
                    const std::function<bool(const MVLoansModel&)>& went) {
    const kit::Json loan = loanIn(path, reply, text(terms, "loanId"));
    if (!loan.is_object()) return std::nullopt;
    return PendingRequests::Judgement{went(MVLoansModel::fromDict(loan)) ? Verdict::Done : Verdict::NotDone, loan};
}

void readLoans(const kit::Json&) { MVLoansTool::readLoans(nullptr, nullptr); }
std::string loanIdOf(const kit::Json& terms) { return text(terms, "loanId"); }
void readLoan(const kit::Json& terms) { MVLoansTool::readLoan(text(terms, "loanId"), nullptr, nullptr); }

// My financing and the account's page show what the loan did.
void refreshLoans() {
    kit::NotificationCenter::defaultCenter().post(FinancingRoad::kReloadList);
    WalletTruth::refreshAccount();
}

kit::Json loanTerms(const MVLoansModel& loan) {
    return {{"loanId", loan.id}, {"borrowMoney", kit::isEmptyValue(loan.borrowMoney) ? std::string() : loan.borrowMoney}};
}

}  // namespace

std::string subject(const std::string& loanId) { return "loan:" + loanId; }

bool holdsLoans(const kit::Json& reply) { return loansOf(reply) != nullptr; }

std::set<std::string> loansIn(const kit::Json& reply) {
    std::set<std::string> ids;
    if (const kit::Json* loans = loansOf(reply))
        for (const auto& loan : *loans) ids.insert(idOf(loan));
    return ids;
}

std::vector<kit::Json> newLoans(const kit::Json& data, const std::set<std::string>& known,
                                const std::function<bool(const MVLoansModel&)>& isIt) {
    std::vector<kit::Json> found;
    const kit::Json* loans = loansListed(data);
    if (!loans) return found;
    for (const auto& loan : *loans) {
        const std::string id = idOf(loan);
        if (id.empty() || known.contains(id)) continue;
        if (isIt(MVLoansModel::fromDict(loan))) found.push_back(loan);
    }
    return found;
}

kit::Json asCreated(const kit::Json& record) {
    return {{"id", kit::valueForKey(record, "id")},
            {"margin", kit::valueForKey(record, "margin")},
            {"totalFee", kit::valueForKey(record, "totalFee")},
            {"loanMoney", kit::valueForKey(record, "borrowMoney")},
            {"loanTime", kit::valueForKey(record, "borrowAt")}};
}

PendingRequests::Request smartLoan(const kit::Decimal& amount, const kit::Json& loansBefore) {
    const auto ids = loansIn(loansBefore);
    return {kSmartLoanRoad, {{"amount", amount.toString(2)}}, kit::Json(ids)};
}

PendingRequests::Request depositLoan(const kit::Decimal& margin, long long lever, const kit::Json& loansBefore) {
    const auto ids = loansIn(loansBefore);
    return {kDepositLoanRoad, {{"margin", margin.toString(2)}, {"lever", lever}}, kit::Json(ids)};
}

PendingRequests::Request renewal(const MVLoansModel& loan) {
    kit::Json terms = loanTerms(loan);
    terms["dueBefore"] = kit::integerValue(loan.plannedRepaymentAt);
    return {kRenewalRoad, std::move(terms)};
}

PendingRequests::Request repayment(const MVLoansModel& loan) { return {kRepaymentRoad, loanTerms(loan)}; }

PendingRequests::Request cancelling(const MVLoansModel& loan) { return {kCancelRoad, loanTerms(loan)}; }

void addRoads() {
    PendingRequests::addRoad(
        {.name = kSmartLoanRoad,
         .read = readLoans,
         .find = [](const kit::Json& terms, const kit::Json& before, const std::string& path, const kit::Json&,
                    const kit::Json& reply) {
             const kit::Decimal amount = kit::Decimal::parse(text(terms, "amount"));
             // Added financing lends at once: a loan of another kind, or one
             // still waiting for its money, is not it.
             return findMade(path, reply, before, [amount](const MVLoansModel& loan) {
                 return ofKind(loan, kSmartLoanType) && kit::integerValue(loan.status) != 0 &&
                        kit::Decimal::parse(loan.borrowMoney) == amount;
             });
         },
         .describe = [](const kit::Json& terms) { return "增配" + yuan(text(terms, "amount")); },
         .found = refreshLoans,
         .whereToLook = kMyFinancing});
    PendingRequests::addRoad(
        {.name = kDepositLoanRoad,
         .read = readLoans,
         .find = [](const kit::Json& terms, const kit::Json& before, const std::string& path, const kit::Json&,
                    const kit::Json& reply) {
             const kit::Decimal margin = kit::Decimal::parse(text(terms, "margin"));
             // Made, it waits for its money.
             return findMade(path, reply, before, [margin](const MVLoansModel& loan) {
                 return ofKind(loan, kDepositLoanType) && kit::integerValue(loan.status) == 0 &&
                        kit::Decimal::parse(loan.margin) == margin;
             });
         },
         .describe = [](const kit::Json& terms) { return "配资（保证金" + yuan(text(terms, "margin")) + "）"; },
         .found = refreshLoans,
         .whereToLook = kMyFinancing});
    PendingRequests::addRoad(
        {.name = kRenewalRoad,
         .read = readLoan,
         .judge = [](const kit::Json& terms, const kit::Json&, const std::string& path, const kit::Json&,
                     const kit::Json& reply) {
             const long long dueBefore = kit::integerValue(kit::valueForKey(terms, "dueBefore"));
             return judgeLoan(path, reply, terms, [dueBefore](const MVLoansModel& loan) {
                 return kit::integerValue(loan.plannedRepaymentAt) > dueBefore;
             });
         },
         .describe = [](const kit::Json& terms) { return "续借（配资" + yuan(text(terms, "borrowMoney")) + "）"; },
         .found = refreshLoans,
         .readKey = loanIdOf,
         .whereToLook = kMyFinancing});
    PendingRequests::addRoad(
        {.name = kRepaymentRoad,
         .read = readLoan,
         .judge = [](const kit::Json& terms, const kit::Json&, const std::string& path, const kit::Json&,
                     const kit::Json& reply) -> std::optional<PendingRequests::Judgement> {
             // My financing no longer lists a loan repaid: only the loan itself says so.
             if (path == kLoansList) return std::nullopt;
             return judgeLoan(path, reply, terms, [](const MVLoansModel& loan) {
                 // Repaid early (4) or on time (9).
                 const long long status = kit::integerValue(loan.status);
                 return status == 4 || status == 9;
             });
         },
         .describe = [](const kit::Json& terms) { return "还款（配资" + yuan(text(terms, "borrowMoney")) + "）"; },
         .found = refreshLoans,
         .readKey = loanIdOf,
         .whereToLook = kMyFinancing});
    PendingRequests::addRoad(
        {.name = kCancelRoad,
         .read = readLoans,
         .judge = [](const kit::Json& terms, const kit::Json&, const std::string& path, const kit::Json&,
                     const kit::Json& reply) -> std::optional<PendingRequests::Judgement> {
             // A loan waiting for its money that my financing no longer lists was cancelled.
             if (path != kLoansList || !holdsLoans(reply)) return std::nullopt;
             const kit::Json loan = loanIn(path, reply, text(terms, "loanId"));
             return PendingRequests::Judgement{loan.is_null() ? Verdict::Done : Verdict::NotDone, loan};
         },
         .describe = [](const kit::Json& terms) {
             return "取消配资（" + yuan(text(terms, "borrowMoney")) + "）";
         },
         .found = refreshLoans,
         .whereToLook = kMyFinancing});
}

}  // namespace LoanTruth
