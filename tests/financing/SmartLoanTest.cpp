// Smart add-financing: the form's checks and lines, then the fee
// confirmation's period, quote, tick and the loan it makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "FinancingFixture.h"
#include "support/FailedReplies.h"
#include "app/InFlight.h"
#include "app/MVWebController.h"
#include "app/Palette.h"
#include "financing/FinancingRoad.h"
#include "financing/MVFundraisingController.h"
#include "financing/MVInterestController.h"
#include "financing/MVSuperLeverController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Keyboard.h"

namespace {

using standin::LoggedRequest;
using standin::StubReply;

kit::Json smartTerms(const kit::Json& max = "50000", const kit::Json& min = "2000", const char* warnLimit = "0.7") {
    return {{"success", true},
            {"data",
             {{"warnLimit", warnLimit}, {"closeLimit", "0.6"}, {"monthRate", "0.016"}, {"maxSmartLoanMoney", max},
              {"minSmartLoanMoney", min}, {"months", "1,3,6"}}}};
}

kit::Json quote(const kit::Json& interest) { return {{"success", true}, {"data", {{"interest", interest}}}}; }

class SmartFormTest : public fintest::FinancingTest {
protected:
    std::shared_ptr<MVSuperLeverController> form;

    void open(const kit::Json& terms = smartTerms(), const std::string& totalBorrowMoney = "") {
        world->server.route("GET", "loans/smart_loan", StubReply::json(terms));
        form = std::make_shared<MVSuperLeverController>();
        form->setTotalBorrowMoney(totalBorrowMoney);
        push(form);
        settle();
    }
    void typeAmount(const std::string& text) {
        world->driver().tap("#amountField");
        for (std::size_t n = form->amountField()->text().size(); n > 0; --n) world->driver().backspace();
        world->driver().type(text);
        world->driver().tap("月利率");  // puts the keyboard away
        settle(MVSuperLeverController::kRelabelDelay);
    }
    void next() {
        world->driver().tap("#nextBtn");
        settle(0);
    }
};

TEST_F(SmartFormTest, OpensWithTheTermsTheMinimumAndTheLines) {
    open(smartTerms("50000", "2000"), "10000");
    for (const char* text : {"智能增配", "帮助", "增配金额", "月利率", "亏损警戒线", "亏损平仓线", "下一步",
                             "   配资后总账户警戒线和平仓线变化如下："})
        world->driver().expect(text);
    EXPECT_EQ(form->amountField()->text(), "2000");
    EXPECT_EQ(form->rateLabel()->text(), "1.6%");
    EXPECT_EQ(form->maxNoteLabel()->text(), "当前可免充值增配额度为50,000.00元");
    EXPECT_EQ(form->warnLabel()->text(), "8,400.00元");
    EXPECT_EQ(form->closeLabel()->text(), "7,200.00元");
}

// The lines count everything borrowed: the current loans plus the amount typed.
TEST_F(SmartFormTest, LinesAreExactCentsOfTheNewTotal) {
    struct Case {
        const char* total;
        const char* warnLimit;
        const char* amount;
        const char* warn;
    };
    const Case cases[] = {
        {"10000", "0.9", "5000", "13,500.00元"},
        {"", "0.7", "22000", "15,400.00元"},  // not 15,399.99
        {"1234.56", "0.73", "", "901.22元"},  // cut, never rounded up
        {"abc", "0.7", "3000", "2,100.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " + " + c.amount);
        open(smartTerms("50000", "2000", c.warnLimit), c.total);
        typeAmount(c.amount);
        EXPECT_EQ(form->warnLabel()->text(), c.warn);
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
}

TEST_F(SmartFormTest, TheAmountTakesSevenDigitsAndNothingElse) {
    open();
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {{"12345678", "1234567"}, {"3000abc", "3000"}, {"2,000.5", "2000"}, {"-3000", "3000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeAmount(c.typed);
        EXPECT_EQ(form->amountField()->text(), c.kept);
    }
}

// The first failing check speaks; a too small amount is answered with the
// service's own minimum; the bounds themselves pass.
TEST_F(SmartFormTest, ChecksRunInOrderWithTheirNotices) {
    struct Case {
        kit::Json max, min;
        const char* amount;
        const char* notice;  // "": passes on to the fees
    };
    const Case cases[] = {
        {"50000", "2000", "", "请输入增配金额"},
        {"1999.99", "2000", "1000", "当前可增配金额不足2000，无法使用智能增配"},
        {"", "2000", "3000", "当前可增配金额不足2000，无法使用智能增配"},
        {"50000", "2000", "50001", "增配金额超过当前最大额度，请重新输入"},
        {"50000", "3000", "2999", "增配金额不能低于3,000.00元，请重新输入"},
        {"50000", "2000", "1999", "增配金额不能低于2,000.00元，请重新输入"},
        {"2000", "2000", "2000", ""},
        {"50000", "3000", "50000", ""},
        {50000, 2000, "3000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max.dump() + " " + c.min.dump() + " " + c.amount);
        open(smartTerms(c.max, c.min));
        typeAmount(c.amount);
        next();
        if (*c.notice) {
            EXPECT_EQ(noticeText(), c.notice);
            EXPECT_EQ(nav()->topViewController(), form);
        } else {
            EXPECT_TRUE(notices().empty());
            EXPECT_TRUE(top<MVInterestController>());
        }
        nav()->popToViewController(list, false);
        settle(3);
    }
}

// An amount with its cents is that many yuan, never its digits joined across
// the point: "30.00" is 30, below the minimum, not 3000; "5000.00" is 5000 in
// the lines and on the fee screen.
TEST_F(SmartFormTest, AnAmountWithZeroCentsIsThatManyYuan) {
    struct Case {
        bool paste;
        const char* input;
        const char* shown;  // while the field is being edited
        const char* warn;   // the warning line of 10,000 borrowed plus the amount
        const char* left;   // once the field is left: what the checks read and the fee screen gets
        const char* notice;  // "": on to the fees
    };
    const Case cases[] = {
        {false, "30.00", "30.00", "7,021.00元", "30", "增配金额不能低于2,000.00元，请重新输入"},
        {true, "30.00", "30", "7,021.00元", "30", "增配金额不能低于2,000.00元，请重新输入"},
        {false, "5000.00", "5000.00", "10,500.00元", "5000", ""},
        {true, "5000.00", "5000", "10,500.00元", "5000", ""},
        {false, "5000.5", "5000.", "10,500.00元", "5000", ""},
        {true, "5000.5", "2000", "8,400.00元", "2000", ""},  // refused: the field as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paste ? "pasted " : "typed ") + c.input);
        open(smartTerms("50000", "2000"), "10000");
        replaceText("#amountField", c.input, c.paste);
        settle(MVSuperLeverController::kRelabelDelay);
        EXPECT_EQ(form->amountField()->text(), c.shown);
        EXPECT_EQ(form->warnLabel()->text(), c.warn);
        world->driver().tap("月利率");  // puts the keyboard away
        settle(MVSuperLeverController::kRelabelDelay);
        EXPECT_EQ(form->amountField()->text(), c.left);
        EXPECT_EQ(form->warnLabel()->text(), c.warn);
        next();
        if (*c.notice) {
            EXPECT_EQ(noticeText(), c.notice);
            EXPECT_EQ(nav()->topViewController(), form);
        } else {
            auto fees = top<MVInterestController>();
            ASSERT_TRUE(fees);
            EXPECT_EQ(fees->amount(), c.left);
        }
        nav()->popToViewController(list, false);
        settle(3);
    }
}

// The amount goes on as the number checked: "005000" is asked for as 5000.
TEST_F(SmartFormTest, TheAmountIsHandedOnAsTheCheckedNumber) {
    const std::pair<const char*, const char*> cases[] = {{"5000", "5000"}, {"005000", "5000"}, {"0002000", "2000"}};
    for (const auto& [typed, sent] : cases) {
        SCOPED_TRACE(typed);
        open();
        typeAmount(typed);
        next();
        auto fees = top<MVInterestController>();
        ASSERT_TRUE(fees);
        EXPECT_EQ(fees->amount(), sent);
        nav()->popToViewController(list, false);
        settle(3);
    }
}

TEST_F(SmartFormTest, PassingHandsTheAmountAsTypedAndThePeriods) {
    open();
    typeAmount("4500");
    next();
    auto fees = top<MVInterestController>();
    ASSERT_TRUE(fees);
    EXPECT_EQ(fees->amount(), "4500");
    EXPECT_EQ(fees->months(), "1,3,6");
}

// The notice of a refused press lies over the amount for a while; a click
// there goes through it to the field, and the digits typed then land.
TEST_F(SmartFormTest, AClickOnTheNoticeOverTheAmountReachesTheField) {
    open();
    typeAmount("");
    next();
    ASSERT_EQ(noticeText(), "请输入增配金额");
    const kit::Point field = world->driver().centerOf(*form->amountField());
    ASSERT_TRUE(notices().front()->frame().contains(field));
    world->driver().tapAt(field);
    world->driver().type("3000");
    EXPECT_EQ(noticeText(), "请输入增配金额");
    EXPECT_EQ(form->amountField()->text(), "3000");
}

// As on the recharge and withdrawal forms, Enter while the amount is typed
// presses 下一步: the keypad does not keep the button from the key.
TEST_F(SmartFormTest, EnterWhileTypingTheAmountPressesNext) {
    open();
    world->driver().tap("#amountField");
    world->driver().key("select-all");
    world->driver().type("4500");
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    world->driver().key("return");
    settle();
    auto fees = top<MVInterestController>();
    ASSERT_TRUE(fees);
    EXPECT_EQ(fees->amount(), "4500");
}

// A minimum with cents starts the form at the next whole yuan, which passes.
TEST_F(SmartFormTest, TheStartingAmountIsTheMinimumUpToWholeYuan) {
    struct Case {
        kit::Json min;
        const char* preset;
    };
    const Case cases[] = {{"2000.5", "2001"}, {"3000", "3000"}, {2500, "2500"}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.min.dump());
        open(smartTerms("50000", c.min));
        EXPECT_EQ(form->amountField()->text(), c.preset);
        if (*c.preset) {
            next();
            EXPECT_TRUE(top<MVInterestController>());
        }
        nav()->popToViewController(list, false);
        settle(3);
    }
}

// Bad or missing terms never crash: the form reads them as empty and stops at the maximum.
TEST_F(SmartFormTest, BadTermsLeaveAnEmptyFormThatGoesNowhere) {
    struct Case {
        const char* what;
        kit::Json reply;
    };
    const Case cases[] = {
        {"no data", {{"success", true}}},
        {"null data", {{"success", true}, {"data", nullptr}}},
        {"array data", {{"success", true}, {"data", kit::Json::array({1, 2})}}},
        {"nulls", {{"success", true},
                   {"data", {{"warnLimit", nullptr}, {"monthRate", nullptr}, {"maxSmartLoanMoney", nullptr},
                             {"minSmartLoanMoney", nullptr}, {"months", nullptr}}}}},
        {"refused", {{"success", false}, {"message", "系统维护中"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.reply);
        EXPECT_EQ(form->rateLabel()->text(), "0.0%");
        EXPECT_EQ(form->warnLabel()->text(), "0.00元");
        EXPECT_EQ(form->maxNoteLabel()->text(), "");
        settle(3);
        typeAmount("3000");
        next();
        EXPECT_EQ(noticeText(), "当前可增配金额不足2000，无法使用智能增配");
        nav()->popToViewController(list, false);
        settle(3);
    }
}

TEST_F(SmartFormTest, HelpOpensTheGuidePage) {
    open();
    world->driver().tap("#help");
    settle();
    auto web = top<MVWebController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "智能增配-帮助");
    EXPECT_NE(web->url().find("mobile/guide_pay.html"), std::string::npos);
}

// The demo service: the terms, the quote and the loan that then shows in my financing.
TEST_F(SmartFormTest, OnTheDemoServiceTheLoanIsMade) {
    form = std::make_shared<MVSuperLeverController>();
    push(form);
    settle();
    EXPECT_EQ(form->amountField()->text(), "2000");
    world->driver().tap("#nextBtn");
    settle();
    auto fees = top<MVInterestController>();
    ASSERT_TRUE(fees);
    EXPECT_EQ(fees->interestCell()->detailTextLabel()->text(), "32.00  元");
    world->driver().tap("#nextBtn");
    settle();
    ASSERT_TRUE(top<MVFundraisingController>());
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 1u);
}

// 下一步 brings 确认配资费用 at the press, its 确认配资 where 下一步 was: the
// second click of a double click 0.5 to 0.65 s after the first lands on a
// button that has not rested a double click's interval since its screen slid
// in, and makes no loan; nor does that of the slowest double click a desktop
// allows (0.9 s, 0.99 s), on a button that came to rest after its first
// click. A click of the person's own then makes it.
TEST_F(SmartFormTest, ADoubleClickOnNextMakesNoLoan) {
    for (const double gap : {0.5, 0.6, 0.65, 0.9, 0.99}) {
        SCOPED_TRACE(gap);
        form = std::make_shared<MVSuperLeverController>();
        push(form);
        settle();
        const kit::Point at = world->driver().centerOf(*form->nextBtn());
        const std::size_t before = requestsTo("POST", "loans/smart_loan");
        world->driver().tap("#nextBtn");
        settle(gap);
        auto fees = top<MVInterestController>();
        ASSERT_TRUE(fees);
        ASSERT_EQ(world->driver().centerOf(*fees->nextBtn()), at);
        ASSERT_TRUE(fees->nextBtn()->isEnabled());  // the quote is in: only the rest holds the click
        clickNow(at);
        settle();
        EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), before);
        EXPECT_EQ(top<MVInterestController>(), fees);
        world->driver().tap("#nextBtn");
        settle();
        EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), before + 1);
        nav()->popToViewController(list, false);
        settle();
    }
}

