// The step a reply names, read without the screens: its own unit, so the reply
// fuzz target builds only this.
#include "account/CompletionChain.h"
#include "kit/foundation/Values.h"

CompletionChain::Step CompletionChain::nextStep(const kit::Json& reply) {
    // Read as every reader of the reply reads it (the recharge gate too): its leading number.
    const long long n = kit::integerValue(kit::valueForKey(reply, "next_step"));
    return n >= phoneVerification && n <= bankCard ? static_cast<Step>(n) : none;
}
