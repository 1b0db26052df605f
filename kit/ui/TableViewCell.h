#pragma once
#include <memory>
#include <string>

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace kit {

class TableView;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark };
enum class TableViewCellSelectionStyle { None, Default };

// A row of a table. Subclasses add their views to contentView() and may
// override layoutSubviews (calling TableViewCell::layoutSubviews first),
// prepareForReuse, and setHighlighted / setSelected to paint their own states.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // Spans the cell but the accessory; everything a cell shows goes in here.
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    // Made on first use and laid out as the style says. The detail label is
    // null in the default style.
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();
    bool hasTextLabel() const { return textLabel_ != nullptr; }
    bool hasImageView() const { return imageView_ != nullptr; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType t);
    // Replaces the accessory type's mark when set.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> v);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s);
    Color selectedBackgroundColor() const { return selectedBackgroundColor_; }
    void setSelectedBackgroundColor(Color c);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Called when the table hands the cell out again from its reuse pool.
    virtual void prepareForReuse();

    // The table this cell is shown in (null while pooled).
    TableView* tableView() const { return table_; }

    // Drawn by the cell: selection fill, separator line, accessory mark.
    bool showsSeparator() const { return showsSeparator_; }
    void setSeparator(bool shown, Color color, EdgeInsets inset);

    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, Rect rect) override;
    std::string className() const override { return "TableViewCell"; }
    std::string visibleText() const override;
    std::string debugState() const override;
    // A click on a row selects it, in a table that allows selection.
    ClickRole clickRole() const override;

    // Width the accessory takes from the content view.
    double accessoryWidth() const;

private:
    friend class TableView;
    void ensureDetailLabel();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    Color selectedBackgroundColor_ = Color::rgb(217, 217, 217);
    bool selected_ = false;
    bool highlighted_ = false;
    bool showsSeparator_ = false;
    Color separatorColor_ = Color::rgb(200, 199, 204);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    TableView* table_ = nullptr;
};

}  // namespace kit