// The demo service lends on the money the account owns: the form opened with
// its offer, the money then went elsewhere, and the amount the form still
// allows is refused on confirming, with the service's words and its offer of
// the moment; nothing is lent and the confirmation may be pressed again.
TEST_F(SmartFormTest, OnTheDemoServiceAnAmountAboveTheOfferOfTheMomentIsRefused) {
    form = std::make_shared<MVSuperLeverController>();
    push(form);
    settle();
    // 5,000.00 of its own: four times it, less three months' interest.
    EXPECT_EQ(form->maxNoteLabel()->text(), "当前可免充值增配额度为16,778.00元");
    auto account = world->demo->account(fintest::kToken);
    account.availableMoney = "1000.00";  // spent from another device
    world->demo->addAccount(account);

    typeAmount("16778");
    next();
    auto fees = top<MVInterestController>();
    ASSERT_TRUE(fees);
    world->driver().tap("#nextBtn");
    settle();
    EXPECT_EQ(noticeText(), "当前最多可增配3,355.00元，请重新输入");
    EXPECT_EQ(top<MVInterestController>(), fees);
    EXPECT_TRUE(fees->nextBtn()->isEnabled());
    EXPECT_TRUE(world->demo->account(fintest::kToken).loans.empty());
    EXPECT_EQ(world->demo->account(fintest::kToken).availableMoney, "1000.00");
}

