#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for the bank card: the binding form with the chain's
// notice, the bank list, the city list and a city search, the form filled in,
// the help on the bank's number and the question before leaving.
void addCardTourSteps(std::vector<kit::TourStep>& steps);
