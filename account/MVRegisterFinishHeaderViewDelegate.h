#pragma once

class MVRegisterFinishHeaderView;

class MVRegisterFinishHeaderViewDelegate {
public:
    virtual ~MVRegisterFinishHeaderViewDelegate() = default;
    // The header's keyboard-dismiss button was tapped.
    virtual void removeKeyboard(MVRegisterFinishHeaderView& view) = 0;
};
