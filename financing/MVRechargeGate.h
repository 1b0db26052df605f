#pragma once
#include <functional>
#include <string>

#include "kit/foundation/Json.h"
#include "kit/ui/ViewController.h"

// Before a recharge form opens: the recharge entry data is asked for, the
// account-completion chain opens the step the account still lacks, and only
// when nothing is missing the caller's continuation runs, which opens the form.
class MVRechargeGate {
public:
    // What the caller fixes on the form.
    struct Presets {
        bool hasEnsuranceCash = false;  // the amount is a sum owed, not typed
        std::string amount;             // whole yuan
        std::string loanId;
        bool fromSpeedCapital = false;  // closing the form asks whether to give the financing up
    };
    // Runs with the gate reply and its step (6, or any value that names no step).
    using Continuation = std::function<void(const kit::Json& reply, long long nextStep)>;

    // Asks for the entry data from `from`, which is held weakly.
    static void run(kit::ViewController& from, Continuation continuation);
    // The gate whose continuation only opens the form with these presets.
    static void open(kit::ViewController& from, Presets presets);
    // Presents the recharge form in a stack of its own over `from`, with the
    // entry data of the gate reply and the presets.
    static void presentRecharge(kit::ViewController& from, const kit::Json& reply, const Presets& presets);
};
