#pragma once
#include <string>

class KDPasswordAlertView;

// Both optional: a delegate overrides what it answers.
class KDPasswordAlertViewDelegate {
public:
    virtual ~KDPasswordAlertViewDelegate() = default;
    virtual void ensure(KDPasswordAlertView& /*alert*/, const std::string& /*userInput*/) {}
    virtual void cancel(KDPasswordAlertView& /*alert*/) {}
};
