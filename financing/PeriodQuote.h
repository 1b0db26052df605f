#pragma once
#include <memory>
#include <optional>
#include <string>

#include "financing/MVLoanInterestModel.h"
#include "financing/MVUsePeriodControllerDelegate.h"
#include "kit/foundation/Json.h"
#include "kit/ui/ViewController.h"

// The chosen period of a loan confirmation and the interest quoted for it.
// A quote belongs to the period it was asked for: choosing another period
// drops the shown quote, and a late reply for any other period is ignored.
class PeriodQuote {
public:
    // The first period the service offers ("3,6": three months), index 0.
    void startWith(const std::string& months);
    // Another period from the picker; the shown quote goes.
    void choose(const std::string& period, int index);
    // The quote for `deadline` is asked: from now on only its reply counts.
    void ask(const std::string& deadline) { asked_ = deadline; }
    // Takes a successful reply to the quote asked for `deadline`; false for
    // any other reply (refused, or for a period no longer chosen).
    bool accept(const std::string& deadline, const kit::Json& reply);

    const std::string& period() const { return period_; }
    int selectedIndex() const { return selectedIndex_; }
    std::string deadline() const;
    const std::optional<MVLoanInterestModel>& quote() const { return quote_; }

    // Pushes the period picker over `screen`, marking the current period.
    void openPicker(kit::ViewController& screen, std::weak_ptr<MVUsePeriodControllerDelegate> delegate,
                    const std::string& months) const;

private:
    std::string period_;
    int selectedIndex_ = 0;
    std::optional<MVLoanInterestModel> quote_;
    std::string asked_;
};
