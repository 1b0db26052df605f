// The world's settle: however long the transfer thread takes, a reply lands
// at the instant of the clock its request went out, so a screen test sees
// the same order of events on an idle machine and on a loaded one.
#include <gtest/gtest.h>

#include <optional>

#include "kit/net/HttpClient.h"
#include "support/AppWorld.h"

namespace {

using apptest::AppWorld;
using standin::StubReply;

// A reply that takes real time on a request sent now or by a task the settle
// runs on its way; a task a quarter of a second later finds it answered.
TEST(WorldSettleTest, ARequestIsAnsweredBeforeTheClockMovesPastIt) {
    struct Case {
        const char* what;
        double sentAfter;  // 0: before the settle
    };
    for (const Case& c : {Case{"sent before", 0}, Case{"sent by a task due on the way", 0.5}}) {
        SCOPED_TRACE(c.what);
        AppWorld world;
        world.server.route("GET", "slow", StubReply::json({{"success", true}}).after(0.2));
        const double start = world.loop.now();
        std::optional<double> answeredAt;
        std::optional<bool> answeredWhenLooked;
        auto send = [&] {
            world.http.send(kit::HttpRequest("GET", world.server.url("slow")),
                            [&](const kit::HttpResponse&) { answeredAt = world.loop.now(); });
        };
        if (c.sentAfter > 0) world.loop.postDelayed(c.sentAfter, send);
        else send();
        world.loop.postDelayed(c.sentAfter + 0.25, [&] { answeredWhenLooked = answeredAt.has_value(); });

        world.settle(2);
        ASSERT_TRUE(answeredAt);
        EXPECT_DOUBLE_EQ(*answeredAt, start + c.sentAfter);
        ASSERT_TRUE(answeredWhenLooked);
        EXPECT_TRUE(*answeredWhenLooked);
        EXPECT_DOUBLE_EQ(world.loop.now(), start + 2);
    }
}

}  // namespace