// --- the fee confirmation -------------------------------------------------------------------

class SmartFeesTest : public fintest::FinancingTest {
protected:
    std::shared_ptr<MVInterestController> fees;

    void SetUp() override {
        FinancingTest::SetUp();
        world->server.route("GET", "loans/2/interest", StubReply::json(quote("75")));
    }
    void open(const std::string& months = "1,3,6", const std::string& amount = "5000") {
        fees = std::make_shared<MVInterestController>();
        fees->setMonths(months);
        fees->setAmount(amount);
        push(fees);
        settle();
    }
    std::string interest() const { return fees->interestCell()->detailTextLabel()->text(); }
    std::vector<LoggedRequest> quotes() const { return world->server.requestsTo("GET", "loans/2/interest"); }
    // Sorted: quotes in flight together reach the service in no fixed order.
    std::vector<std::string> deadlinesQuoted() const {
        std::vector<std::string> out;
        for (const auto& q : quotes()) out.push_back(q.queryValue("deadline"));
        std::sort(out.begin(), out.end());
        return out;
    }
    void choose(const std::string& period) {
        world->driver().tap("#capital_period");
        settle();
        world->driver().tap(period);
        settle();
    }
    void confirm() {
        world->driver().tap("#nextBtn");
        settle();
    }
};

