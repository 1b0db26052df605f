#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for signing in: the login gate from the left menu, the
// number typed, registration, the nickname step and SMS-code login.
void addAccountTourSteps(std::vector<kit::TourStep>& steps);
