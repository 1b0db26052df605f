#pragma once
#include <memory>
#include <vector>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Color.h"
#include "kit/ui/View.h"
#include "trading/MVHandicapCell.h"
#include "trading/MVHandicapModel.h"

// One half of the order book: ten levels in two columns of five, tagged
// 10000 to 10009; the cell tagged 10000 + i shows entry i.
class MVHandicapView : public kit::View {
public:
    static constexpr int kFirstTag = 10000;
    static constexpr int kLevels = 10;

    explicit MVHandicapView(kit::Rect frame = {});

    const std::vector<MVHandicapModel>& handicapArray() const { return handicapArray_; }
    // A level the array lacks is shown blank.
    void setHandicapArray(std::vector<MVHandicapModel> levels);
    kit::Color textColor() const { return textColor_; }
    void setTextColor(kit::Color color);

    std::shared_ptr<MVHandicapCell> cell(int index) const;

    KIT_CLASS_NAME(MVHandicapView)

private:
    std::vector<MVHandicapModel> handicapArray_;
    kit::Color textColor_;
    std::vector<std::shared_ptr<MVHandicapCell>> cells_;
};
