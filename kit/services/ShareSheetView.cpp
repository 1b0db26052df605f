/*
 * Builds and runs a bottom share sheet: a dimmed backdrop holding a panel with a title label, one
 * button per platform in the order given, and a cancel button. present puts a new sheet over the
 * key window, replacing any sheet already there, and slides its panel up. A weak file-level
 * pointer tracks the sheet on screen without keeping it alive. Platform buttons, cancel and
 * backdrop taps all go through close, which reports to ShareService once and then slides the panel
 * down before removing the sheet.
 */
#include "kit/services/ShareSheetView.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {
// Held weakly, so a sheet that has left the window and lost its last owner makes current() return
// null without any cleanup call.
std::weak_ptr<ShareSheetView>& currentSheet() {
    static std::weak_ptr<ShareSheetView> s;
    return s;
}
}  // namespace

ShareSheetView::ShareSheetView(std::vector<SharePlatform> platforms) : platforms_(std::move(platforms)) {
    setBackgroundColor(Color::gray(0, 0.4));
    panel_ = std::make_shared<View>();
    panel_->setBackgroundColor(Color::hex(0xF5F5F5));
    addSubview(panel_);

    auto title = std::make_shared<Label>();
    title->setText("分享到");
    title->setFont(Font::system(14));
    title->setTextColor(Color::hex(0x666666));
    title->setTextAlignment(TextAlignment::Center);
    // Tag 1 is how layoutSubviews finds the title again, since no member holds it.
    title->setTag(1);
    panel_->addSubview(title);

    for (SharePlatform p : platforms_) {
        auto b = std::make_shared<Button>();
        b->setTitle(sharePlatformTitle(p));
        b->setTitleColor(Color::hex(0x333333));
        b->setTitleFont(Font::system(12));
        b->setAccessibilityIdentifier("share-" + sharePlatformName(p));
        // The action captures a raw pointer rather than a shared one, so a button owned by the
        // sheet does not keep the sheet alive through its own action.
        View* self = this;
        b->addAction(ControlEventTouchUpInside, [self, p](Control&) {
            static_cast<ShareSheetView*>(self)->close(true, p);
        });
        panel_->addSubview(b);
        buttons_.push_back(std::move(b));
    }

    cancel_ = std::make_shared<Button>();
    cancel_->setTitle("取消");
    cancel_->setTitleColor(Color::hex(0x333333));
    cancel_->setTitleFont(Font::system(16));
    cancel_->setBackgroundColor(Color::white());
    View* self = this;
    cancel_->addAction(ControlEventTouchUpInside, [self](Control&) {
        // A cancel reports chosen as false; the platform passed alongside is the same fixed value
        // the backdrop tap sends.
        static_cast<ShareSheetView*>(self)->close(false, SharePlatform::QQ);
    });
    panel_->addSubview(cancel_);
}

ShareSheetView::~ShareSheetView() = default;

std::shared_ptr<ShareSheetView> ShareSheetView::current() { return currentSheet().lock(); }

std::shared_ptr<ShareSheetView> ShareSheetView::present(const std::vector<SharePlatform>& platforms) {
    auto win = Window::keyWindow();
    if (!win) return nullptr;
    // Only one sheet at a time: an older one is pulled off its window at once, without its closing
    // animation or a report to the share service.
    if (auto old = current()) old->removeFromSuperview();
    auto sheet = std::make_shared<ShareSheetView>(platforms);
    sheet->setFrame(win->bounds());
    win->addSubview(sheet);
    currentSheet() = sheet;
    // Escape presses "取消".
    escape::setCancelButton(sheet, sheet->cancel_);
    // Its buttons rest once it has risen.
    sheet->comeToRestIn(kDuration);
    // Layout runs first so the panel's resting frame is known; the panel then jumps one panel
    // height below it and fades out without animation, then animates back up. Without a main run
    // loop the sheet just appears in place.
    sheet->layoutIfNeeded();
    const Rect up = sheet->panel_->frame();
    if (RunLoop::hasMain()) {
        View::performWithoutAnimation([&] {
            sheet->panel_->setFrame(up.offsetBy(0, kPanelHeight));
            sheet->setAlpha(0);
        });
        View::animate(kDuration, [&] {
            sheet->panel_->setFrame(up);
            sheet->setAlpha(1);
        });
    }
    return sheet;
}

void ShareSheetView::layoutSubviews() {
    // Skipped once closing, so a relayout during the lowering animation does not snap the panel
    // back up.
    if (closing_) return;
    const Rect b = bounds();
    // The panel is pinned to the bottom at a fixed height: in 375×667 bounds its frame is (0, 477,
    // 375, 190), three platform buttons are 125 wide each at y 44, and cancel fills the last 50
    // points.
    panel_->setFrame({0, b.height() - kPanelHeight, b.width(), kPanelHeight});
    if (auto title = panel_->viewWithTag(1)) title->setFrame({0, 10, b.width(), 24});
    // With no platforms this divides by one instead of zero, and the loop places nothing.
    const double n = static_cast<double>(buttons_.empty() ? 1 : buttons_.size());
    const double w = b.width() / n;
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setFrame({w * static_cast<double>(i), 44, w, 80});
    cancel_->setFrame({0, kPanelHeight - 50, b.width(), 50});
}

void ShareSheetView::touchesEnded(const Touch& t) {
    // Only touches on the backdrop reach the sheet itself.
    const Point p = convertPointFrom(t.windowLocation, nullptr);
    if (!panel_->frame().contains(p)) close(false, SharePlatform::QQ);
}

void ShareSheetView::close(bool chosen, SharePlatform platform) {
    if (closing_) return;
    closing_ = true;
    // A strong reference keeps the sheet alive for the rest of this call, even if the report or
    // the removal drops its other owners.
    auto self = std::static_pointer_cast<ShareSheetView>(shared_from_this());
    setUserInteractionEnabled(false);
    // The tracker is cleared only if it still points here, so a newer sheet from present stays
    // current.
    if (currentSheet().lock() == self) currentSheet().reset();
    ShareService::shared().finishSheet(chosen, platform);
    if (!RunLoop::hasMain()) {
        removeFromSuperview();
        return;
    }
    // The completion holds only a weak pointer, so a sheet released by then is not revived.
    const Rect down = panel_->frame().offsetBy(0, kPanelHeight);
    std::weak_ptr<ShareSheetView> weak = self;
    View::animate(
        kDuration,
        [&] {
            panel_->setFrame(down);
            setAlpha(0);
        },
        [weak](bool) {
            if (auto s = weak.lock()) s->removeFromSuperview();
        });
}

}  // namespace kit
