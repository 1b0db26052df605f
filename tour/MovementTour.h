#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for the money moving in and out of the wallet: the
// withdrawal with its preview and detail, the fee rules, the wallet records
// with a recharge's and a withdrawal's detail, and the partner programme.
//
// They walk a partner account the composition root makes on the demo service
// (a bound card, money, recharges and withdrawals): the seeder takes the trade
// password and invite code to give it and returns the account's token, empty when it cannot.
using TourPartnerSeeder = std::function<std::string(const std::string& cell, const std::string& tradePassword,
                                                    const std::string& inviteCode)>;
void setTourPartnerSeeder(TourPartnerSeeder seeder);

void addMovementTourSteps(std::vector<kit::TourStep>& steps);
