#pragma once
#include <string>

// The texts of the two-button alert.
class MVInfoAlertViewModel {
public:
    std::string titleText;
    std::string ensureText;  // the body
    std::string leftTitle;
    std::string rightTitle;
};
