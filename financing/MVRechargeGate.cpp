/*
 * Sends the recharge entry request for a screen, lets CompletionChain route its reply, and hands
 * the routed reply with its next_step to a continuation; open and presentRecharge turn that into
 * showing the recharge form with presets.
 */
#include "financing/MVRechargeGate.h"

#include "account/CompletionChain.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "trading/MVTradeTool.h"
#include "wallet/MVRechargeController.h"

void MVRechargeGate::run(kit::ViewController& from, Continuation continuation) {
    MVTradeTool::getTradeRechargeWithParam(
        nullptr,
        kit::weakBind(&from,
                      [continuation = std::move(continuation)](kit::ViewController& asking,
                                                               const ZTHTTPClient::OperationPtr&,
                                                               const kit::Json& reply) {
                          CompletionChain::route(asking, reply, [&continuation](const kit::Json& r) {
                              // An empty continuation is skipped; next_step is read from the
                              // routed reply as an integer.
                              if (continuation) continuation(r, kit::integerValue(kit::valueForKey(r, "next_step")));
                          });
                      }),
        [](const auto&, const auto&) {});
}

void MVRechargeGate::open(kit::ViewController& from, Presets presets) {
    auto weak = kit::weakOf(&from);
    // The step is ignored here, and the screen must still be alive when the reply comes for the
    // form to open.
    run(from, [weak, presets = std::move(presets)](const kit::Json& reply, long long) {
        if (auto asking = weak.lock()) presentRecharge(*asking, reply, presets);
    });
}

void MVRechargeGate::presentRecharge(kit::ViewController& from, const kit::Json& reply, const Presets& presets) {
    auto recharge = CompletionChain::rechargeFromReply(reply);
    recharge->setHasEnsuranceCash(presets.hasEnsuranceCash);
    // Amount and loan id are set only when given, so an empty preset keeps the form's own value;
    // both flags are always set.
    if (!presets.amount.empty()) recharge->setAmount(presets.amount);
    if (!presets.loanId.empty()) recharge->setLoanId(presets.loanId);
    recharge->setFromSpeedCapital(presets.fromSpeedCapital);
    CompletionChain::presentInNewStack(from, recharge);
}
