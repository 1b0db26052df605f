#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The registration screen's header: the line naming where the code went.
class MVRegisterHeaderView : public kit::View {
public:
    MVRegisterHeaderView();
    static std::shared_ptr<MVRegisterHeaderView> registerHeaderView();

    const std::shared_ptr<kit::Label>& cellLabel() const { return cellLabel_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVRegisterHeaderView)

private:
    std::shared_ptr<kit::Label> cellLabel_;
};
