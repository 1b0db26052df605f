#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for the application frame: the launch, the four guide
// pages, the shell and its left menu, the two screens push routing opens, and
// the launch screen.
void addFrameTourSteps(std::vector<kit::TourStep>& steps);
