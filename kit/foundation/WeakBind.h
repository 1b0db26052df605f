#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

// "Call this only while its owner is alive", as one named operation.
//
//   button->addAction(Event, kit::weakBind(&Screen::save, this));
//   Tool::fetch(param, kit::weakBind(&Screen::loaded, this),
//               kit::weakBind(this, [](Screen& s, const Error& e) { ... }));
//
// The returned callable holds the object weakly and does nothing once it is
// gone. It accepts whatever its caller passes: the arguments go to the method
// (or lambda) when it takes them, and are dropped when it takes none.

// A weak pointer of the object's own type, sharing the owner's count. `self`
// must already be owned by a shared_ptr (not inside its constructor); use a
// WeakFactory member for objects that are not.
template <class T>
std::weak_ptr<T> weakOf(T* self) {
    if (!self) return {};
    auto owner = self->weak_from_this().lock();
    if (!owner) return {};
    return std::shared_ptr<T>(std::move(owner), self);
}

template <class T>
std::weak_ptr<T> weakOf(const std::shared_ptr<T>& self) {
    return self;
}

namespace detail {

// Calls fn with the object and the arguments it can take: all of them, or none.
template <class F, class T, class... Args>
decltype(auto) callWith(F& fn, T& self, Args&&... args) {
    if constexpr (std::is_invocable_v<F&, T&, Args&&...>)
        return std::invoke(fn, self, std::forward<Args>(args)...);
    else
        return std::invoke(fn, self);
}

template <class T, class F>
class WeakCall {
public:
    WeakCall(std::weak_ptr<T> weak, F fn) : weak_(std::move(weak)), fn_(std::move(fn)) {}
    template <class... Args>
    void operator()(Args&&... args) const {
        if (auto self = weak_.lock()) callWith(fn_, *self, std::forward<Args>(args)...);
    }
    // True while the object lives.
    bool alive() const { return !weak_.expired(); }

private:
    std::weak_ptr<T> weak_;
    mutable F fn_;
};

template <class P>
auto weakOfAny(P&& self) {
    return weakOf(std::forward<P>(self));
}

}  // namespace detail

// A member function of `self`, called while `self` lives.
template <class M, class P, std::enable_if_t<std::is_member_function_pointer_v<M>, int> = 0>
auto weakBind(M method, P&& self) {
    auto weak = detail::weakOfAny(std::forward<P>(self));
    using T = typename decltype(weak)::element_type;
    return detail::WeakCall<T, M>(std::move(weak), method);
}

// A lambda given the object as its first argument, called while `self` lives.
template <class P, class F, std::enable_if_t<!std::is_member_function_pointer_v<std::decay_t<P>>, int> = 0>
auto weakBind(P&& self, F fn) {
    auto weak = detail::weakOfAny(std::forward<P>(self));
    using T = typename decltype(weak)::element_type;
    return detail::WeakCall<T, F>(std::move(weak), std::move(fn));
}

// For objects not owned by a shared_ptr, or binding inside a constructor:
// weak pointers handed out by the factory expire when the factory (a member
// of the object, declared last) is destroyed.
template <class T>
class WeakFactory {
public:
    // The anchor shares a count of its own with the owner's address; it never
    // claims the owner (an owner that is shared_from_this-able keeps its own count).
    explicit WeakFactory(T* owner) : anchor_(std::make_shared<char>(), owner) {}
    ~WeakFactory() = default;
    WeakFactory(const WeakFactory&) = delete;
    WeakFactory& operator=(const WeakFactory&) = delete;

    std::weak_ptr<T> weakPtr() const { return anchor_; }
    template <class M>
    auto bind(M method) const {
        return detail::WeakCall<T, M>(anchor_, method);
    }
    template <class F>
    auto bindLambda(F fn) const {
        return detail::WeakCall<T, F>(anchor_, std::move(fn));
    }
    // Expires every pointer handed out so far.
    void invalidate() { anchor_ = std::shared_ptr<T>(std::make_shared<char>(), anchor_.get()); }

private:
    std::shared_ptr<T> anchor_;
};

}  // namespace kit
