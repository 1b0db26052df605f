#pragma once
#include <string>

// Receives the six digits of MVTradePwdAlertView.
class MVTradePwdAlertViewDelegate {
public:
    virtual ~MVTradePwdAlertViewDelegate() = default;
    virtual void checkTradePwd(const std::string& pwd) = 0;
};
