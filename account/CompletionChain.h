#pragma once
#include <functional>
#include <memory>

#include "kit/foundation/Json.h"

namespace kit {
class ViewController;
}
class CompletionSteps;
class MVRechargeController;

// The account-completion chain. The service names the first missing step of
// the account (phone, nickname, trade password, real-name account, bank card)
// in a reply's top-level `next_step`; the screen that asked opens that step's
// screen, or goes on with what the user asked for when nothing is missing.
// Only successful replies are routed: the caller checks.
class CompletionChain {
public:
    enum Step : long long {
        none = 0,
        phoneVerification = 1,
        nickname = 2,
        tradePassword = 3,
        realName = 4,
        bankCard = 5,
    };
    // The in-chain screen whose own request's reply is routed.
    enum class Owner { bankCard, realName };
    using Continuation = std::function<void(const kit::Json& reply)>;

    // `next_step` read as its leading number (integerValue: " 5" and "5abc"
    // are 5); a step outside 1-5, a missing key, null or a value with no
    // leading number is `none`.
    static Step nextStep(const kit::Json& reply);

    // After the recharge gate: presents a fresh step screen from `asking`, or
    // runs `continuation` with the reply when nothing is missing.
    static void route(kit::ViewController& asking, const kit::Json& reply, const Continuation& continuation);
    // The plain continuation: the recharge form with the reply's recharge data.
    static void presentRecharge(kit::ViewController& asking, const kit::Json& reply);
    // The recharge form filled from the reply's data, not yet shown.
    static std::shared_ptr<MVRechargeController> rechargeFromReply(const kit::Json& reply);
    // Presents `screen` as the root of a new navigation stack, animated.
    static void presentInNewStack(kit::ViewController& from, std::shared_ptr<kit::ViewController> screen);

    // The screen under the chain's first stack, where the chain began (the
    // asking screen's container), seen from a step screen inside the chain.
    static std::shared_ptr<kit::ViewController> origin(kit::ViewController& stepScreen);

    // Inside the chain, from the real-name or bank-card screen, with the
    // screens it holds.
    static void routeInChain(kit::ViewController& owner, CompletionSteps& steps, Owner who, const kit::Json& reply);
};
