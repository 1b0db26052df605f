/*
 * Drives the transient notice banner. create() builds a notice and attaches its icon and label,
 * and setSuccess or setClose picks a style that applyStyle turns into a background, an icon name
 * and a text colour. The static showInView overloads do all of that in one call. There are two
 * ways to show it: fadeInView and fadeOut animate alpha at a fixed top, while showInView and hide
 * scale the banner vertically from its top edge. Either show may arm the one autoRemove_ delayed
 * call, which runs the matching fade-out or hide, and the notice ends when it is removed from its
 * superview.
 */
#include "app/KDNoticeView.h"

#include <algorithm>

#include "app/MVNoticeHost.h"
#include "app/Palette.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"

namespace {
constexpr double kFadeSeconds = 0.5;
constexpr double kVisibleAlpha = 0.8;
constexpr double kFadeOutAfter = 2.0;
constexpr double kHideAfter = 3.0;
}  // namespace

// It starts full width and 45 high at y −30. fadeInView moves it to kTop, while showInView keeps
// whatever frame it has.
KDNoticeView::KDNoticeView() : kit::View(kit::Rect(0, -30, kit::Screen::size().width, 45)) {
    // A notice only tells: a click on it lands on what lies beneath (the
    // field it spoke of, most often), never on the notice.
    setUserInteractionEnabled(false);
    // The children do not exist yet here, so this only sets the background, icon name and text
    // colour; create() runs it again once they are attached.
    applyStyle();
}

std::shared_ptr<KDNoticeView> KDNoticeView::create() {
    auto notice = std::make_shared<KDNoticeView>();
    // Subviews need the notice's shared handle, so they come after construction.
    auto icon = std::make_shared<kit::ImageView>();
    icon->setContentMode(kit::ContentMode::ScaleAspectFit);
    auto label = std::make_shared<kit::Label>();
    label->setFont(kit::Font::system(14));
    label->setNumberOfLines(2);
    notice->addSubview(icon);
    notice->addSubview(label);
    notice->iconImageView_ = icon;
    notice->contentLabel_ = label;
    notice->applyStyle();
    return notice;
}

void KDNoticeView::setContent(const std::string& content) {
    content_ = content;
    if (auto label = contentLabel()) label->setText(content);
}

void KDNoticeView::setSuccess(bool success) {
    style_ = success ? Style::Success : Style::Error;
    applyStyle();
}

void KDNoticeView::setClose() {
    style_ = Style::Close;
    applyStyle();
}

// Every style sets all three values, so a later style fully replaces an earlier one; the icon and
// label follow only while they still exist.
void KDNoticeView::applyStyle() {
    switch (style_) {
        case Style::Success:
            setBackgroundColor(Palette::noticeSuccess());
            iconName_ = "notice_success";
            textColor_ = kit::Color::white();
            break;
        case Style::Error:
            setBackgroundColor(Palette::noticeError());
            iconName_ = "notice_warning";
            textColor_ = kit::Color::white();
            break;
        case Style::Close:
            setBackgroundColor(Palette::noticeWarning());
            iconName_ = "account_else_breakContract";
            textColor_ = Palette::noticeWarningText();
            break;
    }
    if (auto icon = iconImageView()) icon->setImage(kit::Image::named(iconName_));
    if (auto label = contentLabel()) label->setTextColor(textColor_);
}

void KDNoticeView::layoutSubviews() {
    const kit::Rect b = bounds();
    constexpr double kIcon = 20, kMargin = 15;
    if (auto icon = iconImageView()) icon->setFrame({kMargin, (b.height() - kIcon) / 2, kIcon, kIcon});
    if (auto label = contentLabel()) {
        const double x = kMargin * 2 + kIcon;
        // The label starts at 50, after a 15 margin, the 20 icon and a second 15 margin, and keeps
        // 15 on the right. A 375-wide banner gives it 310, and a narrow one never goes below 0.
        label->setFrame({x, 0, std::max(0.0, b.width() - x - kMargin), b.height()});
    }
}

void KDNoticeView::fadeInView(const std::shared_ptr<kit::View>& view, bool animate, bool autoRemove, double below) {
    if (!view) return;
    // shared_from_this needs the notice to be held by a shared_ptr already, as create() provides.
    view->addSubview(shared_from_this());
    kit::Rect f = frame();
    f.origin.y = kTop + below;
    setFrame(f);
    // Alpha starts at 0 and reaches 0.8, either over 0.5 s or at once.
    setAlpha(0);
    if (animate) {
        kit::View::animate(kFadeSeconds, [this] { setAlpha(kVisibleAlpha); });
    } else {
        setAlpha(kVisibleAlpha);
    }
    // The fade-out is timed from this call: it starts at 2.0 s and, lasting 0.5 s, ends the notice
    // at about 2.5 s.
    if (autoRemove) autoRemove_.start(kFadeOutAfter, [this] { fadeOut(true); });
}

void KDNoticeView::fadeOut(bool animated) {
    if (!animated) {
        removeFromSuperview();
        return;
    }
    kit::View::animate(kFadeSeconds, [this] { setAlpha(0); }, kit::weakBind(&KDNoticeView::removeFromSuperview, this));
}

void KDNoticeView::showInView(const std::shared_ptr<kit::View>& view, bool animate, bool autoRemove) {
    if (!view) return;
    view->addSubview(shared_from_this());
    const kit::Rect f = frame();
    // The frame is read before the anchor moves to the top centre and set again after, so the
    // banner stays put and the 0.01 vertical scale squeezes it toward its top edge.
    setAnchorPoint({0.5, 0});
    setFrame(f);
    setTransform(kit::AffineTransform::scale(1, 0.01));
    if (animate) {
        kit::View::animate(kFadeSeconds, [this] { setTransform(kit::AffineTransform::identity()); });
    } else {
        setTransform(kit::AffineTransform::identity());
    }
    // The hide starts 3.0 s after this call and shrinks the banner over a further 0.5 s before
    // removing it.
    if (autoRemove) autoRemove_.start(kHideAfter, [this] { hide(true); });
}

void KDNoticeView::hide(bool animated) {
    if (!animated) {
        removeFromSuperview();
        return;
    }
    kit::View::animate(kFadeSeconds, [this] { setTransform(kit::AffineTransform::scale(1, 0.01)); },
                       kit::weakBind(&KDNoticeView::removeFromSuperview, this));
}

// When there is no last window, showInView returns early and nothing is shown.
void KDNoticeView::show(bool animate, bool autoRemove) { showInView(MVNoticeHost::lastWindow(), animate, autoRemove); }

std::shared_ptr<KDNoticeView> KDNoticeView::showInView(const std::shared_ptr<kit::View>& view, bool success,
                                                       const std::string& message) {
    // This short form always animates and always removes itself.
    return showInView(view, true, true, success, message);
}

std::shared_ptr<KDNoticeView> KDNoticeView::showInView(const std::shared_ptr<kit::View>& view, bool animate,
                                                       bool autoRemove, bool success, const std::string& message) {
    auto notice = create();
    // The style is set before the text and the show, on a notice whose label already exists from
    // create().
    notice->setSuccess(success);
    notice->setContent(message);
    notice->showInView(view, animate, autoRemove);
    return notice;
}
