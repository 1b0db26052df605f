#pragma once
#include <string>

// The texts of the one-button alerts.
class MVEnsureAlertViewModel {
public:
    std::string titleText;
    std::string contentText;  // the body
    std::string ensureTitle;  // the button's title
};
