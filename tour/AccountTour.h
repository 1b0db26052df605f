#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for signing in: the login gate from the left menu, the
// number typed, registration, the nickname step, SMS-code login, the first
// nickname and the trade password's two entries.
void addAccountTourSteps(std::vector<kit::TourStep>& steps);
