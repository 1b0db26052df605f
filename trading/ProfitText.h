#pragma once
#include <string>

// A holding's profit as the trading lists show it: the amount grouped with
// two decimals and the ratio as a percentage, both with "+" when the money is
// a profit. The sign always follows the money, never the ratio.
struct ProfitText {
    std::string amount;   // empty when the money is empty
    std::string percent;  // "+1.23%", "-2.00%", "0.00%"
    int sign = 0;         // of the money: 1, -1, or 0 (also for empty)

    static ProfitText of(const std::string& money, const std::string& ratio);
};
