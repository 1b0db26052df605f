#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/driver/Tour.h"
#include "kit/ui/NavigationController.h"

// Gives the demo service an account with that token and that much money to
// spend; empty when the tour runs against another service.
using TradingTourAccount = std::function<void(const std::string& token, const std::string& money)>;

// The stack of the shell's home screen, which the tours push their screens onto.
std::shared_ptr<kit::NavigationController> homeStack(kit::Driver& driver);

// The tour's stops for trading: the trading screen, buying from it through
// the stock keypad and the stock choice, the order book, the trade password
// and the placed order, and the position it left.
void addTradingTourSteps(std::vector<kit::TourStep>& steps, TradingTourAccount account);
