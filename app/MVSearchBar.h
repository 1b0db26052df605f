#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/TextField.h"

// The search field of the choose-city screen: a magnifier on the left, a
// clear button always shown and a divider along the bottom.
class MVSearchBar : public kit::TextField {
public:
    MVSearchBar();
    explicit MVSearchBar(kit::Rect frame);
    static std::shared_ptr<MVSearchBar> searchBar();

    std::shared_ptr<kit::View> deviderLine() const { return deviderLine_.lock(); }
    void layoutSubviews() override;
    KIT_CLASS_NAME(MVSearchBar)

private:
    std::weak_ptr<kit::View> deviderLine_;
};
