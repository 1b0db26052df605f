#pragma once

class MVCheckCellFooterView;

class MVCheckCellFooterViewDelegate {
public:
    virtual ~MVCheckCellFooterViewDelegate() = default;
    virtual void clickNextStepBtn(MVCheckCellFooterView& view) = 0;
    virtual void clickRemoveKeyBoardBtn(MVCheckCellFooterView& view) = 0;
    // Only owners that show the agreement button answer it.
    virtual void clickAgreementBtn(MVCheckCellFooterView&) {}
};
