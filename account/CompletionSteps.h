#pragma once
#include <memory>

class MVPhoneVerificationController;
class MVModifyNicknameController;
class MVSetPasswordController;
class MVCreatAccountController;
class MVBindingCardController;
class MVRechargeController;

// The step screens an in-chain screen may open, each made on first use and
// then kept for the owner's life: reaching a step twice shows the same one.
class CompletionSteps {
public:
    CompletionSteps();
    ~CompletionSteps();
    CompletionSteps(const CompletionSteps&) = delete;
    CompletionSteps& operator=(const CompletionSteps&) = delete;

    std::shared_ptr<MVPhoneVerificationController> phoneVerificationController();
    std::shared_ptr<MVModifyNicknameController> modifyNicknameController();
    std::shared_ptr<MVSetPasswordController> setPasswordController();
    std::shared_ptr<MVCreatAccountController> creatAccountController();
    std::shared_ptr<MVBindingCardController> bindingCardController();
    std::shared_ptr<MVRechargeController> rechargeController();

private:
    std::shared_ptr<MVPhoneVerificationController> phoneVerification_;
    std::shared_ptr<MVModifyNicknameController> modifyNickname_;
    std::shared_ptr<MVSetPasswordController> setPassword_;
    std::shared_ptr<MVCreatAccountController> creatAccount_;
    std::shared_ptr<MVBindingCardController> bindingCard_;
    std::shared_ptr<MVRechargeController> recharge_;
};

// An in-chain screen: the step screens it holds, under their own names.
class CompletionStepOwner {
public:
    std::shared_ptr<MVPhoneVerificationController> phoneVerificationController() {
        return steps_.phoneVerificationController();
    }
    std::shared_ptr<MVModifyNicknameController> modifyNicknameController() {
        return steps_.modifyNicknameController();
    }
    std::shared_ptr<MVSetPasswordController> setPasswordController() { return steps_.setPasswordController(); }
    std::shared_ptr<MVCreatAccountController> creatAccountController() { return steps_.creatAccountController(); }
    std::shared_ptr<MVBindingCardController> bindingCardController() { return steps_.bindingCardController(); }
    std::shared_ptr<MVRechargeController> rechargeController() { return steps_.rechargeController(); }
    // The held step screens, for the chain's routing.
    CompletionSteps& steps() { return steps_; }

private:
    CompletionSteps steps_;
};
