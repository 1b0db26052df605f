#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The recharge road: the form (plain and with a sum owed), the confirmation
// with the trade-password prompt up, the progress, the failure and the detail.
void addRechargeTourSteps(std::vector<kit::TourStep>& steps);
