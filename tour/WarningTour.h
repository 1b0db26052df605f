#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/driver/Tour.h"

// Gives the demo service the showcase account with that token, standing as
// the phone number makes it (see standin/DemoShowcase.cpp); empty when the tour
// runs against another service.
using WarningTourAccount = std::function<void(const std::string& token, const std::string& cell)>;

// The tour's stops for an account at risk: the home header's pill, the
// warning screen and the add-margin screen it leads to.
void addWarningTourSteps(std::vector<kit::TourStep>& steps, WarningTourAccount account);
