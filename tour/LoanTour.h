#pragma once
#include <vector>

#include "kit/driver/Tour.h"
#include "tour/TradingTour.h"

// The tour's stops for a loan: its detail waiting for its money, trading and
// overdue, the renewal, the repayment detail, and the application-failed
// screen. The demo service furnishes the loans of the account it is given.
void addLoanTourSteps(std::vector<kit::TourStep>& steps, TradingTourAccount account);
