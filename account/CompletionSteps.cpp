/*
 * Hands out each step screen lazily. The first request makes the screen, and every later request
 * returns that same shared instance. A CompletionSteps therefore keeps each screen it made alive
 * for as long as it lives.
 */
#include "account/CompletionSteps.h"

#include "account/MVCreatAccountController.h"
#include "account/MVModifyNicknameController.h"
#include "account/MVPhoneVerificationController.h"
#include "account/MVSetPasswordController.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVRechargeController.h"

namespace {
template <class T>
std::shared_ptr<T> held(std::shared_ptr<T>& slot) {
    // Only an empty slot is filled. The slot is passed by reference, so the new screen stays in
    // the member for later calls.
    if (!slot) slot = std::make_shared<T>();
    return slot;
}
}  // namespace

CompletionSteps::CompletionSteps() = default;
CompletionSteps::~CompletionSteps() = default;

std::shared_ptr<MVPhoneVerificationController> CompletionSteps::phoneVerificationController() {
    return held(phoneVerification_);
}
std::shared_ptr<MVModifyNicknameController> CompletionSteps::modifyNicknameController() {
    return held(modifyNickname_);
}
std::shared_ptr<MVSetPasswordController> CompletionSteps::setPasswordController() { return held(setPassword_); }
std::shared_ptr<MVCreatAccountController> CompletionSteps::creatAccountController() { return held(creatAccount_); }
std::shared_ptr<MVBindingCardController> CompletionSteps::bindingCardController() { return held(bindingCard_); }
std::shared_ptr<MVRechargeController> CompletionSteps::rechargeController() { return held(recharge_); }
