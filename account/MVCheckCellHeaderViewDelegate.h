#pragma once

class MVCheckCellHeaderView;

class MVCheckCellHeaderViewDelegate {
public:
    virtual ~MVCheckCellHeaderViewDelegate() = default;
    // The header's keyboard-dismiss button was tapped.
    virtual void clickRemoveKeyboardBtn(MVCheckCellHeaderView& view) = 0;
};
