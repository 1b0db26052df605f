/*
 * Does the money arithmetic of the loan screens. It works out which lever offers a margin can
 * take, the borrowed sum, the warning and closing lines, interest totals, and the result record
 * handed to the fundraising screen. Text fields are parsed into kit::Decimal. Sums shown as money
 * are floored to cents, while sums to recharge are rounded up to whole units.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "financing/MVLoanInterestModel.h"
#include "financing/MVLoanResultModel.h"
#include "financing/MVNewRechargeLoanModel.h"
#include "financing/MVNewSmartLoanModel.h"
#include "kit/foundation/Values.h"

namespace {
using kit::Decimal;

// Floors to two places, so 1234.567 becomes 1234.56.
Decimal cents(const Decimal& value) { return value.floor(2); }
Decimal read(const std::string& text) { return Decimal::parse(text); }
std::string idText(const kit::Json& id) { return kit::isEmptyValue(id) ? std::string() : kit::textOfValue(id); }

MVLoanLines linesOver(const Decimal& total, const std::string& warnLimit, const std::string& closeLimit) {
    return {cents(total * read(warnLimit)), cents(total * read(closeLimit))};
}
}  // namespace

std::vector<MVNewRechargeLoanLeversModel> MVNewRechargeLoanModel::offersFor(const kit::Json& levers,
                                                                           const Decimal& margin) {
    std::vector<MVNewRechargeLoanLeversModel> offers;
    if (!levers.is_object() || levers.empty()) return offers;
    std::vector<std::pair<Decimal, const kit::Json*>> tiers;
    for (auto it = levers.begin(); it != levers.end(); ++it) tiers.emplace_back(read(it.key()), &it.value());
    // Keys are read as decimal bounds and sorted ascending, so the search below finds the smallest
    // bound above a total. Equal bounds keep the reply's order.
    std::stable_sort(tiers.begin(), tiers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Repeats the highest tier up to kTopBound, so a total above every key still finds offers.
    tiers.emplace_back(read(kTopBound), tiers.back().second);
    // Multiple k means k+1 margins in total. With a margin of 1000 and k=2 the total is 3000; this
    // picks the first tier whose bound is strictly above 3000, and the entry keyed 2 inside it. A
    // k with no tier or no entry is skipped, so at most four offers come back, in ascending k.
    for (int k = 1; k <= 4; ++k) {
        const Decimal total = margin * Decimal(k + 1);
        auto tier = std::find_if(tiers.begin(), tiers.end(), [&](const auto& t) { return t.first > total; });
        if (tier == tiers.end() || !tier->second->is_object()) continue;
        for (auto it = tier->second->begin(); it != tier->second->end(); ++it) {
            if (kit::integerValue(it.key()) != k) continue;
            offers.push_back(MVNewRechargeLoanLeversModel::fromDict(it.value()));
            break;
        }
    }
    return offers;
}

Decimal MVNewRechargeLoanModel::borrowed(const Decimal& margin, int multiple) { return cents(margin * multiple); }

MVLoanLines MVNewRechargeLoanModel::linesFor(const Decimal& totalBorrowMoney, const Decimal& margin,
                                             int multiple) const {
    return linesOver(totalBorrowMoney + margin * multiple, warnLimit, closeLimit);
}

MVLoanLines MVNewSmartLoanModel::linesFor(const Decimal& totalBorrowMoney, const Decimal& amount) const {
    return linesOver(totalBorrowMoney + amount, warnLimit, closeLimit);
}

// Rounds up to whole units, so 1000.5 becomes 1001.
Decimal MVNewSmartLoanModel::presetAmount() const { return read(minSmartLoanMoney).ceil(0); }

bool MVLoanInterestModel::hasFreeTotalFee() const {
    return !kit::isEmptyValue(freeTotalFee) && !read(freeTotalFee).isZero();
}

Decimal MVLoanInterestModel::totalToPay(const Decimal& amount) const { return cents(amount + read(interest)); }

Decimal MVLoanInterestModel::amountToRecharge(const Decimal& amount) const {
    // Rounded up rather than floored, so 1000 plus 12.34 of interest asks for 1013.
    return (amount + read(interest)).ceil(0);
}

MVLoanResultModel MVLoanResultModel::forRechargeLoan(const kit::Json& loanId, const Decimal& principal, int lever) {
    MVLoanResultModel result;
    result.id = idText(loanId);
    result.loanMoney = (principal * lever).toString(6);
    return result;
}

MVLoanResultModel MVLoanResultModel::forSmartLoan(const kit::Json& loanId, const std::string& amount) {
    MVLoanResultModel result;
    result.id = idText(loanId);
    result.loanMoney = amount;
    return result;
}

MVLoanResultModel MVLoanResultModel::forRenewal(const std::string& loanId, const std::string& borrowMoney,
                                                const kit::Json& tips) {
    MVLoanResultModel result;
    result.id = loanId;
    result.loanMoney = borrowMoney;
    result.fromRenewLoan = true;
    // Only the string entries of an array become tips; any other reply gives no tips.
    if (tips.is_array())
        for (const auto& line : tips)
            if (line.is_string()) result.tips.push_back(line.get<std::string>());
    return result;
}
