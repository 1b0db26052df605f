#pragma once
#include <memory>
#include <vector>

#include "kit/ui/Image.h"
#include "kit/ui/View.h"

namespace kit {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

// Where an image of `imageSize` goes inside `bounds` for a content mode.
Rect rectForContentMode(ContentMode mode, Size imageSize, Rect bounds);

// Shows an image (or, while animating, the frames of animationImages over
// animationDuration, repeating, timed by the run loop's clock). A
// placeholder image draws a grey box of the view's size. No user interaction by default.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(std::shared_ptr<Image> image);
    explicit ImageView(Rect frame);
    ~ImageView() override;

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m);

    const std::vector<std::shared_ptr<Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<Image>> images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    int animationRepeatCount() const { return repeatCount_; }  // 0 = forever
    void setAnimationRepeatCount(int n) { repeatCount_ = n; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

    // What is on screen now (an animation frame, the highlighted or the plain image).
    std::shared_ptr<Image> currentImage() const;
    // Buttons darken (highlighted) or fade (disabled) their image.
    void setDarkened(bool d);
    bool isDarkened() const { return darkened_; }
    void setFaded(bool f);

    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& ctx, Rect rect) override;
    std::string className() const override { return "ImageView"; }
    std::string debugState() const override;

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::vector<std::shared_ptr<Image>> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
    bool darkened_ = false;
    bool faded_ = false;
};

}  // namespace kit
