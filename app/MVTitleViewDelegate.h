#pragma once

// Hears which button of an MVTitleView was tapped (its tag: 10000 left, 10001 right).
class MVTitleViewDelegate {
public:
    virtual ~MVTitleViewDelegate() = default;
    virtual void switchBtnDidClick(int tag) = 0;
};
