#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for the wallet: my account from the left menu and the
// explanation of the available balance.
void addWalletTourSteps(std::vector<kit::TourStep>& steps);
