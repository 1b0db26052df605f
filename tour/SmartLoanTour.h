#pragma once
#include <vector>

#include "kit/driver/Tour.h"
#include "tour/TradingTour.h"

// The tour's stops for my financing's history and smart add-financing: the
// finished loans, the form filled, its fee confirmation, and the trading
// screen's warning-line alert. Needs a demo-service account (see TradingTour.h).
void addSmartLoanTourSteps(std::vector<kit::TourStep>& steps, TradingTourAccount account);
