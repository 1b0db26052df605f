#pragma once
#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"

namespace kit {

// Three dots in a row that swell and shrink one after another over the run
// loop's clock while animating. The view's background colour is its own.
class DotsLoadingView : public View {
public:
    static constexpr int kDots = 3;
    static constexpr double kCycleSeconds = 1.2;
    static constexpr double kFrameInterval = 1.0 / 30.0;

    DotsLoadingView();
    explicit DotsLoadingView(Rect frame);
    ~DotsLoadingView() override;

    Color dotColor() const { return dotColor_; }
    void setDotColor(Color c);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Scale of dot i now (0.4-1); 1 for all when stopped.
    double dotScale(int i) const;
    // Where dot i is drawn at full size.
    Rect dotRect(int i) const;

    void draw(GraphicsContext& ctx, Rect rect) override;
    std::string className() const override { return "DotsLoadingView"; }
    std::string debugState() const override { return animating_ ? "animating" : ""; }

private:
    Color dotColor_ = Color::white();
    bool animating_ = false;
    double startTime_ = 0;
    std::shared_ptr<Timer> timer_;
};

}  // namespace kit
