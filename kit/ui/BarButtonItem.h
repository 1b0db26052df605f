#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/View.h"

namespace kit {

// An item on a navigation bar: a custom view (the application's buttons), or
// a title the bar turns into a plain text button that runs `action`.
class BarButtonItem {
public:
    BarButtonItem() = default;
    explicit BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}
    BarButtonItem(std::string title, std::function<void()> action)
        : title_(std::move(title)), action_(std::move(action)) {}

    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view) {
        return std::make_shared<BarButtonItem>(std::move(view));
    }
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, std::function<void()> action) {
        return std::make_shared<BarButtonItem>(std::move(title), std::move(action));
    }

    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); }
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::function<void()>& action() const { return action_; }
    void setAction(std::function<void()> a) { action_ = std::move(a); }
    // Kept for the look of title items; custom views keep their own colours.
    Color tintColor() const { return tintColor_; }
    void setTintColor(Color c) { tintColor_ = c; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

private:
    std::shared_ptr<View> customView_;
    std::string title_;
    std::function<void()> action_;
    Color tintColor_ = Color::clear();
    bool enabled_ = true;
    int tag_ = 0;
};

}  // namespace kit
