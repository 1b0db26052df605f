#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/driver/Tour.h"

// Makes an account on the demo service as a person has it right after
// signing up and choosing a trade password, with every SMS code `smsCode`;
// returns its token, or nothing when no demo service runs here.
using TourAccountMaker = std::function<std::string(const std::string& cell, const std::string& smsCode)>;

// The tour's stops for completing an account: " 充值" leads to the real-name
// custody account, then the personal data and its trade-password reset
// (phone verification, identity check).
void addCompletionTourSteps(std::vector<kit::TourStep>& steps, TourAccountMaker makeAccount);
