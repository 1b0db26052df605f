#pragma once
#include <memory>
#include <string>

#include "app/KDNotNetViewDelegate.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// Shown instead of a page when the network is off: a message whose two
// characters at positions 13 and 14 are blue, and a reload button that tells
// the delegate.
class KDNoNetView : public kit::View {
public:
    KDNoNetView();
    // The view as its layout builds it, already woken.
    static std::shared_ptr<KDNoNetView> init();

    std::shared_ptr<KDNotNetViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KDNotNetViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<kit::Label> indexLabel() const { return indexLabel_.lock(); }
    std::shared_ptr<kit::Button> reloadButton() const { return reloadButton_.lock(); }

    // Full screen; colours the label's characters 13 and 14 (as far as the text reaches).
    void awakeFromNib();
    void clickReloadDataBtn();

    void layoutSubviews() override;
    void draw(kit::GraphicsContext& ctx, kit::Rect rect) override;
    KIT_CLASS_NAME(KDNoNetView)

    static constexpr const char* kMessage = "网络连接失败，请检查网络后重试";
    static constexpr const char* kReloadTitle = "重新加载";
    static constexpr const char* kHighlightHex = "2893EF";

private:
    std::weak_ptr<KDNotNetViewDelegate> delegate_;
    std::weak_ptr<kit::Label> indexLabel_;
    std::weak_ptr<kit::Button> reloadButton_;
};