TEST_F(SmartFeesTest, OpensOnTheFirstOfferedPeriodWithItsQuote) {
    struct Case {
        const char* months;
        const char* period;
        const char* deadline;
    };
    const Case cases[] = {{"1,3,6", "1个月(30天)", "1"}, {"3,6", "3个月(90天)", "3"}, {"", "1个月(30天)", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.months);
        open(c.months);
        world->driver().expect("确认配资费用");
        world->driver().expect("利息将在借款到账时从借款金额中扣除");
        EXPECT_EQ(fees->period(), c.period);
        EXPECT_EQ(fees->periodCell()->detailTextLabel()->text(), c.period);
        ASSERT_FALSE(quotes().empty());
        EXPECT_EQ(quotes().back().queryValue("deadline"), c.deadline);
        EXPECT_EQ(quotes().back().queryValue("borrowMoney"), "5000");
        EXPECT_EQ(quotes().back().queryValue("type"), "2");
        EXPECT_EQ(interest(), "75.00  元");
        EXPECT_TRUE(fees->nextBtn()->isEnabled());
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
}

TEST_F(SmartFeesTest, InterestReadsAsAnAmountOrStaysEmpty) {
    struct Case {
        kit::Json reply;
        const char* shown;
        bool quoted;
    };
    const Case cases[] = {
        {quote("1234.5"), "1,234.50  元", true},
        {quote(80.125), "80.12  元", true},
        {quote(nullptr), "", true},
        {{{"success", true}}, "", true},
        {{{"success", false}, {"message", "报价失败"}}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        world->server.route("GET", "loans/2/interest", StubReply::json(c.reply));
        open();
        EXPECT_EQ(interest(), c.shown);
        EXPECT_EQ(fees->loanInterestModel().has_value(), c.quoted);
        nav()->popViewControllerAnimated(false);
        settle(3);
    }
}

// The month's quote is slow; the six months' comes first and stays.
TEST_F(SmartFeesTest, ALateQuoteForAnotherPeriodIsDropped) {
    std::promise<void> monthQuoted;
    world->server.route("GET", "loans/2/interest", [held = monthQuoted.get_future().share()](const LoggedRequest& r) {
        return r.queryValue("deadline") == "1" ? StubReply::json(quote("25.00")).heldUntil(held)
                                               : StubReply::json(quote("450.00"));
    });
    fees = std::make_shared<MVInterestController>();
    fees->setMonths("1,3,6");
    fees->setAmount("5000");
    nav()->pushViewController(fees, false);
    world->driver().tap("#capital_period");
    world->driver().tap("6个月(180天)");
    ASSERT_TRUE(answerUntil([&] { return interest() == "450.00  元"; }));
    monthQuoted.set_value();
    settle();
    EXPECT_EQ(top<MVInterestController>(), fees);
    EXPECT_EQ(fees->selectedIndex(), 2);
    EXPECT_EQ(deadlinesQuoted(), (std::vector<std::string>{"1", "6"}));
    EXPECT_EQ(interest(), "450.00  元");
    confirm();
    const auto made = world->server.requestsTo("POST", "loans/smart_loan");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].param("deadline"), "6");
}

