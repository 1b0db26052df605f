#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for today's orders and deals, from the trading screen and
// back to it: both pages, the card of an order and of a deal, and an order
// opened by a push.
void addTodayTourSteps(std::vector<kit::TourStep>& steps);
