#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// A row of the left menu: an icon, the Chinese title and its English second
// line, on the menu's dark ground; pressing darkens it.
class MVLeftMenuCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "leftMenuCell";

    MVLeftMenuCell();

    // A recycled row of the table, or a new one.
    static std::shared_ptr<MVLeftMenuCell> cellWithTableView(kit::TableView& tableView);

    const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<kit::Label>& topLabel() const { return topLabel_; }
    const std::shared_ptr<kit::Label>& bottomLabel() const { return bottomLabel_; }

    void setHighlighted(bool highlighted, bool animated = false) override;
    void layoutSubviews() override;

    KIT_CLASS_NAME(MVLeftMenuCell)

private:
    std::shared_ptr<kit::ImageView> iconView_;
    std::shared_ptr<kit::Label> topLabel_;
    std::shared_ptr<kit::Label> bottomLabel_;
};
