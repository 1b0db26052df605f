#pragma once
#include <functional>
#include <optional>

class MVSmsCell;

// The owner of an SMS-code row: it checks its inputs and sends the code.
// A class overriding only one of the two sendSms forms adds
// `using MVSmsCellDelegate::sendSms;`.
class MVSmsCellDelegate {
public:
    virtual ~MVSmsCellDelegate() = default;
    // Sends the code and calls complete(true) when it went out (the countdown
    // starts) or complete(false) when it did not (the button comes back). An
    // owner whose own checks fail may instead let the button take touches again.
    virtual void sendSms(MVSmsCell& cell, std::function<void(bool)> complete) = 0;
    // Asked instead of the form above when it answers at all (nullopt = not
    // implemented); true starts the countdown.
    virtual std::optional<bool> sendSms(MVSmsCell&) { return std::nullopt; }
};
