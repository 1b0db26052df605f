#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// One period of the picker: its text in white, and for the current choice a
// red ground with a mark at the right.
class MVUsePeriodCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "usePeriodCell";

    MVUsePeriodCell();
    // A recycled row of the table, or a new one.
    static std::shared_ptr<MVUsePeriodCell> cellWithTableView(kit::TableView& tableView);

    const std::string& period() const { return period_; }
    void setPeriod(std::string period);
    bool showMark() const { return showMark_; }
    void setShowMark(bool show);
    bool showDeviderLine() const { return showDeviderLine_; }
    void setShowDeviderLine(bool show);

    const std::shared_ptr<kit::Label>& periodLabel() const { return periodLabel_; }
    const std::shared_ptr<kit::ImageView>& markView() const { return markView_; }
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVUsePeriodCell)

private:
    std::string period_;
    bool showMark_ = false;
    bool showDeviderLine_ = true;
    std::shared_ptr<kit::Label> periodLabel_;
    std::shared_ptr<kit::ImageView> markView_;
    std::shared_ptr<kit::View> deviderLine_;
};
