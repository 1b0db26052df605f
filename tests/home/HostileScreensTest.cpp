/*
 * Signs in, marks the network online and runs the shared hostile-reply check over the home screen
 * and the message centre, each shown through the app world by its own builder.
 */
#include <gtest/gtest.h>

#include "home/MVHomeViewController.h"
#include "home/MVMessageController.h"
#include "support/HostileReplies.h"

namespace {

using apptest::AppWorld;

class HostileScreensTest : public apptest::AppTest {};

TEST_F(HostileScreensTest, HomeAndMessagesHoldUnderHostileReplies) {
    world->signIn();
    defaults().set("networkStatus", true);
    apptest::checkScreensUnderHostileReplies(
        *world, {
                    {"home", [](AppWorld& w) { w.show(std::make_shared<MVHomeViewController>()); }},
                    {"messages", [](AppWorld& w) { w.show(std::make_shared<MVMessageController>()); }},
                });
}

}  // namespace
