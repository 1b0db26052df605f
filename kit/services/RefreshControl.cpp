/*
 * Implements the pull-to-refresh strip shared by the header and the footer of a scroll view. A
 * private Observer forwards the scroll view's scroll and end-drag calls to didScroll and
 * didEndDragging. These move the state between Idle and Pulling by comparing the subclass's
 * pulledDistance with the strip height, and a release while Pulling begins refreshing.
 * beginRefreshing opens the strip through the subclass's inset logic and posts the action to the
 * main run loop, or runs it at once when there is no loop. endRefreshing cancels a post that has
 * not run yet and closes the strip, while RefreshHeader and RefreshFooter supply the edge
 * geometry.
 */
#include "kit/services/RefreshControl.h"

#include <algorithm>
#include <cmath>

#include "kit/services/ActivitySpinner.h"
#include "kit/ui/Label.h"

namespace kit {

namespace {
// Every post, cancel and offset change checks this first, so the control also works in a process
// without a main run loop, where the action runs synchronously inside beginRefreshing.
bool hasLoop() { return RunLoop::hasMain(); }
}  // namespace

// Hears the scroll view's calls after its delegate; held by the control, weakly by the scroll view.
class RefreshControl::Observer : public ScrollViewDelegate {
public:
    // owner_ is not owned: the observer lives in the control's observer_ and the scroll view holds
    // it only weakly, so it dies with the control.
    explicit Observer(RefreshControl* owner) : owner_(owner) {}
    void scrollViewDidScroll(ScrollView& sv) override { owner_->didScroll(sv); }
    // The deceleration flag is ignored; whether a release starts refreshing depends on the state
    // alone.
    void scrollViewDidEndDragging(ScrollView& sv, bool) override { owner_->didEndDragging(sv); }

private:
    RefreshControl* owner_;
};

// The frame starts zero-wide, and place() later gives it the scroll view's width and its edge. The
// closing updateLook shows the Idle title and hides the spinner before any attach.
RefreshControl::RefreshControl(double height, std::map<RefreshState, std::string> titles)
    : View(Rect{0, 0, 0, height}), height_(height), titles_(std::move(titles)) {
    observer_ = std::make_shared<Observer>(this);
    spinner_ = std::make_shared<ActivitySpinner>(Rect{0, 0, 20, 20});
    spinner_->setColor(Color::gray(0.55));
    spinner_->setHidden(true);
    addSubview(spinner_);
    label_ = std::make_shared<Label>();
    label_->setFont(Font::system(13));
    label_->setTextColor(Color::gray(0.45));
    label_->setUserInteractionEnabled(false);
    label_->setTextAlignment(TextAlignment::Center);
    addSubview(label_);
    updateLook();
}

RefreshControl::~RefreshControl() {
    // A posted action captures this, so cancelling it keeps it from running on a destroyed
    // control; the alive_ token covers a task already dequeued.
    if (pendingAction_ && hasLoop()) RunLoop::main().cancel(pendingAction_);
}

// shared_from_this needs the control to be owned by a shared_ptr already, as attach() ensures with
// make_shared. place runs last so the strip sits at its edge before the first scroll.
void RefreshControl::attachTo(const std::shared_ptr<ScrollView>& sv) {
    scrollView_ = sv;
    // Bouncing lets content shorter than the view still be dragged past either edge.
    sv->setAlwaysBounceVertical(true);
    sv->addSubview(shared_from_this());
    sv->addScrollObserver(observer_);
    place(*sv);
}

void RefreshControl::detach() {
    // endRefreshing runs while the scroll view is still known, so close() can restore its insets;
    // after this, scrollView() returns null.
    endRefreshing();
    if (auto sv = scrollView()) sv->removeScrollObserver(observer_.get());
    scrollView_.reset();
    removeFromSuperview();
}

void RefreshControl::setTitle(std::string title, RefreshState state) {
    titles_[state] = std::move(title);
    // Only a change to the visible state's title redraws; other titles are stored for later.
    if (state == state_) updateLook();
}

std::string RefreshControl::title(RefreshState state) const {
    auto it = titles_.find(state);
    // A state without a title, such as NoMoreData on the header, shows empty text.
    return it == titles_.end() ? std::string() : it->second;
}

void RefreshControl::setState(RefreshState s) {
    // Repeating the current state returns early, so the spinner is not restarted and layout is not
    // redone.
    if (s == state_) return;
    state_ = s;
    updateLook();
}

void RefreshControl::updateLook() {
    label_->setText(currentTitle());
    if (state_ == RefreshState::Refreshing) {
        spinner_->setHidden(false);
        spinner_->startAnimating();
    } else {
        spinner_->stopAnimating();
        spinner_->setHidden(true);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

// The label fills the strip and the spinner sits 16 points left of the centred text. Example:
// width 320 and text 100 wide put the spinner centre at x = 160 - 50 - 16 = 94. Text wider than
// the strip is clamped to the strip's width.
void RefreshControl::layoutSubviews() {
    const Rect b = bounds();
    label_->setFrame(b);
    const double textWidth = std::min(b.width(), label_->sizeThatFits({b.width(), 0}).width);
    spinner_->setCenter({b.midX() - textWidth / 2 - 16, b.midY()});
}

// place runs on every scroll, even while refreshing, so the strip follows width and content
// changes. Only a finger drag changes the state. Example for the header: pulled 60 with height 54
// goes Idle to Pulling, and back to 50 returns it to Idle.
void RefreshControl::didScroll(ScrollView& sv) {
    place(sv);
    if (state_ == RefreshState::Refreshing || state_ == RefreshState::NoMoreData) return;
    if (!sv.isDragging()) return;
    const double pulled = pulledDistance(sv);
    if (state_ == RefreshState::Idle && pulled >= height_)
        setState(RefreshState::Pulling);
    else if (state_ == RefreshState::Pulling && pulled < height_)
        setState(RefreshState::Idle);
}

void RefreshControl::didEndDragging(ScrollView&) {
    // A release below the threshold stays Idle; only a release while Pulling begins refreshing.
    if (state_ == RefreshState::Pulling) beginRefreshing();
}

void RefreshControl::beginRefreshing() {
    if (state_ == RefreshState::Refreshing) return;
    setState(RefreshState::Refreshing);
    // open needs the scroll view; without one, only the state and the action change.
    if (auto sv = scrollView()) open(*sv);
    if (!hasLoop()) {
        runAction();
        return;
    }
    // The action runs on the next turn, as the original control ran it after its opening.
    std::weak_ptr<int> alive = alive_;
    // The weak copy of alive_ lets the task detect a destroyed control. pendingAction_ is cleared
    // before running so a later endRefreshing does not cancel a finished task.
    pendingAction_ = RunLoop::main().post([this, alive] {
        if (!alive.lock()) return;
        pendingAction_ = 0;
        if (state_ == RefreshState::Refreshing) runAction();
    });
}

void RefreshControl::runAction() {
    // keep holds the control alive while the action runs, even if the action detaches it or drops
    // the last outside reference.
    auto keep = shared_from_this();
    if (action_) {
        auto a = action_;  // the action may replace itself
        a();
    }
}

void RefreshControl::endRefreshing() {
    if (state_ != RefreshState::Refreshing) return;
    // This stops an action that beginRefreshing posted but the loop has not run yet, so an end
    // right after a begin runs nothing.
    if (pendingAction_ && hasLoop()) RunLoop::main().cancel(pendingAction_);
    pendingAction_ = 0;
    setState(RefreshState::Idle);
    if (auto sv = scrollView()) close(*sv);
}

bool RefreshControl::simulatePull() {
    // This is the same refusal as the drag path: a pull cannot restart refreshing or override
    // NoMoreData.
    if (state_ == RefreshState::Refreshing || state_ == RefreshState::NoMoreData) return false;
    auto sv = scrollView();
    if (!sv) {
        beginRefreshing();
        return true;
    }
    // didScroll changes state only while isDragging() is true, so the pull is made a real drag. If
    // the scroll view refuses the drag, refreshing begins directly.
    sv->stopScrolling();
    sv->beginDrag();
    if (sv->isDragging()) {
        // Far enough to reach the edge from wherever the content is, then past it.
        const double reach = std::fabs(sv->contentSize().height) + sv->bounds().height() + 2 * height_;
        for (double moved = 0; moved < reach && state_ != RefreshState::Pulling; moved += 10)
            sv->dragBy({0, 10 * pullDirection()});
        sv->endDrag({});
    }
    // This falls back to starting directly when the drag never reached Pulling or its release did
    // not begin refreshing.
    if (state_ != RefreshState::Refreshing) beginRefreshing();
    return true;
}

std::string RefreshControl::debugState() const {
    switch (state_) {
        case RefreshState::Idle: return "idle";
        case RefreshState::Pulling: return "pulling";
        case RefreshState::Refreshing: return "refreshing";
        case RefreshState::NoMoreData: return "no-more-data";
    }
    return {};
}

// --- header ------------------------------------------------------------------------

RefreshHeader::RefreshHeader()
    : RefreshControl(kHeight, {{RefreshState::Idle, "下拉可以刷新"},
                               {RefreshState::Pulling, "松开立即刷新"},
                               {RefreshState::Refreshing, "正在刷新数据中..."}}) {}

std::shared_ptr<RefreshHeader> RefreshHeader::attach(const std::shared_ptr<ScrollView>& sv, Action action) {
    if (!sv) return nullptr;
    // Removing first keeps one header per scroll view, since of() returns the first one it finds.
    remove(*sv);
    auto h = std::make_shared<RefreshHeader>();
    h->setAction(std::move(action));
    h->attachTo(sv);
    return h;
}

std::shared_ptr<RefreshHeader> RefreshHeader::of(const ScrollView& sv) {
    for (const auto& v : sv.subviews())
        if (auto h = std::dynamic_pointer_cast<RefreshHeader>(v)) return h;
    return nullptr;
}

bool RefreshHeader::isRefreshingIn(const ScrollView& sv) {
    auto h = of(sv);
    return h && h->isRefreshing();
}

void RefreshHeader::remove(const ScrollView& sv) {
    if (auto h = of(sv)) h->detach();
}

// The result is zero with the content resting at its top inset and grows as it is pulled down.
// Example: top inset 20 and offset y -80 give 60, past the 54-point threshold.
double RefreshHeader::pulledDistance(const ScrollView& sv) const {
    return -(sv.contentOffset().y + sv.contentInset().top);
}

void RefreshHeader::place(ScrollView& sv) {
    const Rect f{0, -kHeight, sv.bounds().width(), kHeight};
    // setFrame is called only on a change, so the many scrolls do not relayout the strip each
    // time.
    if (frame() != f) setFrame(f);
}

void RefreshHeader::open(ScrollView& sv) {
    EdgeInsets in = sv.contentInset();
    // The earlier inset is saved so close can restore it exactly. Example: inset 20 becomes 74
    // and, unless dragging, offset y becomes -74 to show the strip.
    baseTopInset_ = in.top;
    in.top += kHeight;
    sv.setContentInset(in);
    if (!sv.isDragging()) sv.setContentOffset({sv.contentOffset().x, -in.top}, hasLoop());
}

void RefreshHeader::close(ScrollView& sv) {
    EdgeInsets in = sv.contentInset();
    in.top = baseTopInset_;
    sv.setContentInset(in);
    // The opening glide may still be under way and would carry the view past the top again.
    if (!sv.isDragging() && (sv.contentOffset().y < -in.top || sv.isScrollAnimating()))
        sv.setContentOffset({sv.contentOffset().x, std::max(sv.contentOffset().y, -in.top)}, hasLoop());
}

// --- footer ------------------------------------------------------------------------

RefreshFooter::RefreshFooter()
    : RefreshControl(kHeight, {{RefreshState::Idle, "上拉可以加载更多"},
                               {RefreshState::Pulling, "松开立即加载更多"},
                               {RefreshState::Refreshing, "正在加载更多的数据..."},
                               {RefreshState::NoMoreData, "已经全部加载完毕"}}) {
    // The footer starts hidden; place() shows it only once the content is pulled past its end.
    setHidden(true);
}

std::shared_ptr<RefreshFooter> RefreshFooter::attach(const std::shared_ptr<ScrollView>& sv, Action action) {
    if (!sv) return nullptr;
    remove(*sv);
    auto f = std::make_shared<RefreshFooter>();
    f->setAction(std::move(action));
    f->attachTo(sv);
    return f;
}

std::shared_ptr<RefreshFooter> RefreshFooter::of(const ScrollView& sv) {
    for (const auto& v : sv.subviews())
        if (auto f = std::dynamic_pointer_cast<RefreshFooter>(v)) return f;
    return nullptr;
}

bool RefreshFooter::isRefreshingIn(const ScrollView& sv) {
    auto f = of(sv);
    return f && f->isRefreshing();
}

void RefreshFooter::remove(const ScrollView& sv) {
    if (auto f = of(sv)) f->detach();
}

// Where the footer's top sits: the end of the content, or the bottom of the
// visible area when the content is shorter.
double RefreshFooter::visibleBottom(const ScrollView& sv) const {
    const EdgeInsets in = sv.contentInset();
    // While holding, the inset includes the strip, so the saved base inset is used to find where
    // the content really ends.
    const double bottomInset = holding_ ? baseBottomInset_ : in.bottom;
    // Example: content 300 in a 600 view with zero insets gives 600, the bottom of the visible
    // area; content 1000 gives 1000.
    return std::max(sv.contentSize().height, sv.bounds().height() - in.top - bottomInset);
}

double RefreshFooter::pulledDistance(const ScrollView& sv) const {
    const EdgeInsets in = sv.contentInset();
    const double bottomInset = holding_ ? baseBottomInset_ : in.bottom;
    // maxY is the offset at which the content's end meets the view's bottom, and never less than
    // the top rest position. Example: content 1000, view 600 and zero insets give 400, so offset
    // 450 is 50 points pulled, past 44.
    const double maxY = std::max(sv.contentSize().height + bottomInset - sv.bounds().height(), -in.top);
    return sv.contentOffset().y - maxY;
}

void RefreshFooter::place(ScrollView& sv) {
    const Rect f{0, visibleBottom(sv), sv.bounds().width(), kHeight};
    if (frame() != f) setFrame(f);
    // Only shown where the content was pulled past its end (or held open), so a
    // stale place after the content changed is never seen.
    setHidden(!holding_ && pulledDistance(sv) <= 0);
}

void RefreshFooter::open(ScrollView& sv) {
    EdgeInsets in = sv.contentInset();
    // The base is captured only on the first open, so a repeated open does not save the enlarged
    // inset as the base.
    if (!holding_) baseBottomInset_ = in.bottom;
    holding_ = true;
    const double top = visibleBottom(sv);
    // Example with zero base inset: for content 1000 in a 600 view, the top is 1000, the inset 44
    // and the target offset 444. For content 300, the top is 600, the inset 344 and the target 44.
    in.bottom = top + kHeight + baseBottomInset_ - sv.contentSize().height;
    sv.setContentInset(in);
    place(sv);
    const double target = top + kHeight + baseBottomInset_ - sv.bounds().height();
    // The clamp keeps the target from scrolling above the rest position.
    if (!sv.isDragging()) sv.setContentOffset({sv.contentOffset().x, std::max(target, -in.top)}, hasLoop());
}

void RefreshFooter::close(ScrollView& sv) {
    // A close without an earlier open leaves the insets untouched.
    if (!holding_) return;
    holding_ = false;
    EdgeInsets in = sv.contentInset();
    in.bottom = baseBottomInset_;
    sv.setContentInset(in);
    // The offset is pulled back only when it lies beyond the maximum computed with the restored
    // inset.
    const double maxY = sv.maxContentOffset().y;
    if (!sv.isDragging() && sv.contentOffset().y > maxY) sv.setContentOffset({sv.contentOffset().x, maxY}, hasLoop());
    // Once holding_ is false, the strip hides unless it is still pulled past the content's end.
    place(sv);
}

void RefreshFooter::endRefreshingWithNoMoreData() {
    // endRefreshing closes only from Refreshing, and the extra close is a no-op unless the footer
    // still holds its inset. NoMoreData then blocks further drags and simulatePull.
    endRefreshing();
    if (auto sv = scrollView()) close(*sv);
    setState(RefreshState::NoMoreData);
}

void RefreshFooter::resetNoMoreData() {
    // Only NoMoreData returns to Idle; any other state is left as it is.
    if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

}  // namespace kit
