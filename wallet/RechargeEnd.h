#pragma once
#include <string>

namespace kit {
class ViewController;
}

// How a recharge's screens end it. A recharge made for a loan tells the
// financing screens, by notification, whether it succeeded: only a success
// leads on to the loan's fundraising, a failure or an order still pending
// takes them back to the list.
namespace RechargeEnd {

inline constexpr const char* kNotification = "gotoStockCapitalNotification";
// User info key: true only when the recharge for the loan went through in full.
inline constexpr const char* kSucceededKey = "rechargeSucceeded";
// User info key of a recharge that went through in part: what arrived ("2670.00";
// "" when the service did not say).
inline constexpr const char* kArrivedKey = "arrivedMoney";
// User info key: true when the bank refused the recharge.
inline constexpr const char* kFailedKey = "rechargeFailed";
// User info key of the form's close: the user gave the loan payment up.
inline constexpr const char* kFromSpeedCapitalKey = "fromSpeedCapital";

// How a recharge's screens saw it end. Unsettled: left to the service ("完成" while it is under way).
enum class Outcome { Succeeded, Partly, Failed, Unsettled };

// Closes the recharge's presented stack from `screen`, animated; with a loan,
// posts the outcome first (with what arrived of a partial one).
void close(kit::ViewController& screen, const std::string& loanId, Outcome outcome, const std::string& arrived = {});

// Closes the presented stack `screen` is in, animated. A recharge opened
// inside the account chain closes the chain's stacks with it: the card is
// bound by then, and the user goes back to where the chain began.
void dismissStack(kit::ViewController& screen);

}  // namespace RechargeEnd
