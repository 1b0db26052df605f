#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RechargeFixture.h"
#include "app/MVWebController.h"
#include "app/FieldPaste.h"
#include "app/NumberField.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/ui/Keyboard.h"
#include "wallet/MVConformPaymentController.h"

namespace {

using rechargetest::RechargeFixture;

class RechargeFormTest : public RechargeFixture {};

TEST_F(RechargeFormTest, ShowsTheLimitsAndTheBalance) {
    struct Case {
        const char* min;
        const char* perTime;
        const char* perDay;
        const char* line;
    };
    const Case cases[] = {
        {"100", "50000", "500000", "单笔充值不小于100元，不多于5万元，单日上限50万元"},
        {"1", "10000", "20000", "单笔充值不小于1元，不多于10000元，单日上限2万元"},
        {"100.9", "50000.5", "", "单笔充值不小于100元，不多于5万元，单日上限0元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        presentForm(model(c.min, c.perTime, c.perDay, "12860.5"));
        EXPECT_EQ(form->limitsLabel()->text(), c.line);
        EXPECT_EQ(form->balanceCell()->detailTextLabel()->text(), "12,860.50");
        world->driver().expect("充值");
        world->driver().expect("可用余额(元)");
        EXPECT_EQ(requestsTo("GET", "trade/recharge"), 0u);  // the opener's data are used
        form->dismissViewControllerAnimated(false);
        settle();
    }
}

// Typed amounts are exact decimals of at most two places, checked in this
// order; a point may end or begin one ("100." is 100, ".5" a half), as in
// the withdrawal. What is no such amount the field does not take at all (an
// input method's commit of it is refused whole): it stays empty.
TEST_F(RechargeFormTest, ATypedAmountIsCheckedExactlyAndSentAsChecked) {
    struct Case {
        const char* min;
        const char* perTime;
        const char* typed;
        const char* notice;  // "" when the order goes out
        const char* sent;
        const char* held = nullptr;  // what the field holds, when not what was typed
    };
    const Case cases[] = {
        {"100", "50000", "", "请输入正确的金额", ""},
        {"100", "50000", "   ", "请输入正确的金额", "", ""},
        {"100", "50000", "12abc", "请输入正确的金额", "", ""},
        {"100", "50000", "1.234", "请输入正确的金额", "", ""},
        {"100", "50000", "100.", "", "100"},  // read as the withdrawal reads it
        {"0.01", "50000", ".5", "", "0.5"},
        // Zero is a sum below the minimum, as any other; with no minimum, no sum.
        {"100", "50000", "0", "单笔充值不少于100元", ""},
        {"100", "50000", "0.00", "单笔充值不少于100元", ""},
        {"", "50000", "0", "请输入正确的金额", ""},
        {"100", "50000", ".", "请输入正确的金额", ""},
        {"100", "50000", "99.99", "单笔充值不少于100元", ""},
        {"100", "50000", "100", "", "100"},
        {"100", "50000", "50000", "", "50000"},
        {"100", "50000", "50000.01", "单笔充值不多于50000元", ""},
        {"100", "50000", "50001", "单笔充值不多于50000元", ""},
        {"100", "50000", "00150.50", "", "150.5"},
        {"100.5", "50000.5", "100.49", "单笔充值不少于100元", ""},  // whole yuan, half to even
        {"101.5", "50000.5", "101.49", "单笔充值不少于102元", ""},
        // Beyond single precision: 16777217 would pass as 16777216.
        {"100", "16777216", "16777217", "单笔充值不多于16777216元", ""},
        {"0.01", "50000", "0.01", "", "0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        presentForm(model(c.min, c.perTime, "500000"));
        const std::size_t before = requestsTo("POST", "trade/recharge");
        order(c.typed);
        if (*c.notice) {
            EXPECT_EQ(noticeText(), c.notice);
            EXPECT_EQ(requestsTo("POST", "trade/recharge"), before);
            EXPECT_EQ(form->amountField()->text(), c.held ? c.held : c.typed);  // left as typed
        } else {
            ASSERT_EQ(requestsTo("POST", "trade/recharge"), before + 1);
            EXPECT_EQ(last("POST", "trade/recharge")->param("amount"), c.sent);
            EXPECT_EQ(last("POST", "trade/recharge")->param("loanId"), "");
        }
        form->dismissViewControllerAnimated(false);
        settle(3);
    }
}

// The limit of one recharge bounds nothing while the amount is typed: every
// digit goes in, as typed, and the press says the limit and orders nothing.
// A digit dropped on the way would order another sum (100000 as 10000).
TEST_F(RechargeFormTest, AnAmountAboveTheLimitGoesInWholeAndThePressRefusesIt) {
    struct Case {
        const char* perTime;  // null: the service's own data (a card of 50,000 a time)
        const char* typed;
        const char* notice;
    };
    const Case cases[] = {
        {nullptr, "100000", "单笔充值不多于50000元"},
        {"50000", "100000", "单笔充值不多于50000元"},
        {"10000", "100000", "单笔充值不多于10000元"},
        {"50000", "999999999999.99", "单笔充值不多于50000元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.perTime ? c.perTime : "the service's") + ": " + c.typed);
        if (c.perTime) presentForm(model("100", c.perTime, "500000"));
        else presentDemoForm();
        world->driver().tapId("amountField");
        world->driver().type(c.typed);
        EXPECT_EQ(form->amountField()->text(), c.typed);
        EXPECT_TRUE(notices().empty());
        world->driver().tap("快捷充值");
        settle();
        EXPECT_EQ(noticeText(), c.notice);
        EXPECT_EQ(requestsTo("POST", "trade/recharge"), 0u);
        EXPECT_TRUE(users().user(rechargetest::kCell)->recharges.empty());  // no order on the service either
        form->dismissViewControllerAnimated(false);
        settle(3);
    }
}

// The field still holds no absurd amount: a digit past its twelve is
// refused and told, as a paste too long is, never dropped in silence.
TEST_F(RechargeFormTest, ADigitPastTheFieldsLengthIsTold) {
    presentForm(model("100", "50000", "500000"));
    world->driver().tapId("amountField");
    world->driver().type("123456789012");
    EXPECT_TRUE(notices().empty());
    world->driver().type("3");
    EXPECT_EQ(form->amountField()->text(), "123456789012");
    EXPECT_EQ(noticeText(), FieldPaste::kInputTooLongNotice);
}

// A point typed on the desktop keyboard stays where it was typed: "150.50" is
// ordered as 150.5, never as 15050.
// The notice of a refused press lies over the amount for a while; a click
// there goes through it to the field, and the digits typed then land.
TEST_F(RechargeFormTest, AClickOnTheNoticeOverTheAmountReachesTheField) {
    presentForm(model("100", "50000", "500000", "0"));
    world->driver().tap("快捷充值");
    ASSERT_EQ(noticeText(), "请输入正确的金额");
    const kit::Point field = world->driver().centerOf(*form->amountField());
    ASSERT_TRUE(notices().front()->frame().contains(field));
    world->driver().tapAt(field);
    world->driver().type("500");
    EXPECT_EQ(noticeText(), "请输入正确的金额");
    EXPECT_EQ(form->amountField()->text(), "500");
}

// Whatever press reads the amount reads it committed: a click on another row,
// on 快捷充值 itself or Enter ends the word still being composed first.
TEST_F(RechargeFormTest, ACompositionEndsBeforeThePressReadsTheAmount) {
    struct Case {
        const char* name;
        const char* composed;
        std::function<void()> press;
    };
    auto& driver = world->driver();
    const std::vector<Case> cases = {
        {"a click on another row, then 快捷充值", "500",
         [&driver] {
             driver.tap("可用余额(元)");
             driver.tap("快捷充值");
         }},
        {"快捷充值 alone", "\uff15\uff10\uff10", [&driver] { driver.tap("快捷充值"); }},
        {"Enter: the word, then the button", "500",
         [&driver] {
             driver.pressReturn();
             driver.pressReturn();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world->server.clearLog();
        presentForm(model("100", "50000", "500000"));
        world->driver().tapId("amountField");
        world->driver().compose(c.composed);
        // The keys land as a click would: once the form has risen with the keypad.
        settle(kit::Keyboard::kAnimationDuration);
        c.press();
        settle();
        EXPECT_FALSE(form->amountField()->hasMarkedText());
        ASSERT_EQ(requestsTo("POST", "trade/recharge"), 1u);
        EXPECT_EQ(last("POST", "trade/recharge")->param("amount"), "500");
        form->dismissViewControllerAnimated(false);
        settle(3);
    }
}

TEST_F(RechargeFormTest, ATypedPointStaysWhereItWasTyped) {
    presentForm(model("100", "50000", "500000"));
    world->driver().tapId("amountField");
    world->driver().type("150.50");
    EXPECT_EQ(form->amountField()->text(), "150.50");
    world->driver().tap("快捷充值");
    settle();
    ASSERT_EQ(requestsTo("POST", "trade/recharge"), 1u);
    EXPECT_EQ(last("POST", "trade/recharge")->param("amount"), "150.5");
}

// The amount holds twelve whole digits. A paste is read as every number
// field reads one: lines of numbers are none, and an amount longer than the
// field is refused and told, never cut to another; grouping and a unit go.
TEST_F(RechargeFormTest, APasteIsReadAsOneNumberAndNeverCut) {
    presentForm(model("100", "50000", "500000"));
    std::string lines;
    while (lines.size() + 3 <= (1u << 20)) lines += "12\n";
    struct Case {
        std::string pasted;
        const char* held;
        const char* notice;  // a refusal: the field as it was
    };
    const Case cases[] = {
        {lines, "", NumberField::kNoNumberNotice},
        {"1,234,567,890,123.00", "", FieldPaste::kInputTooLongNotice},  // never cut to 123456789012.3
        {"20,000.50元", "20000.50", nullptr},
    };
    world->driver().tapId("amountField");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.substr(0, 12));
        kit::Pasteboard::general().setString(c.pasted);
        world->driver().key("paste");
        EXPECT_EQ(form->amountField()->text(), c.held);
        if (c.notice) EXPECT_EQ(noticeText(), c.notice);
        else EXPECT_TRUE(notices().empty());
        settle(4);
    }
    kit::Pasteboard::general().clear();
    world->driver().tap("快捷充值");
    settle();
    ASSERT_EQ(requestsTo("POST", "trade/recharge"), 1u);
    EXPECT_EQ(last("POST", "trade/recharge")->param("amount"), "20000.5");
}

// A sum owed is recharged whole: rounded up to the yuan, and what is shown is what is sent.
TEST_F(RechargeFormTest, APresetSumIsRoundedUpShownAndSentTheSame) {
    struct Case {
        const char* preset;
        const char* shown;
        const char* notice;
        const char* sent;
    };
    const Case cases[] = {
        {"1234.56", "1,235.00", "", "1235"},
        {"1234", "1,234.00", "", "1234"},
        {"1234.001", "1,235.00", "", "1235"},
        {"99.5", "100.00", "", "100"},
        {"49999.01", "50,000.00", "", "50000"},
        {"50000.2", "50,001.00", "单笔充值不多于50000元", ""},
        {"12abc", "", "请输入正确的金额", ""},
        {"0", "", "请输入正确的金额", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        auto screen = std::make_shared<MVRechargeController>();
        screen->setRechargeModel(model("100", "50000", "500000"));
        screen->setHasEnsuranceCash(true);
        screen->setAmount(c.preset);
        screen->setLoanId("L-7");
        present(screen);
        EXPECT_FALSE(form->amountField());
        EXPECT_EQ(form->amountCell()->detailTextLabel()->text(), c.shown);
        const std::size_t before = requestsTo("POST", "trade/recharge");
        world->driver().tap("快捷充值");
        settle();
        if (*c.notice) {
            EXPECT_EQ(noticeText(), c.notice);
            EXPECT_EQ(requestsTo("POST", "trade/recharge"), before);
        } else {
            ASSERT_EQ(requestsTo("POST", "trade/recharge"), before + 1);
            EXPECT_EQ(last("POST", "trade/recharge")->param("amount"), c.sent);
            EXPECT_EQ(last("POST", "trade/recharge")->param("loanId"), "L-7");
            auto confirm = world->top<MVConformPaymentController>();
            ASSERT_TRUE(confirm);
            EXPECT_EQ(confirm->rechargeModel()->buyAmount, c.sent);
            EXPECT_EQ(confirm->loanId(), "L-7");
        }
        form->dismissViewControllerAnimated(false);
        settle(3);
    }
}

TEST_F(RechargeFormTest, AnEmptyLoanIsNotSent) {
    for (const char* loan : {"", "(null)", "<null>", "  "}) {
        SCOPED_TRACE(loan);
        auto screen = std::make_shared<MVRechargeController>();
        screen->setRechargeModel(model("100", "50000", "500000"));
        screen->setLoanId(loan);
        present(screen);
        order("200");
        ASSERT_TRUE(last("POST", "trade/recharge"));
        EXPECT_EQ(last("POST", "trade/recharge")->param("loanId"), "");
        EXPECT_EQ(last("POST", "trade/recharge")->form.size(), 1u);
        auto confirm = world->top<MVConformPaymentController>();
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->loanId(), "");
        form->dismissViewControllerAnimated(false);
        settle(3);
    }
}

// The service's order reply decides what the confirmation gets; a refusal keeps the form as typed.
TEST_F(RechargeFormTest, TheOrderReplyHandsTheOrderOnOrLeavesTheFormAsTyped) {
    presentDemoForm();
    EXPECT_EQ(form->limitsLabel()->text(), "单笔充值不小于100元，不多于5万元，单日上限5万元");
    EXPECT_EQ(form->balanceCell()->detailTextLabel()->text(), "1,234.50");

    world->server.route("POST", "trade/recharge",
                        standin::StubReply::json({{"success", false}, {"message", "银行系统维护中"}}));
    order("300");
    EXPECT_EQ(noticeText(), "银行系统维护中");
    EXPECT_EQ(world->driver().topScreen(), "MVRechargeController");
    EXPECT_EQ(form->amountField()->text(), "300");
    EXPECT_EQ(form->rechargeModel()->buyAmount, "");

    world->server.route("POST", "trade/recharge", [this](const standin::LoggedRequest& r) {
        return users().rechargeOrder(r);
    });
    settle(3);
    world->driver().tap("快捷充值");
    settle();
    auto confirm = world->top<MVConformPaymentController>();
    ASSERT_TRUE(confirm);
    EXPECT_FALSE(confirm->orderId().empty());
    EXPECT_EQ(confirm->needVerifyPassword(), "0");
    EXPECT_EQ(confirm->rechargeModel(), form->rechargeModel());  // one model along the recharge
    EXPECT_EQ(confirm->rechargeModel()->buyAmount, "300");
}

TEST_F(RechargeFormTest, TheTransferRowsOpenTheirPages) {
    struct Case {
        const char* row;
        const char* title;
        const char* path;
        const char* content;
    };
    const Case cases[] = {
        {"银行转账", "通过银行转账充值", "mobile/recharge_by_bank.html", "户名：马沃特科技（示例）有限公司"},
        {"支付宝转账", "通过支付宝转账充值", "mobile/recharge_by_alipay.html", "附言中填写您的注册手机号。"},
    };
    presentForm(model("100", "50000", "500000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        world->driver().tap(c.row);
        settle();
        auto web = world->top<MVWebController>();
        ASSERT_TRUE(web);
        EXPECT_EQ(web->title(), c.title);
        EXPECT_EQ(requestsTo("GET", c.path), 1u);
        EXPECT_EQ(web->getWebview()->pageTitle(), c.title);
        EXPECT_NE(web->getWebview()->pageText().find(c.content), std::string::npos);
        world->driver().back();
        settle();
        EXPECT_EQ(world->driver().topScreen(), "MVRechargeController");
    }
}

// Opened by the chain without data, the form loads its own, and again at each
// new showing (a kept form), but not when the confirmation goes back to it.
TEST_F(RechargeFormTest, AFormWithoutDataLoadsItOnEveryShowing) {
    auto kept = std::make_shared<MVRechargeController>();
    present(kept);
    EXPECT_EQ(requestsTo("GET", "trade/recharge"), 1u);
    EXPECT_EQ(form->balanceCell()->detailTextLabel()->text(), "1,234.50");

    order("200");
    ASSERT_TRUE(world->top<MVConformPaymentController>());
    world->driver().back();
    settle();
    EXPECT_EQ(requestsTo("GET", "trade/recharge"), 1u);

    form->dismissViewControllerAnimated(false);
    settle();
    setBalance("2000");
    present(kept);
    EXPECT_EQ(requestsTo("GET", "trade/recharge"), 2u);
    EXPECT_EQ(form->balanceCell()->detailTextLabel()->text(), "2,000.00");

    // A refused load keeps what is shown.
    world->server.route("GET", "trade/recharge", standin::StubReply::json({{"success", false}, {"message", "忙"}}));
    form->dismissViewControllerAnimated(false);
    settle();
    present(kept);
    EXPECT_EQ(requestsTo("GET", "trade/recharge"), 3u);
    EXPECT_EQ(form->balanceCell()->detailTextLabel()->text(), "2,000.00");
}

TEST_F(RechargeFormTest, ClosingAsksFirstOnlyForALoanPayment) {
    presentForm(model("100", "50000", "500000"));
    world->driver().tapId("common_close_gray");
    settle();
    EXPECT_FALSE(stackIsUp());
    EXPECT_TRUE(gotoStockCapital.empty());

    auto screen = std::make_shared<MVRechargeController>();
    screen->setRechargeModel(model("100", "50000", "500000"));
    screen->setFromSpeedCapital(true);
    present(screen);
    world->driver().tapId("common_close_gray");
    settle();
    world->driver().expect("是否放弃本次配资操作");
    world->driver().tap("取消");
    settle();
    EXPECT_TRUE(stackIsUp());
    EXPECT_TRUE(gotoStockCapital.empty());

    world->driver().tapId("common_close_gray");
    settle();
    world->driver().tap("退出");
    settle();
    EXPECT_FALSE(stackIsUp());
    ASSERT_EQ(gotoStockCapital.size(), 1u);
    EXPECT_EQ(gotoStockCapital[0], (kit::Json{{"fromSpeedCapital", true}}));
}

}  // namespace
