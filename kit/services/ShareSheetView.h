#pragma once
#include <memory>
#include <vector>

#include "kit/services/ShareService.h"
#include "kit/ui/View.h"

namespace kit {

class Button;

// The share sheet: a dimmed backdrop over the key window with a panel rising
// from the bottom, one button per platform offered and a cancel button. A
// platform button or cancel (or a tap on the backdrop) tells the share service
// and lowers the sheet; the stand-in sends nothing.
class ShareSheetView : public View {
public:
    static constexpr double kPanelHeight = 190;
    static constexpr double kDuration = 0.25;

    explicit ShareSheetView(std::vector<SharePlatform> platforms);
    ~ShareSheetView() override;

    // On the key window; null without one.
    static std::shared_ptr<ShareSheetView> present(const std::vector<SharePlatform>& platforms);
    // The sheet on screen, if any.
    static std::shared_ptr<ShareSheetView> current();

    const std::vector<SharePlatform>& platforms() const { return platforms_; }
    const std::vector<std::shared_ptr<Button>>& platformButtons() const { return buttons_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancel_; }
    const std::shared_ptr<View>& panel() const { return panel_; }

    // Lowers the sheet and removes it; the first call wins.
    void close(bool chosen, SharePlatform platform);

    void layoutSubviews() override;
    void touchesEnded(const Touch& t) override;
    std::string className() const override { return "ShareSheetView"; }

private:
    std::vector<SharePlatform> platforms_;
    std::shared_ptr<View> panel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<Button> cancel_;
    bool closing_ = false;
};

}  // namespace kit
