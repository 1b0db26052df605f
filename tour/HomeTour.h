#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for the home screen and my financing: the overview with
// its ticker, the assets of a signed-in user, and my financing with its
// first-visit cover, its loan cards and its empty list.
void addHomeTourSteps(std::vector<kit::TourStep>& steps);
