#include "financing/FinancingRoad.h"

#include "app/Palette.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"

namespace FinancingRoad {

std::string deadlineOf(const std::string& period) {
    const std::size_t at = period.find("个月");
    return at == std::string::npos ? period : period.substr(0, at);
}

std::shared_ptr<MVIconCell> darkRow(const std::string& reuseIdentifier, const std::string& title,
                                    const std::string& image, kit::Color titleColor) {
    auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, reuseIdentifier);
    cell->setDeviderLineColor(Palette::darkRowDivider());
    cell->textLabel()->setTextColor(titleColor);
    cell->detailTextLabel()->setTextColor(Palette::hint());
    cell->setBackgroundColor(Palette::darkRow());
    cell->textLabel()->setText(title);
    cell->imageView()->setImage(kit::Image::named(image));
    return cell;
}

void returnToList(kit::ViewController& from) {
    auto nav = from.navigationController();
    kit::NotificationCenter::defaultCenter().post(kReloadList, &from);
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    if (stack.size() > 1) {
        const auto list = stack[1];  // the stack changes under the pop
        nav->popToViewController(list, true);
    } else {
        nav->popToRootViewControllerAnimated(true);
    }
}

}  // namespace FinancingRoad
