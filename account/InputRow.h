#pragma once
#include <memory>

#include "app/MVTextField.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/View.h"

// The layout both input rows of the sign-in screens share: an icon, a field
// and a line under them on the input-row ground. A cell holds one and lays it
// out in its layoutSubviews; what the row adds (a send button) is its own.
class InputRow {
public:
    // `accessory` (when given) goes between the field and the line.
    InputRow(kit::TableViewCell& cell, const char* fieldIdentifier,
             const std::shared_ptr<kit::View>& accessory = nullptr);

    void layout(const kit::TableViewCell& cell) const;

    const std::shared_ptr<MVTextField>& field() const { return field_; }
    const std::shared_ptr<kit::ImageView>& icon() const { return icon_; }

private:
    std::shared_ptr<kit::ImageView> icon_;
    std::shared_ptr<MVTextField> field_;
    std::shared_ptr<kit::View> divider_;
};