// Confirming needs the tick and the current period's quote; the tick keeps
// its state across the picker.
TEST_F(SmartFeesTest, ConfirmingWaitsForTheTickAndTheQuote) {
    open();
    world->driver().tap("#agreement");
    settle(0);
    EXPECT_FALSE(fees->isAgreed());
    EXPECT_FALSE(fees->ensureBtn()->isSelected());
    EXPECT_FALSE(fees->nextBtn()->isEnabled());
    EXPECT_EQ(fees->nextBtn()->backgroundColor(), Palette::accentDisabled());
    choose("3个月(90天)");
    EXPECT_FALSE(fees->isAgreed());
    EXPECT_FALSE(fees->nextBtn()->isEnabled());
    fees->nextBtnClicked();
    settle();
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 0u);
    world->driver().tap("#agreement");
    settle(0);
    EXPECT_TRUE(fees->nextBtn()->isEnabled());
    EXPECT_EQ(fees->nextBtn()->backgroundColor(), Palette::accent());

    // A refused quote leaves the new period unpriced: nothing is made.
    world->server.route("GET", "loans/2/interest", StubReply::json({{"success", false}, {"message", "报价失败"}}));
    choose("6个月(180天)");
    EXPECT_EQ(interest(), "");
    EXPECT_FALSE(fees->nextBtn()->isEnabled());
    fees->nextBtnClicked();
    settle();
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 0u);
}

