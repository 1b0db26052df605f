/*
 * Routes a successful reply to the first missing account-completion step. route serves a screen
 * outside the chain: it presents a freshly made step screen in a new navigation stack, or runs the
 * caller's continuation when nothing is missing. routeInChain serves the real-name and bank-card
 * screens inside the chain and pushes the screens held in CompletionSteps onto the current stack.
 * When nothing is missing, it presents the recharge form and tells it where the chain began, found
 * by origin walking down past every chain stack.
 */
#include "account/CompletionChain.h"

#include "account/CompletionSteps.h"
#include "account/MVCreatAccountController.h"
#include "account/MVModifyNicknameController.h"
#include "account/MVPhoneVerificationController.h"
#include "account/MVSetPasswordController.h"
#include "kit/foundation/Values.h"
#include "kit/ui/NavigationController.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVRechargeController.h"

namespace {

// The notice the bank-card screen shows under its form, when the reply has one.
std::string noticeOf(const kit::Json& reply) {
    const kit::Json data = kit::valueForKey(reply, "data");
    const kit::Json notice = kit::valueForKey(data, "notice");
    // A missing or empty notice gives an empty string, which callers read as "no notice".
    return kit::isEmptyValue(notice) ? std::string() : kit::textOfValue(notice);
}

void push(kit::ViewController& owner, std::shared_ptr<kit::ViewController> screen) {
    // A screen outside a navigation stack pushes nothing.
    if (auto nav = owner.navigationController()) nav->pushViewController(std::move(screen), true);
}

// A stack the chain presented: its first screen is a step screen.
bool isChainStack(const std::shared_ptr<kit::ViewController>& vc) {
    const auto nav = std::dynamic_pointer_cast<kit::NavigationController>(vc);
    // Only a navigation controller with at least one screen can count as a chain stack.
    if (!nav || nav->viewControllers().empty()) return false;
    const auto first = nav->viewControllers().front();
    return std::dynamic_pointer_cast<MVBindingCardController>(first) ||
           std::dynamic_pointer_cast<MVCreatAccountController>(first) ||
           std::dynamic_pointer_cast<MVPhoneVerificationController>(first) ||
           std::dynamic_pointer_cast<MVModifyNicknameController>(first) ||
           std::dynamic_pointer_cast<MVSetPasswordController>(first);
}

}  // namespace

std::shared_ptr<kit::ViewController> CompletionChain::origin(kit::ViewController& stepScreen) {
    auto stack = stepScreen.navigationController();
    // A step screen outside any stack has no origin.
    if (!stack) return nullptr;
    auto below = stack->presentingViewController();
    while (isChainStack(below)) below = below->presentingViewController();
    return below;
}

void CompletionChain::presentInNewStack(kit::ViewController& from, std::shared_ptr<kit::ViewController> screen) {
    from.presentViewController(std::make_shared<kit::NavigationController>(std::move(screen)), true);
}

std::shared_ptr<MVRechargeController> CompletionChain::rechargeFromReply(const kit::Json& reply) {
    auto recharge = std::make_shared<MVRechargeController>();
    // The recharge model is built from the reply's `data` object.
    recharge->setRechargeModel(std::make_shared<MVRechargeModel>(
        MVRechargeModel::fromDict(kit::valueForKey(reply, "data"))));
    return recharge;
}

void CompletionChain::presentRecharge(kit::ViewController& asking, const kit::Json& reply) {
    presentInNewStack(asking, rechargeFromReply(reply));
}

void CompletionChain::route(kit::ViewController& asking, const kit::Json& reply, const Continuation& continuation) {
    // Each case makes a new screen, so routing the same step twice opens two screens. Every step
    // but real name gets setIsFirstShow(true).
    switch (nextStep(reply)) {
    case phoneVerification: {
        auto screen = std::make_shared<MVPhoneVerificationController>();
        screen->setIsFirstShow(true);
        presentInNewStack(asking, screen);
        return;
    }
    case nickname: {
        auto screen = std::make_shared<MVModifyNicknameController>();
        screen->setIsSetNickname(true);
        screen->setIsFirstShow(true);
        presentInNewStack(asking, screen);
        return;
    }
    case tradePassword: {
        auto screen = std::make_shared<MVSetPasswordController>();
        screen->setIsFirstShow(true);
        presentInNewStack(asking, screen);
        return;
    }
    case realName:
        presentInNewStack(asking, std::make_shared<MVCreatAccountController>());
        return;
    case bankCard: {
        auto screen = std::make_shared<MVBindingCardController>();
        screen->setIsFirstShow(true);
        presentInNewStack(asking, screen);
        // The screen shows a notice that arrives after it has loaded.
        if (auto notice = noticeOf(reply); !notice.empty()) screen->setNoticeString(notice);
        return;
    }
    case none:
        // When nothing is missing, the continuation gets the same reply; an empty continuation
        // does nothing.
        if (continuation) continuation(reply);
        return;
    }
}

void CompletionChain::routeInChain(kit::ViewController& owner, CompletionSteps& steps, Owner who,
                                   const kit::Json& reply) {
    // Unlike route, the screens come from steps, so reaching a step again pushes the same
    // instance.
    switch (nextStep(reply)) {
    case phoneVerification:
        push(owner, steps.phoneVerificationController());
        return;
    case nickname: {
        auto screen = steps.modifyNicknameController();
        push(owner, screen);
        screen->setIsSetNickname(true);
        return;
    }
    case tradePassword:
        push(owner, steps.setPasswordController());
        return;
    case realName:
        // From the bank-card screen, real name opens in a new stack presented from the current
        // stack. From the real-name screen, it is pushed onto that screen's own stack.
        if (who == Owner::bankCard) {
            if (auto nav = owner.navigationController()) presentInNewStack(*nav, steps.creatAccountController());
        } else {
            push(owner, steps.creatAccountController());
        }
        return;
    case bankCard: {
        auto screen = steps.bindingCardController();
        push(owner, screen);
        // Only the real-name owner hands the reply's notice to the bank-card screen, once it has
        // been pushed.
        if (who == Owner::realName)
            if (auto notice = noticeOf(reply); !notice.empty()) screen->setNoticeString(notice);
        return;
    }
    case none: {
        // Without recharge data: the form fetches its own once shown.
        auto recharge = steps.rechargeController();
        // The origin is read from the owner before the form is presented, so the walk starts from
        // the owner's stack rather than the form's new one.
        recharge->setChainOrigin(origin(owner));
        presentInNewStack(owner, recharge);
        return;
    }
    }
}
