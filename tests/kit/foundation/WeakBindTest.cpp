/*
 * Checks that weakBind and WeakFactory produce callables that reach their object only while it
 * lives and never extend its lifetime. weakBind is used with objects deriving from
 * enable_shared_from_this, and as the tests show it binds nothing to an object that no shared_ptr
 * holds yet. WeakFactory is a member that hands out bindings and expires all of them when it is
 * destroyed or invalidated. A call after expiry is a silent no-op, not an error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/WeakBind.h"

namespace {

// Owner and Derived inherit from this base, so they can be bound through their shared owner. The
// virtual destructor lets Derived be handled through Owner pointers.
struct Base : std::enable_shared_from_this<Base> {
    virtual ~Base() = default;
};

struct Owner : Base {
    std::vector<std::string>* log = nullptr;
    void ping() { log->push_back("ping"); }
    void named(const std::string& s) { log->push_back(s); }
    virtual void hook() { log->push_back("owner"); }
};

struct Derived : Owner {
    void hook() override { log->push_back("derived"); }
};

TEST(WeakBind, CallsTheMethodWhileTheOwnerLivesAndNothingAfter) {
    std::vector<std::string> log;
    auto owner = std::make_shared<Owner>();
    owner->log = &log;
    // Binding from a raw pointer still tracks the shared owner, so the call after reset does
    // nothing.
    std::function<void()> call = kit::weakBind(&Owner::ping, owner.get());
    call();
    owner.reset();
    call();
    EXPECT_EQ(log, (std::vector<std::string>{"ping"}));
}

TEST(WeakBind, NeverKeepsTheOwnerAlive) {
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Owner> watch = owner;
    auto call = kit::weakBind(&Owner::ping, owner);
    EXPECT_TRUE(call.alive());
    owner.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(call.alive());
}

TEST(WeakBind, PassesTheArgumentsTheMethodTakesAndDropsTheRest) {
    std::vector<std::string> log;
    auto owner = std::make_shared<Owner>();
    owner->log = &log;
    std::function<void(const std::string&)> named = kit::weakBind(&Owner::named, owner.get());
    // ping takes no arguments, so both arguments that the std::function passes are dropped.
    std::function<void(int, const std::string&)> dropped = kit::weakBind(&Owner::ping, owner.get());
    named("a");
    dropped(1, "b");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "ping"}));
}

TEST(WeakBind, VirtualMethodsReachTheOverride) {
    std::vector<std::string> log;
    auto owner = std::make_shared<Derived>();
    owner->log = &log;
    // The call goes through a pointer to the base method, so it must still dispatch virtually.
    kit::weakBind(&Owner::hook, static_cast<Owner*>(owner.get()))();
    EXPECT_EQ(log, (std::vector<std::string>{"derived"}));
}

TEST(WeakBind, LambdaFormGetsTheOwnerFirst) {
    std::vector<std::string> log;
    auto owner = std::make_shared<Owner>();
    owner->log = &log;
    // The lambda receives the object as a reference, and it is called only while the owner lives.
    std::function<void(int)> call = kit::weakBind(owner.get(), [](Owner& o, int n) {
        o.log->push_back(std::to_string(n));
    });
    call(7);
    owner.reset();
    call(8);
    EXPECT_EQ(log, (std::vector<std::string>{"7"}));
}

// A stack object has no shared owner, so the binding is dead from the start.
TEST(WeakBind, AnObjectNotYetOwnedBindsNothing) {
    std::vector<std::string> log;
    Owner local;
    local.log = &log;
    auto call = kit::weakBind(&Owner::ping, &local);
    call();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(call.alive());
}

struct Plain {
    std::vector<std::string>* log = nullptr;
    void ping() { log->push_back("ping"); }
    // The factory is a member holding this object's address, so it goes away with the object and
    // expires every binding it made.
    kit::WeakFactory<Plain> weak{this};
};

TEST(WeakFactory, BindingsExpireWithTheFactoryOrOnInvalidate) {
    std::vector<std::string> log;
    std::function<void()> first;
    {
        Plain p;
        p.log = &log;
        first = p.weak.bind(&Plain::ping);
        auto second = p.weak.bind(&Plain::ping);
        first();
        // invalidate expires every binding made so far, first and second included, while a binding
        // made afterwards still works. That is why the log ends with exactly two pings.
        p.weak.invalidate();
        second();
        p.weak.bind(&Plain::ping)();
    }
    // p has been destroyed by now, so this call must do nothing.
    first();
    EXPECT_EQ(log, (std::vector<std::string>{"ping", "ping"}));
}

}  // namespace

namespace {

struct Shared : std::enable_shared_from_this<Shared> {
    kit::WeakFactory<Shared> weak{this};
};

// Holding a WeakFactory must add no strong reference: the use count stays 1 and shared_from_this
// still returns the owner.
TEST(WeakFactory, LeavesTheOwnersOwnCountAlone) {
    auto owner = std::make_shared<Shared>();
    EXPECT_EQ(owner->shared_from_this(), owner);
    EXPECT_EQ(owner.use_count(), 1);
}

}  // namespace
