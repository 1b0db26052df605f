#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The empty-list placeholder: a picture and a short line, as big as the screen
// until the list screen sizes it.
class KDNoDataView : public kit::View {
public:
    static constexpr const char* kText = "暂无数据";

    KDNoDataView();
    // Frame (0, 0, screen width, screen height).
    void awakeFromNib();

    const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<kit::Label>& textLabel() const { return textLabel_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(KDNoDataView)

private:
    std::shared_ptr<kit::ImageView> imageView_;
    std::shared_ptr<kit::Label> textLabel_;
};
