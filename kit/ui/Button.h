#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Control.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

namespace kit {

enum class ButtonType { Custom, System };

// A custom-type button. Title, attributed title, title colour, image and
// background image are kept per control state (ControlState bits: normal,
// highlighted, selected, disabled and their combinations); a state with no
// value of its own shows the normal state's. The image and the title are laid
// out side by side as a group (image first), aligned by
// contentHorizontalAlignment inside the bounds less contentEdgeInsets and
// shifted by their own edge insets.
class Button : public Control {
public:
    Button();
    explicit Button(Rect frame);
    explicit Button(ButtonType type);
    static std::shared_ptr<Button> make(ButtonType type = ButtonType::Custom) {
        return std::make_shared<Button>(type);
    }

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state = ControlStateNormal);
    std::optional<std::string> title(unsigned state = ControlStateNormal) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state = ControlStateNormal);
    std::optional<AttributedString> attributedTitle(unsigned state = ControlStateNormal) const;
    void setTitleColor(std::optional<Color> color, unsigned state = ControlStateNormal);
    std::optional<Color> titleColor(unsigned state = ControlStateNormal) const;
    void setImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> image(unsigned state = ControlStateNormal) const;
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> backgroundImage(unsigned state = ControlStateNormal) const;

    // What the current state shows (after the fall-back to normal).
    std::string currentTitle() const;
    std::optional<AttributedString> currentAttributedTitle() const;
    Color currentTitleColor() const;
    std::shared_ptr<Image> currentImage() const;
    std::shared_ptr<Image> currentBackgroundImage() const;

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    // Shorthand for titleLabel()->setFont.
    void setTitleFont(const Font& f);

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets i) { contentInsets_ = i; setNeedsLayout(); }
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(EdgeInsets i) { titleInsets_ = i; setNeedsLayout(); }
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets i) { imageInsets_ = i; setNeedsLayout(); }
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool a) { adjustsWhenHighlighted_ = a; setNeedsLayout(); }
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool a) { adjustsWhenDisabled_ = a; setNeedsLayout(); }

    // Overridable geometry, as on the platform.
    virtual Rect backgroundRectForBounds(Rect bounds) const { return bounds; }
    virtual Rect contentRectForBounds(Rect bounds) const { return bounds.inset(contentInsets_); }
    virtual Rect titleRectForContentRect(Rect contentRect) const;
    virtual Rect imageRectForContentRect(Rect contentRect) const;

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, Rect rect) override;

    std::string className() const override { return "Button"; }
    std::string visibleText() const override { return currentTitle(); }

protected:
    void stateDidChange() override;

private:
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& m, unsigned state);
    void refreshContent();
    void applyContent();
    Size titleSize(double maxWidth) const;
    Size imageSize() const;

    ButtonType type_ = ButtonType::Custom;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, AttributedString> attributedTitles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::map<unsigned, std::shared_ptr<Image>> backgrounds_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
};

}  // namespace kit
