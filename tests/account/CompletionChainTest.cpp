/*
 * Tests how CompletionChain reads a reply's "next_step" and where it sends the user. nextStep
 * turns the value into a Step. route, called from a top-level screen, presents a fresh step screen
 * on its own navigation stack, or calls the continuation when no step is pending. routeInChain,
 * called by a screen already in the chain, shows that owner's held screens instead of new ones.
 * The recharge entries from MVMyAccountController and MVRechargeGate are checked to read the step
 * the same way and to hand the reply's data to the recharge form. Every fixture test starts signed
 * in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/CompletionChain.h"
#include "account/MVCreatAccountController.h"
#include "account/MVModifyNicknameController.h"
#include "account/MVPhoneVerificationController.h"
#include "account/MVSetPasswordController.h"
#include "AccountFixture.h"
#include "kit/ui/NavigationController.h"
#include "financing/MVRechargeGate.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVMyAccountController.h"
#include "wallet/MVRechargeController.h"

namespace {

using standin::StubReply;

// Builds a successful reply whose data holds amount "88.5" and minRechargeLimit "100". A discarded
// Json stands for a missing key, so next_step is left out entirely rather than set to null.
kit::Json replyWith(kit::Json nextStep) {
    kit::Json reply = {{"success", true}, {"data", {{"amount", "88.5"}, {"minRechargeLimit", "100"}}}};
    if (!nextStep.is_discarded()) reply["next_step"] = std::move(nextStep);
    return reply;
}

// Read as the project reads "next_step" everywhere: its leading number.
TEST(CompletionChainStep, ReadsTheLeadingNumber) {
    struct Case {
        const char* name;
        kit::Json value;
        CompletionChain::Step step;
    };
    // The cases pin the parsing. Numbers 1 to 5 map to phoneVerification, nickname, tradePassword,
    // realName and bankCard; 6, 0, negatives and null give none. Text is read by its leading
    // number after blanks and a sign, so " 5" and "5abc" give bankCard and "+4" gives realName.
    // "5.9" and 2.5 are cut to 5 and 2. "a3", empty text, an overflowing number and an array give
    // none, and true reads as 1.
    const Case cases[] = {
        {"missing", kit::Json(kit::Json::value_t::discarded), CompletionChain::none},
        {"null", nullptr, CompletionChain::none},
        {"zero", 0, CompletionChain::none},
        {"one", 1, CompletionChain::phoneVerification},
        {"five", 5, CompletionChain::bankCard},
        {"six", 6, CompletionChain::none},
        {"seven", 7, CompletionChain::none},
        {"negative", -1, CompletionChain::none},
        {"text of digits", "3", CompletionChain::tradePassword},
        {"text with a leading zero", "04", CompletionChain::realName},
        {"text with letters after it", "3a", CompletionChain::tradePassword},
        {"text with a blank before it", " 5", CompletionChain::bankCard},
        {"text with a word after it", "5abc", CompletionChain::bankCard},
        {"text with a sign", "+4", CompletionChain::realName},
        {"text of a fraction", "5.9", CompletionChain::bankCard},
        {"a fraction", 2.5, CompletionChain::nickname},
        {"negative text", " -1", CompletionChain::none},
        {"text with letters first", "a3", CompletionChain::none},
        {"empty text", "", CompletionChain::none},
        {"true, as integerValue reads it", true, CompletionChain::phoneVerification},
        {"false", false, CompletionChain::none},
        {"huge", "99999999999999999999999", CompletionChain::none},
        {"array", kit::Json::array({2}), CompletionChain::none},
    };
    // The case name is streamed into the failure message so a failing row can be told apart.
    for (const auto& c : cases) EXPECT_EQ(CompletionChain::nextStep(replyWith(c.value)), c.step) << c.name;
}

class CompletionChainTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // Every test in this fixture begins from a signed-in world.
        world->signIn();
    }

    // The root of the stack `from` presented, if any.
    static std::shared_ptr<kit::ViewController> presentedRoot(const kit::ViewController& from) {
        // Returns null when nothing is presented, when the presented controller is not a
        // navigation controller, or when its stack is empty. Otherwise it returns the bottom
        // screen of that stack.
        auto nav = std::dynamic_pointer_cast<kit::NavigationController>(from.presentedViewController());
        return nav && !nav->viewControllers().empty() ? nav->viewControllers().front() : nullptr;
    }
};

TEST_F(CompletionChainTest, TopLevelPresentsAFreshStepScreenOrGoesOn) {
    struct Case {
        kit::Json nextStep;
        const char* screen;
    };
    // Steps 1 to 5, as numbers or as text, must present the matching screen. 6, 0, -3 and null
    // must call the continuation instead and present nothing.
    const Case cases[] = {
        {1, "MVPhoneVerificationController"}, {2, "MVModifyNicknameController"},
        {"3", "MVSetPasswordController"},     {4, "MVCreatAccountController"},
        {5, "MVBindingCardController"},       {6, "continued"},
        {0, "continued"},                     {-3, "continued"},
        {nullptr, "continued"},
    };
    for (const auto& c : cases) {
        bool continued = false;
        // The continuation only records that it ran; the reply passed to it is ignored.
        CompletionChain::route(*root, replyWith(c.nextStep), [&](const kit::Json&) { continued = true; });
        settle();
        auto shown = presentedRoot(*root);
        // Reduces the outcome to one name and compares it with the case: "continued", the
        // presented screen's class name, or "nothing".
        EXPECT_EQ(continued ? std::string("continued") : (shown ? shown->className() : "nothing"), c.screen)
            << c.nextStep.dump();
        // Screens opened from the top level must be marked as first shown; the nickname screen
        // must also be in set-nickname mode.
        if (auto phone = std::dynamic_pointer_cast<MVPhoneVerificationController>(shown)) {
            EXPECT_TRUE(phone->isFirstShow());
        }
        if (auto nick = std::dynamic_pointer_cast<MVModifyNicknameController>(shown)) {
            EXPECT_TRUE(nick->isSetNickname() && nick->isFirstShow());
        }
        if (auto pwd = std::dynamic_pointer_cast<MVSetPasswordController>(shown)) {
            EXPECT_TRUE(pwd->isFirstShow());
        }
        // Dismissing after each case leaves the root with nothing presented, so the next case's
        // presentedRoot sees only its own screen.
        if (shown) {
            root->dismissViewControllerAnimated(false);
            settle();
        }
    }
}

TEST_F(CompletionChainTest, TheBankCardScreenGetsOnlyANoticeThatIsThere) {
    struct Case {
        kit::Json notice;
        std::string shown;
    };
    // A real notice is passed through unchanged. Empty text, the strings "<null>" and "(null)",
    // and JSON null all reach the card screen as empty text.
    const Case cases[] = {{"请绑定本人银行卡", "请绑定本人银行卡"}, {"", ""}, {"<null>", ""}, {"(null)", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        kit::Json reply = {{"success", true}, {"next_step", 5}, {"data", {{"notice", c.notice}}}};
        // No continuation is given because step 5 presents a screen rather than going on.
        CompletionChain::route(*root, reply, nullptr);
        settle();
        auto card = std::dynamic_pointer_cast<MVBindingCardController>(presentedRoot(*root));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->noticeString(), c.shown);
        EXPECT_TRUE(card->isFirstShow());
        root->dismissViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CompletionChainTest, MyAccountsRechargeOpensTheFormWithTheSameReplysData) {
    auto account = std::make_shared<MVMyAccountController>();
    world->show(account);
    // The recharge endpoint answers with next step 6, so no step is pending and the form itself
    // opens.
    server->route("GET", "trade/recharge", StubReply::json(replyWith(6)));
    account->rechargeBtnClick();
    settle();
    auto form = std::dynamic_pointer_cast<MVRechargeController>(presentedRoot(*account));
    ASSERT_TRUE(form);
    // The form's model is built from that same reply's data: amount "88.5" and minRechargeLimit
    // "100" from replyWith.
    ASSERT_TRUE(form->rechargeModel());
    EXPECT_EQ(form->rechargeModel()->amount, "88.5");
    EXPECT_EQ(form->rechargeModel()->minRechargeLimit, "100");
}

// Both ways into a recharge (my account's, and the gate before a loan's)
// read the step one way: " 5" and "5abc" ask for the bank card.
TEST_F(CompletionChainTest, EveryRechargeEntryReadsTheStepAsItsLeadingNumber) {
    // Each step value is tried through both entries. Each run routes trade/recharge anew and shows
    // a fresh account screen, so nothing carries over between combinations.
    for (const kit::Json& step : {kit::Json(" 5"), kit::Json("5abc"), kit::Json(5)}) {
        for (const bool gate : {false, true}) {
            SCOPED_TRACE(step.dump() + (gate ? " through the recharge gate" : " from my account"));
            server->route("GET", "trade/recharge", StubReply::json(replyWith(step)));
            auto from = std::make_shared<MVMyAccountController>();
            world->show(from);
            if (gate) MVRechargeGate::open(*from, {});
            else from->rechargeBtnClick();
            settle();
            auto card = std::dynamic_pointer_cast<MVBindingCardController>(presentedRoot(*from));
            // EXPECT rather than ASSERT, so the dismissal below still runs and the next
            // combination starts with nothing presented.
            EXPECT_TRUE(card);
            from->dismissViewControllerAnimated(false);
            settle();
        }
    }
}

TEST_F(CompletionChainTest, ARefusedRechargeEntryOpensNothing) {
    auto account = std::make_shared<MVMyAccountController>();
    world->show(account);
    // A refused reply is not routed even though it carries next_step 1. Nothing may be presented,
    // and the waiting indicator must be gone.
    server->route("GET", "trade/recharge",
                  StubReply::json({{"success", false}, {"message", "系统繁忙"}, {"next_step", 1}}));
    account->rechargeBtnClick();
    settle();
    EXPECT_FALSE(account->presentedViewController());
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
}

// An in-chain screen pushed on its own stack, as the chain shows it.
template <class Owner>
std::shared_ptr<Owner> ownerOnStack(ZTBaseController& root) {
    // The stack is presented without animation, so the caller must settle before reading
    // owner->navigationController().
    auto owner = std::make_shared<Owner>();
    root.presentViewController(std::make_shared<kit::NavigationController>(owner), false);
    return owner;
}

TEST_F(CompletionChainTest, InChainStepsAreTheOwnersHeldScreens) {
    auto owner = ownerOnStack<MVCreatAccountController>(*root);
    settle();
    auto nav = owner->navigationController();
    ASSERT_TRUE(nav);
    // The owner sits at the realName position while each step is routed. Each step must push the
    // owner's held screen for it, found at index step - 1 in held.
    for (int step : {1, 2, 3, 4, 5}) {
        kit::Json reply = {{"success", true}, {"next_step", step}, {"data", {{"notice", "先绑卡"}}}};
        CompletionChain::routeInChain(*owner, owner->steps(), CompletionChain::Owner::realName, reply);
        settle();
        auto top = nav->topViewController();
        ASSERT_TRUE(top) << step;
        std::shared_ptr<kit::ViewController> held[] = {
            owner->phoneVerificationController(), owner->modifyNicknameController(),
            owner->setPasswordController(),       owner->creatAccountController(),
            owner->bindingCardController()};
        // For step 4 the owner, itself an MVCreatAccountController, must push its held
        // creatAccountController, a separate instance.
        EXPECT_EQ(top, held[step - 1]) << step;
        EXPECT_NE(top, owner) << "a further screen, not the owner";
        // Popping back makes the owner the top again before the next step is routed.
        nav->popToViewController(owner, false);
        settle();
    }
    // Held screens keep what routing set on them: set-nickname mode, phone verification not marked
    // first shown, and the notice from the reply's data.
    EXPECT_TRUE(owner->modifyNicknameController()->isSetNickname());
    EXPECT_FALSE(owner->phoneVerificationController()->isFirstShow());
    EXPECT_EQ(owner->bindingCardController()->noticeString(), "先绑卡");

    // The same step reached again shows the same screen again.
    auto first = owner->creatAccountController();
    // Reaching step 4 a second time must push the very same held instance, not a new one.
    CompletionChain::routeInChain(*owner, owner->steps(), CompletionChain::Owner::realName,
                                  {{"success", true}, {"next_step", 4}});
    settle();
    EXPECT_EQ(nav->topViewController(), first);
}

TEST_F(CompletionChainTest, FromTheBankCardScreenTheRealNameStepIsPresentedAndTheCardStepHasNoNotice) {
    auto owner = ownerOnStack<MVBindingCardController>(*root);
    settle();
    auto nav = owner->navigationController();
    // From the bank-card position, the real-name step is presented on a new stack over the owner's
    // navigation controller rather than pushed.
    CompletionChain::routeInChain(*owner, owner->steps(), CompletionChain::Owner::bankCard,
                                  {{"success", true}, {"next_step", 4}});
    settle();
    EXPECT_EQ(presentedRoot(*nav), owner->creatAccountController());
    nav->dismissViewControllerAnimated(false);
    settle();

    // Step 5 from the bank-card owner pushes its held card screen but ignores the notice "x", so
    // noticeString stays empty.
    CompletionChain::routeInChain(*owner, owner->steps(), CompletionChain::Owner::bankCard,
                                  {{"success", true}, {"next_step", 5}, {"data", {{"notice", "x"}}}});
    settle();
    EXPECT_EQ(nav->topViewController(), owner->bindingCardController());
    EXPECT_EQ(owner->bindingCardController()->noticeString(), "");
}

TEST_F(CompletionChainTest, NothingMissingInChainPresentsTheHeldFormWithoutData) {
    auto owner = ownerOnStack<MVBindingCardController>(*root);
    settle();
    // Step 6 means no step is pending. The held recharge form is presented without the reply's
    // data, so its model stays unset even though data carries an amount.
    CompletionChain::routeInChain(*owner, owner->steps(), CompletionChain::Owner::bankCard,
                                  {{"success", true}, {"next_step", 6}, {"data", {{"amount", "1"}}}});
    settle();
    EXPECT_EQ(presentedRoot(*owner), owner->rechargeController());
    EXPECT_FALSE(owner->rechargeController()->rechargeModel());
}

}  // namespace
