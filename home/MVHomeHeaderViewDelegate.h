#pragma once

namespace kit {
class Button;
}

// Hears the home header's status button.
class MVHomeHeaderViewDelegate {
public:
    virtual ~MVHomeHeaderViewDelegate() = default;
    virtual void seeDetailStatus(kit::Button& button) = 0;
};
