#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/ui/ViewController.h"

namespace kit {

class ImageView;
class SideMenuController;

// Everything optional.
class SideMenuDelegate {
public:
    virtual ~SideMenuDelegate() = default;
    virtual void willShowMenuViewController(SideMenuController&, ViewController& /*menu*/) {}
    virtual void didShowMenuViewController(SideMenuController&, ViewController& /*menu*/) {}
    virtual void willHideMenuViewController(SideMenuController&, ViewController& /*menu*/) {}
    virtual void didHideMenuViewController(SideMenuController&, ViewController& /*menu*/) {}
};

// A content screen over a left menu. Showing the menu slides the content to
// the right and shrinks it (contentScale) while the menu fades in; a tap on
// the shifted content hides the menu again. The content stays visible (no
// appearance callbacks) while the menu comes and goes; the menu gets its own.
class SideMenuController : public ViewController {
public:
    enum class MenuState { Hidden, Showing, Shown, Hiding };

    SideMenuController(std::shared_ptr<ViewController> content, std::shared_ptr<ViewController> leftMenu);
    ~SideMenuController() override;

    // The side menu holding vc (vc itself, or any controller above it), if any.
    static std::shared_ptr<SideMenuController> containing(const ViewController& vc);

    const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    const std::shared_ptr<ViewController>& leftMenuViewController() const { return menu_; }
    // Puts vc in place of the content (the old one fades out when animated and
    // is released at the end), then hides the menu.
    void setContentViewController(std::shared_ptr<ViewController> vc, bool animated);

    void presentLeftMenuViewController(bool animated = true);
    void hideMenuViewController(bool animated = true);
    MenuState menuState() const { return state_; }
    // Shown or on its way in.
    bool isLeftMenuVisible() const { return state_ == MenuState::Shown || state_ == MenuState::Showing; }

    // --- look ----------------------------------------------------------------------
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c);
    const std::string& backgroundImageName() const { return backgroundImage_; }
    // An image drawn behind the menu, by name (empty: none).
    void setBackgroundImage(std::string name);
    bool contentViewShadowEnabled() const { return shadowEnabled_; }
    void setContentViewShadowEnabled(bool e);
    Color contentViewShadowColor() const { return shadowColor_; }
    void setContentViewShadowColor(Color c);
    Size contentViewShadowOffset() const { return shadowOffset_; }
    void setContentViewShadowOffset(Size s);
    double contentViewShadowOpacity() const { return shadowOpacity_; }
    void setContentViewShadowOpacity(double o);
    double contentViewShadowRadius() const { return shadowRadius_; }
    void setContentViewShadowRadius(double r);
    // Scale of the content while the menu shows.
    double contentViewScale() const { return contentScale_; }
    void setContentViewScale(double s) { contentScale_ = s; }
    // How far right of the screen's right edge the content's centre goes.
    double contentViewOffsetCenterX() const { return offsetCenterX_; }
    void setContentViewOffsetCenterX(double x) { offsetCenterX_ = x; }
    double animationDuration() const { return duration_; }
    void setAnimationDuration(double d) { duration_ = d; }

    std::shared_ptr<SideMenuDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SideMenuDelegate> d) { delegate_ = std::move(d); }

    // The views, for tests and the driver.
    const std::shared_ptr<View>& contentContainerView() const { return contentContainer_; }
    const std::shared_ptr<View>& menuContainerView() const { return menuContainer_; }
    const std::shared_ptr<ImageView>& backgroundImageView() const { return backgroundImageView_; }
    // The catcher laid over the shifted content; null while the menu is hidden.
    std::shared_ptr<View> contentTapView() const;

    std::string className() const override { return "SideMenuController"; }
    std::shared_ptr<ViewController> visibleChildViewController() const override { return content_; }

protected:
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    class RootView;
    class TapCatcher;

    void layout();
    void applyShadow();
    void placeChildView(const std::shared_ptr<ViewController>& vc, const std::shared_ptr<View>& container,
                        const View* below);
    void showTapCatcher(bool show);
    void menuTransitionEnded(unsigned generation, bool shown);

    std::shared_ptr<ViewController> content_;
    std::shared_ptr<ViewController> menu_;
    std::shared_ptr<ImageView> backgroundImageView_;
    std::shared_ptr<View> menuContainer_;
    std::shared_ptr<View> contentContainer_;
    std::shared_ptr<TapCatcher> tapCatcher_;
    std::weak_ptr<SideMenuDelegate> delegate_;
    MenuState state_ = MenuState::Hidden;
    unsigned generation_ = 0;
    unsigned contentGeneration_ = 0;
    // A content swap still fading: the controller leaving, released at its end.
    std::shared_ptr<ViewController> leaving_;

    Color backgroundColor_ = Color::hex(0x313030);
    std::string backgroundImage_;
    bool shadowEnabled_ = false;
    Color shadowColor_ = Color::black();
    Size shadowOffset_{0, 0};
    double shadowOpacity_ = 0.4;
    double shadowRadius_ = 8;
    double contentScale_ = 0.82;
    double offsetCenterX_ = 30;
    double duration_ = 0.35;
};

}  // namespace kit
