#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for recharge-as-you-go financing: the form filled, the fee
// confirmation, the period picker and the fundraising result.
void addFinancingTourSteps(std::vector<kit::TourStep>& steps);
