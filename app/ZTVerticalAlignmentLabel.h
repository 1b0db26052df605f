#pragma once
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"

// A label that puts its text at the top, middle or bottom of its bounds.
class ZTVerticalAlignmentLabel : public kit::Label {
public:
    enum { VerticalAlignmentTop = 0, VerticalAlignmentMiddle = 1, VerticalAlignmentBottom = 2 };

    ZTVerticalAlignmentLabel();
    explicit ZTVerticalAlignmentLabel(kit::Rect frame);

    // 0 top, 2 bottom, any other value middle.
    int verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(int alignment);

    kit::Rect textRect(kit::Rect bounds, int numberOfLines) const override;
    void drawText(kit::GraphicsContext& ctx, kit::Rect rect) override;
    KIT_CLASS_NAME(ZTVerticalAlignmentLabel)

private:
    int verticalAlignment_ = VerticalAlignmentMiddle;
};
