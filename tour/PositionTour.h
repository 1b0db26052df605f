#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// From the trading screen holding a position: its detail, the holdings to
// sell, and the orders to cancel with one cancel confirmed. Ends back on the
// trading screen.
void addPositionTourSteps(std::vector<kit::TourStep>& steps);
