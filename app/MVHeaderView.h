#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The four-column header of the choose-holding and loan-history lists.
class MVHeaderView : public kit::View {
public:
    MVHeaderView();
    explicit MVHeaderView(kit::Rect frame);
    // A new header with a zero frame; the screen sets it.
    static std::shared_ptr<MVHeaderView> headerView();

    const std::vector<std::string>& titles() const { return titles_; }
    // The first four texts go into the labels in order; missing ones leave their label.
    void setTitles(std::vector<std::string> titles);

    std::shared_ptr<kit::View> deviderLine() const { return deviderLine_.lock(); }
    std::shared_ptr<kit::Label> label1() const { return labels_[0].lock(); }
    std::shared_ptr<kit::Label> label2() const { return labels_[1].lock(); }
    std::shared_ptr<kit::Label> label3() const { return labels_[2].lock(); }
    std::shared_ptr<kit::Label> label4() const { return labels_[3].lock(); }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVHeaderView)

private:
    std::vector<std::string> titles_;
    std::weak_ptr<kit::View> deviderLine_;
    std::weak_ptr<kit::Label> labels_[4];
};