TEST_F(SmartFeesTest, TheAgreementPageNamesThisLoan) {
    open();
    choose("3个月(90天)");
    world->driver().tap("#protocol");
    settle();
    auto web = top<MVWebController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "委托操盘协议");
    EXPECT_NE(web->url().find("loans/2/protocol_type?borrowMoney=5000&deadline=3"), std::string::npos);
}

TEST_F(SmartFeesTest, AMadeLoanReloadsTheListAndOpensTheResult) {
    world->server.route("POST", "loans/smart_loan",
                        StubReply::json({{"success", true}, {"data", {{"loan", {{"id", 4711}}}}}}));
    int reloads = 0;  // posted by this screen (the result posts its own)
    kit::Observation seen(this, FinancingRoad::kReloadList, nullptr,
                          [&](const kit::Notification& n) { reloads += n.object == fees.get(); });
    open();
    choose("3个月(90天)");
    confirm();
    auto made = world->server.requestsTo("POST", "loans/smart_loan");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].param("borrowMoney"), "5000");
    EXPECT_EQ(made[0].param("deadline"), "3");
    EXPECT_EQ(reloads, 1);
    auto result = top<MVFundraisingController>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->loanResultModel().id, "4711");
    EXPECT_EQ(result->loanResultModel().loanMoney, "5000");
    EXPECT_FALSE(result->loanResultModel().fromRenewLoan);
}

// Refused, failed or strange replies make nothing and leave the screen usable.
TEST_F(SmartFeesTest, ARefusedOrFailedCreationLeavesTheScreen) {
    for (const auto& f : apptest::failedReplies()) {
        SCOPED_TRACE(f.what);
        world->server.route("POST", "loans/smart_loan", f.reply);
        open();
        confirm();
        EXPECT_EQ(top<MVInterestController>(), fees);
        // Without a reply the loan may have been made: my financing is read,
        // and it shows no new loan, then or a little later.
        if (!f.refused) settle(InFlight::kConfirmAfter);
        EXPECT_EQ(noticeText(), f.refused ? f.notice : InFlight::kNotFoundNotice);
        EXPECT_TRUE(fees->nextBtn()->isEnabled());
        nav()->popViewControllerAnimated(false);
        settle(3);
        world->forgetUnsettled();
    }
}

}  // namespace
