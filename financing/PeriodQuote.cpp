/*
 * Keeps the chosen loan period and its quote in step. choose clears the quote, ask records the
 * deadline being awaited, and accept stores a reply only when it is for that deadline and reports
 * success.
 */
#include "financing/PeriodQuote.h"

#include "financing/FinancingRoad.h"
#include "financing/MVUsePeriodController.h"
#include "kit/foundation/Values.h"
#include "kit/ui/NavigationController.h"

void PeriodQuote::startWith(const std::string& months) { choose(FinancingRoad::firstPeriod(months), 0); }

void PeriodQuote::choose(const std::string& period, int index) {
    period_ = period;
    selectedIndex_ = index;
    // asked_ is left unchanged, so a reply for the deadline already asked for is still taken by
    // accept.
    quote_.reset();
}

std::string PeriodQuote::deadline() const { return FinancingRoad::deadlineOf(period_); }

bool PeriodQuote::accept(const std::string& deadline, const kit::Json& reply) {
    // For example, after ask("A"), a call to accept("B", reply) returns false and leaves quote_
    // unchanged, whatever the reply says.
    if (deadline != asked_ || !kit::boolValue(kit::valueForKey(reply, "success"))) return false;
    quote_ = MVLoanInterestModel::fromDict(kit::valueForKey(reply, "data"));
    return true;
}

void PeriodQuote::openPicker(kit::ViewController& screen, std::weak_ptr<MVUsePeriodControllerDelegate> delegate,
                             const std::string& months) const {
    auto picker = std::make_shared<MVUsePeriodController>();
    picker->setDelegate(std::move(delegate));
    picker->setSelectPeriod(selectedIndex_);
    picker->setMonths(months);
    // The picker opens with the current index marked. Nothing is pushed if the screen has no
    // navigation controller.
    if (auto nav = screen.navigationController()) nav->pushViewController(picker, true);
}
