#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/ScrollView.h"

namespace kit {

class Label;
class ActivitySpinner;

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

// Shared by the pull-to-refresh header and the load-more footer: a strip at an
// edge of a scroll view's content that watches the scroll view's drags.
// Dragged past its height and released, it starts refreshing: it holds itself
// open (by the scroll view's inset) and runs its action on the next turn of the
// run loop, once; endRefreshing() lets it close again.
class RefreshControl : public View {
public:
    using Action = std::function<void()>;

    ~RefreshControl() override;

    // The target-action pair: the callable runs each time refreshing starts.
    void setAction(Action action) { action_ = std::move(action); }

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    // Shows the control open and runs the action (not again while refreshing).
    void beginRefreshing();
    void endRefreshing();

    // The text per state; set to replace the defaults.
    void setTitle(std::string title, RefreshState state);
    std::string title(RefreshState state) const;
    // The text shown now.
    std::string currentTitle() const { return title(state_); }

    // The scroll view it is attached to.
    std::shared_ptr<ScrollView> scrollView() const { return scrollView_.lock(); }
    // What a finger does (the driver's pull-down / pull-up): drags the scroll
    // view past the threshold and releases it. Where the view cannot be pulled
    // (scrolling off) it begins refreshing directly. False when it was already
    // refreshing or has no more data.
    bool simulatePull();
    double height() const { return height_; }

    std::string debugState() const override;

protected:
    RefreshControl(double height, std::map<RefreshState, std::string> titles);
    void attachTo(const std::shared_ptr<ScrollView>& sv);
    // Stops refreshing, stops listening and leaves the scroll view.
    void detach();
    void setState(RefreshState s);

    // Subclass geometry: how far the content is pulled past this edge (points,
    // positive past the edge) with the insets the control found.
    virtual double pulledDistance(const ScrollView& sv) const = 0;
    // Moves the strip to its edge.
    virtual void place(ScrollView& sv) = 0;
    // Holds the strip open / lets it go (insets and offset).
    virtual void open(ScrollView& sv) = 0;
    virtual void close(ScrollView& sv) = 0;
    // The finger direction of a pull (+1 down for the header, -1 up for the footer).
    virtual double pullDirection() const = 0;

    // Called by the observer.
    void didScroll(ScrollView& sv);
    void didEndDragging(ScrollView& sv);

    void layoutSubviews() override;

private:
    class Observer;
    void runAction();
    void updateLook();

    double height_;
    RefreshState state_ = RefreshState::Idle;
    std::map<RefreshState, std::string> titles_;
    Action action_;
    std::weak_ptr<ScrollView> scrollView_;
    std::shared_ptr<Observer> observer_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivitySpinner> spinner_;
    TaskId pendingAction_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Above the content (negative y); pulled down past 54 points it refreshes.
class RefreshHeader : public RefreshControl {
public:
    static constexpr double kHeight = 54;
    RefreshHeader();
    // Puts a header on sv (replacing one it had) with the action to run.
    static std::shared_ptr<RefreshHeader> attach(const std::shared_ptr<ScrollView>& sv, Action action);
    // The header of sv, if it has one.
    static std::shared_ptr<RefreshHeader> of(const ScrollView& sv);
    // False for a scroll view without a header.
    static bool isRefreshingIn(const ScrollView& sv);
    // Detaches the header of sv, if any.
    static void remove(const ScrollView& sv);

    std::string className() const override { return "RefreshHeader"; }

protected:
    double pulledDistance(const ScrollView& sv) const override;
    void place(ScrollView& sv) override;
    void open(ScrollView& sv) override;
    void close(ScrollView& sv) override;
    double pullDirection() const override { return 1; }

private:
    double baseTopInset_ = 0;
};

// Below the content; pulled up past its 44 points beyond the end it loads more.
// It stays hidden until the content is pulled past its end.
class RefreshFooter : public RefreshControl {
public:
    static constexpr double kHeight = 44;
    RefreshFooter();
    static std::shared_ptr<RefreshFooter> attach(const std::shared_ptr<ScrollView>& sv, Action action);
    static std::shared_ptr<RefreshFooter> of(const ScrollView& sv);
    // False for a scroll view without a footer.
    static bool isRefreshingIn(const ScrollView& sv);
    static void remove(const ScrollView& sv);

    // Ends refreshing and shows that nothing more will come; pulls no longer load.
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    std::string className() const override { return "RefreshFooter"; }

protected:
    double pulledDistance(const ScrollView& sv) const override;
    void place(ScrollView& sv) override;
    void open(ScrollView& sv) override;
    void close(ScrollView& sv) override;
    double pullDirection() const override { return -1; }

private:
    double visibleBottom(const ScrollView& sv) const;
    double baseBottomInset_ = 0;
    bool holding_ = false;
};

}  // namespace kit
