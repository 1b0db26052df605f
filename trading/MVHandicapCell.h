#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/Color.h"
#include "kit/ui/View.h"
#include "trading/MVHandicapModel.h"

// One level of the order book: its name, price and volume. A tap anywhere
// on it posts "HandicapPriceSelectNotification" with the level's price.
class MVHandicapCell : public kit::View {
public:
    static constexpr const char* kPriceSelectNotification = "HandicapPriceSelectNotification";

    explicit MVHandicapCell(kit::Rect frame = {});

    const MVHandicapModel& handicap() const { return handicap_; }
    void setHandicap(const MVHandicapModel& handicap);
    kit::Color textColor() const { return textColor_; }
    void setTextColor(kit::Color color);
    // Posts the level's price, as the price field takes it.
    void selectContent();

    const std::shared_ptr<kit::Button>& titleBtn() const { return titleBtn_; }
    const std::shared_ptr<kit::Button>& priceBtn() const { return priceBtn_; }
    const std::shared_ptr<kit::Button>& countBtn() const { return countBtn_; }

    KIT_CLASS_NAME(MVHandicapCell)

private:
    void fitPrice();

    MVHandicapModel handicap_;
    kit::Color textColor_;
    std::shared_ptr<kit::Button> titleBtn_;
    std::shared_ptr<kit::Button> priceBtn_;
    std::shared_ptr<kit::Button> countBtn_;
};
