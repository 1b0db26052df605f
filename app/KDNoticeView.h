#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The transient banner behind the notices: full width, 45 high, below the bar.
// It takes no touches: clicks pass through it to what lies beneath.
class KDNoticeView : public kit::View {
public:
    enum class Style { Error, Success, Close };

    KDNoticeView();
    static std::shared_ptr<KDNoticeView> create();

    const std::string& content() const { return content_; }
    void setContent(const std::string& content);
    void setSuccess(bool success);
    void setClose();
    Style style() const { return style_; }
    const std::string& iconName() const { return iconName_; }
    kit::Color textColor() const { return textColor_; }
    // The icon at the left and the text label, owned by the notice itself.
    std::shared_ptr<kit::ImageView> iconImageView() const { return iconImageView_.lock(); }
    std::shared_ptr<kit::Label> contentLabel() const { return contentLabel_.lock(); }

    static constexpr double kTop = 64;
    // Adds the notice at top 64 (and `below` lower) and fades it to 0.8; with
    // autoRemove it fades out 2.0 s after the call.
    void fadeInView(const std::shared_ptr<kit::View>& view, bool animate, bool autoRemove, double below = 0);
    // A held notice is not hidden with the others (Service::hideAlertView).
    void setHeld(bool held) { held_ = held; }
    bool isHeld() const { return held_; }
    void fadeOut(bool animated);
    // The drop-down form: grows from its top edge; with autoRemove it shrinks
    // away 3.0 s after the call.
    void showInView(const std::shared_ptr<kit::View>& view, bool animate, bool autoRemove);
    void hide(bool animated);
    // showInView in the application's last window.
    void show(bool animate, bool autoRemove);
    static std::shared_ptr<KDNoticeView> showInView(const std::shared_ptr<kit::View>& view, bool success,
                                                    const std::string& message);
    static std::shared_ptr<KDNoticeView> showInView(const std::shared_ptr<kit::View>& view, bool animate,
                                                    bool autoRemove, bool success, const std::string& message);
    // Text literals must not fall to the bool overloads above.
    static std::shared_ptr<KDNoticeView> showInView(const std::shared_ptr<kit::View>& view, bool success,
                                                    const char* message) {
        return showInView(view, success, std::string(message));
    }
    static std::shared_ptr<KDNoticeView> showInView(const std::shared_ptr<kit::View>& view, bool animate,
                                                    bool autoRemove, bool success, const char* message) {
        return showInView(view, animate, autoRemove, success, std::string(message));
    }

    KIT_CLASS_NAME(KDNoticeView)
    void layoutSubviews() override;

private:
    void applyStyle();

    std::string content_;
    Style style_ = Style::Error;
    std::string iconName_ = "notice_warning";
    kit::Color textColor_ = kit::Color::white();
    std::weak_ptr<kit::ImageView> iconImageView_;
    std::weak_ptr<kit::Label> contentLabel_;
    // The fade or hide that ends an automatically removed notice.
    kit::DelayedCall autoRemove_;
    bool held_ = false;
};
