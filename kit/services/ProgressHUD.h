#pragma once
#include <memory>
#include <string>

#include "kit/ui/View.h"

namespace kit {

class ActivitySpinner;
class Label;

// The view of the waiting indicator: it covers the whole window (so touches
// beneath it go nowhere, except to a navigation bar: its back button stays
// pressable during a slow load) with a rounded panel in the middle holding a
// spinner and the status text.
class ProgressHUDView : public View {
public:
    ProgressHUDView();
    ~ProgressHUDView() override;

    void setStatus(const std::string& status);
    const std::string& status() const;
    void setForegroundColor(Color c);
    void setPanelColor(Color c);
    const std::shared_ptr<View>& panel() const { return panel_; }
    const std::shared_ptr<ActivitySpinner>& spinner() const { return spinner_; }
    const std::shared_ptr<Label>& statusLabel() const { return label_; }

    void layoutSubviews() override;
    std::shared_ptr<View> hitTest(Point p) override;
    std::string className() const override { return "ProgressHUD"; }

private:
    std::shared_ptr<View> panel_;
    std::shared_ptr<ActivitySpinner> spinner_;
    std::shared_ptr<Label> label_;
};

// One global waiting indicator on the key window, not counted: showing again
// only changes the text, and the first dismiss ends it. Without a key window
// every call does nothing.
class ProgressHUD {
public:
    static constexpr const char* kFontName = "HiraKakuProN-W3";
    static constexpr double kFontSize = 12;
    static constexpr unsigned kForeground = 0xCDB091;

    static void show() { showWithStatus({}); }
    static void showWithStatus(const std::string& status);
    static void dismiss();
    static bool isVisible();
    // The text shown now (empty when hidden).
    static std::string status();
    // The indicator's view while shown, else null.
    static std::shared_ptr<ProgressHUDView> view();

    // Look: spinner and text colour (default "CDB091"), panel colour (dark, translucent).
    static void setForegroundColor(Color c);
    static void setPanelColor(Color c);
};

}  // namespace kit
