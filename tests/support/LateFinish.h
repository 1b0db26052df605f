#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/InFlight.h"
#include "support/AppWorld.h"

namespace apptest {

// When a service that let the time-out end a request carries it out after
// all, and what the user does meanwhile.
enum class LateFinish { BeforeAPressAtOnce, BeforeTheSecondLook, AfterTheSecondLook };

inline std::vector<std::pair<LateFinish, const char*>> lateFinishes() {
    return {{LateFinish::BeforeAPressAtOnce, "carried out at once, pressed again at once"},
            {LateFinish::BeforeTheSecondLook, "carried out before the second look"},
            {LateFinish::AfterTheSecondLook, "carried out after the second look, pressed again later"}};
}

// Whether the screen that sent shows the success as its own: not once it
// said the request was not done, when a press finds it and it is told by name.
inline bool shownAsItsOwn(LateFinish when) { return when != LateFinish::AfterTheSecondLook; }

// Plays `when` out from the moment the request was told unknown: `finish`
// carries it out on the service, `press` is the user's retry.
inline void playLateFinish(AppWorld& world, LateFinish when, const std::function<void()>& finish,
                           const std::function<void()>& press, double noticeGone) {
    switch (when) {
        case LateFinish::BeforeAPressAtOnce:
            finish();
            press();
            break;
        case LateFinish::BeforeTheSecondLook:
            finish();
            world.settle(InFlight::kConfirmAfter);
            break;
        case LateFinish::AfterTheSecondLook:
            world.settle(InFlight::kConfirmAfter);
            EXPECT_EQ(world.noticeText(), InFlight::kNotFoundNotice);
            finish();
            world.settle(noticeGone);
            press();
            break;
    }
}

}  // namespace apptest
