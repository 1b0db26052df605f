#include "financing/LoanTruth.h"

#include "app/MVToolSupport.h"
#include "financing/MVLoansTool.h"
#include "kit/foundation/Values.h"

namespace LoanTruth {

namespace {

kit::Json loansOf(const kit::Json& reply) { return kit::valueForKey(kit::valueForKey(reply, "data"), "loans"); }

std::string idOf(const kit::Json& loan) {
    const kit::Json id = kit::valueForKey(loan, "id");
    return kit::isEmptyValue(id) ? std::string() : kit::textOfValue(id);
}

}  // namespace

std::string subject(const std::string& loanId) { return "loan:" + loanId; }

std::set<std::string> knownLoans() {
    std::set<std::string> known;
    const kit::Json loans = loansOf(MVToolSupport::storedReply("LoansPage"));
    if (loans.is_array())
        for (const auto& loan : loans) known.insert(idOf(loan));
    return known;
}

kit::Json newLoan(const kit::Json& data, const std::set<std::string>& known,
                  const std::function<bool(const MVLoansModel&)>& isIt) {
    const kit::Json loans = kit::valueForKey(data, "loans");
    if (!loans.is_array()) return nullptr;
    for (const auto& loan : loans) {
        const std::string id = idOf(loan);
        if (id.empty() || known.contains(id)) continue;
        if (isIt(MVLoansModel::fromDict(loan))) return loan;
    }
    return nullptr;
}

kit::Json asCreated(const kit::Json& record) {
    return {{"id", kit::valueForKey(record, "id")},
            {"margin", kit::valueForKey(record, "margin")},
            {"totalFee", kit::valueForKey(record, "totalFee")},
            {"loanMoney", kit::valueForKey(record, "borrowMoney")},
            {"loanTime", kit::valueForKey(record, "borrowAt")}};
}

InFlight::Check made(std::set<std::string> known, std::function<bool(const MVLoansModel&)> isIt) {
    return [known = std::move(known), isIt = std::move(isIt)](const InFlight::Answer& answer) {
        MVLoansTool::readLoans(
            [known, isIt, answer](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                if (!loansOf(reply).is_array()) return;
                const kit::Json loan = newLoan(kit::valueForKey(reply, "data"), known, isIt);
                answer(loan.is_null() ? InFlight::Verdict::NotDone : InFlight::Verdict::Done, loan);
            },
            nullptr);
    };
}

InFlight::Check loanShows(std::string loanId, std::function<bool(const MVLoansModel&)> went) {
    return [loanId = std::move(loanId), went = std::move(went)](const InFlight::Answer& answer) {
        MVLoansTool::readLoan(
            loanId,
            [loanId, went, answer](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                const kit::Json loan = kit::valueForKey(reply, "data");
                // A record of another loan says nothing of this one.
                if (!loan.is_object() || idOf(loan) != loanId) return;
                answer(went(MVLoansModel::fromDict(loan)) ? InFlight::Verdict::Done : InFlight::Verdict::NotDone,
                       loan);
            },
            nullptr);
    };
}

InFlight::Check gone(std::string loanId) {
    return [loanId = std::move(loanId)](const InFlight::Answer& answer) {
        MVLoansTool::readLoans(
            [loanId, answer](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                const kit::Json loans = loansOf(reply);
                if (!loans.is_array()) return;
                for (const auto& loan : loans)
                    if (idOf(loan) == loanId) {
                        answer(InFlight::Verdict::NotDone, loan);
                        return;
                    }
                answer(InFlight::Verdict::Done, nullptr);
            },
            nullptr);
    };
}

}  // namespace LoanTruth
