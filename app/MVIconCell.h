#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TableViewCell.h"

// The settings-style row: title, detail, a divider chosen by cellType and an
// optional arrow. Lays itself out on the 750 x 1334 grid.
class MVIconCell : public kit::TableViewCell {
public:
    explicit MVIconCell(kit::TableViewCellStyle style = kit::TableViewCellStyle::Value1,
                        std::string reuseIdentifier = {});

    // 0 inset divider, 1 full width, anything else none.
    int cellType() const { return cellType_; }
    void setCellType(int type);
    // Unset (clear) until a screen sets it.
    std::optional<kit::Color> deviderLineColor() const { return deviderLineColor_; }
    void setDeviderLineColor(kit::Color color);
    bool showBlueAccssory() const { return showBlue_; }
    // YES shows "common_cell_accessory"; NO takes the arrow away unless the gray one is on.
    void setShowBlueAccssory(bool show);
    bool showGrayAccssory() const { return showGray_; }
    void setShowGrayAccssory(bool show);
    const std::shared_ptr<kit::ImageView>& indicatorView() const { return indicatorView_; }
    // Draws the icon in a square of this side, whatever the image's own size, and
    // keeps the title beside it, so the row lines up with rows of smaller icons.
    static constexpr double kIconSide = 22;
    void setIconSide(std::optional<double> side);
    // The divider view (created once, placed on every layout pass).
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVIconCell)

private:
    void updateArrow(const char* imageName);

    int cellType_ = 0;
    std::optional<kit::Color> deviderLineColor_;
    bool showBlue_ = false;
    bool showGray_ = false;
    std::optional<double> iconSide_;
    std::shared_ptr<kit::ImageView> indicatorView_;
    std::shared_ptr<kit::View> deviderLine_;
};
