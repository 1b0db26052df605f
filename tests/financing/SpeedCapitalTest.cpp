#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FinancingFixture.h"
#include "app/FieldPaste.h"
#include "app/MVWebController.h"
#include "financing/MVPayPrincipalController.h"
#include "financing/MVSpeedCapitalController.h"
#include "kit/ui/Window.h"

namespace {

using standin::StubReply;

class SpeedCapitalTest : public fintest::FinancingTest {
protected:
    std::shared_ptr<MVSpeedCapitalController> form;

    void open(const kit::Json& terms = fintest::termsReply(), const std::string& totalBorrowMoney = "") {
        world->server.route("GET", "loans/recharge_loan", StubReply::json(terms));
        form = std::make_shared<MVSpeedCapitalController>();
        form->setTotalBorrowMoney(totalBorrowMoney);
        push(form);
        settle();
    }
    // Replaces the margin as a person would: tap, clear, type.
    void typeMargin(const std::string& text) {
        world->driver().tap("#amountField");
        for (std::size_t n = form->amountField()->text().size(); n > 0; --n) world->driver().backspace();
        world->driver().type(text);
        // A tap on the form puts the keyboard away.
        world->driver().tap("配资借款金额");
        settle(0.5);
    }
    void chooseLever(int multiple) {
        world->driver().tap("#lever" + std::to_string(multiple));
        settle(0);
    }
    std::vector<std::string> buttonTitles() const {
        std::vector<std::string> titles;
        for (const auto& b : form->leverButtons()) titles.push_back(b->topTitle() + " " + b->bottomTitle());
        return titles;
    }
    // Taps "下一步" and waits for the checks.
    void next() {
        world->driver().tap("#nextBtn");
        settle(MVSpeedCapitalController::kCheckDelay);
    }
};

TEST_F(SpeedCapitalTest, OpensWithTheTermsTiersAndLinesForTwoThousand) {
    open();
    world->driver().expectScreen("MVSpeedCapitalController");
    for (const char* text : {"随充随配", "帮助", "配资保证金", "配资杠杆", "配资借款金额", "亏损警戒线", "亏损平仓线", "首月免息",
                             "下一步"})
        world->driver().expect(text);
    EXPECT_EQ(form->amountField()->text(), "2000");
    // Totals 4000, 6000, 8000, 10000: 1:1 in the tier of 5000, the rest in that of 20000.
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"1配1 月息1.1%", "1配2 月息2.2%", "1配3 月息2.3%",
                                                        "1配4 月息2.4%"}));
    EXPECT_EQ(form->selectedLever(), 3);
    EXPECT_TRUE(form->leverButtons()[3]->isSelected());
    EXPECT_TRUE(form->leverButtons()[1]->showMark());
    EXPECT_FALSE(form->leverButtons()[0]->showMark());
    EXPECT_EQ(form->amountLabel()->text(), "8,000.00元");
    EXPECT_EQ(form->warnLabel()->text(), "5,600.00元");
    EXPECT_EQ(form->closeLabel()->text(), "4,800.00元");
}

// Everything borrowed counts toward the lines: the current loans plus this one.
TEST_F(SpeedCapitalTest, LinesAndTheSumBorrowedAreExactCents) {
    struct Case {
        const char* total;  // already borrowed
        const char* warnLimit;
        const char* margin;
        int multiple;
        const char* borrowed;
        const char* warn;
        const char* close;
    };
    const Case cases[] = {
        {"10000", "0.9", "2000", 4, "8,000.00元", "16,200.00元", "10,800.00元"},
        {"", "0.7", "5500", 4, "22,000.00元", "15,400.00元", "13,200.00元"},  // not 15,399.99
        {"", "0.7", "2000", 1, "2,000.00元", "1,400.00元", "1,200.00元"},
        {"1234.56", "0.73", "", 2, "0.00元", "901.22元", "740.73元"},  // cut, never rounded up
        {"3000", "0.7", "0", 3, "0.00元", "2,100.00元", "1,800.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " " + c.margin);
        open(fintest::termsReply(c.warnLimit, "0.6"), c.total);
        typeMargin(c.margin);
        chooseLever(c.multiple);
        EXPECT_EQ(form->amountLabel()->text(), c.borrowed);
        EXPECT_EQ(form->warnLabel()->text(), c.warn);
        EXPECT_EQ(form->closeLabel()->text(), c.close);
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
}

TEST_F(SpeedCapitalTest, TheTierFollowsTheMarginAndTheChoiceSurvives) {
    open();
    chooseLever(2);
    struct Case {
        const char* margin;
        std::vector<std::string> rates;
    };
    const Case cases[] = {
        {"2500", {"月息2.1%", "月息2.2%", "月息2.3%", "月息2.4%"}},  // 5000 equals the bound: the next tier
        {"30000", {"月息3.1%", "月息3.2%", "月息3.3%", "月息3.4%"}},
        {"9999999", {"月息3.1%", "月息3.2%", "月息3.3%", "月息3.4%"}},  // above every bound: the highest tier
        {"", {"月息1.1%", "月息1.2%", "月息1.3%", "月息1.4%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        typeMargin(c.margin);
        ASSERT_EQ(form->leverButtons().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(form->leverButtons()[i]->bottomTitle(), c.rates[i]);
        EXPECT_EQ(form->selectedLever(), 1);
        EXPECT_TRUE(form->leverButtons()[1]->isSelected());
        EXPECT_FALSE(form->leverButtons()[3]->isSelected());
    }
}

TEST_F(SpeedCapitalTest, TheMarginTakesSevenDigitsAndNothingElse) {
    open();
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"12345678", "1234567"},
        {"2000abc", "2000"},
        {"2,000.5", "2000"},  // the fraction's digit refused, the point gone once the field is left
        {"-3000", "3000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeMargin(c.typed);
        EXPECT_EQ(form->amountField()->text(), c.kept);
    }
}

// A margin typed or pasted with its cents is that many yuan, never its digits
// joined across the point: "5000.00" at 1配4 borrows 20,000.00, not
// 2,000,000.00. Typed, the point and zeros stand until the field is left; a
// paste is made whole at once; a fraction is refused. What the form then
// hands on and asks the fee for is the number shown.
TEST_F(SpeedCapitalTest, AMarginWithZeroCentsIsThatManyYuan) {
    struct Case {
        bool paste;
        const char* input;
        const char* shown;     // while the field is being edited
        const char* borrowed;  // at 1配4
        const char* left;      // once the field is left
    };
    const Case cases[] = {
        {false, "5000.00", "5000.00", "20,000.00元", "5000"},
        {true, "5000.00", "5000", "20,000.00元", "5000"},
        {false, "5000.", "5000.", "20,000.00元", "5000"},
        {true, " 5000.00\n", "5000", "20,000.00元", "5000"},
        {false, "2500.5", "2500.", "10,000.00元", "2500"},
        {true, "2500.5", "2000", "8,000.00元", "2000"},  // refused: the field as it was
        {true, "1.2.3", "2000", "8,000.00元", "2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paste ? "pasted " : "typed ") + c.input);
        world->server.clearLog();
        open();
        replaceText("#amountField", c.input, c.paste);
        settle(MVSpeedCapitalController::kRefilterDelay);
        EXPECT_EQ(form->amountField()->text(), c.shown);
        EXPECT_EQ(form->amountLabel()->text(), c.borrowed);
        world->driver().tap("配资借款金额");  // puts the keyboard away
        settle(MVSpeedCapitalController::kRefilterDelay);
        EXPECT_EQ(form->amountField()->text(), c.left);
        EXPECT_EQ(form->amountLabel()->text(), c.borrowed);
        next();
        auto pay = top<MVPayPrincipalController>();
        ASSERT_TRUE(pay);
        EXPECT_EQ(pay->amount(), c.left);
        settle();
        const auto quotes = world->server.requestsTo("GET", "loans/1/interest");
        ASSERT_FALSE(quotes.empty());
        EXPECT_EQ(quotes.back().queryValue("principal"), c.left);
        nav()->popToViewController(list, false);
        settle();
    }
}

// The margin's seven digits are those of the number: a 1 put before a
// margin typed with its cents makes 15000 (the cents are no digits of it),
// an eighth digit is refused, never cut to another number; pasted, the same
// clipboard gives the number the order form's fields give.
TEST_F(SpeedCapitalTest, TheMarginsDigitsAreThoseOfTheNumber) {
    struct Case {
        const char* typed;
        const char* before;  // typed at the start of the field
        bool paste;          // `before` pasted rather than typed
        const char* shown;
        const char* borrowed;  // at 1配4
        const char* left;
    };
    const Case cases[] = {
        {"5000.00", "1", false, "15000.00", "60,000.00元", "15000"},
        {"1234567", "8", false, "1234567", "4,938,268.00元", "1234567"},
        {"5000.00", "1", true, "15000", "60,000.00元", "15000"},  // a paste is a finished figure
        {"", "5,000", true, "5000", "20,000.00元", "5000"},
        {"", "3000元", true, "3000", "12,000.00元", "3000"},
        {"2000", "12,345,678", true, "2000", "8,000.00元", "2000"},  // refused, told
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " <- " + c.before);
        open();
        replaceText("#amountField", c.typed, false);
        if (!*c.typed) world->driver().backspace();
        world->driver().key("home");
        if (c.paste) {
            kit::Pasteboard::general().setString(std::string(c.before));
            world->driver().key("paste");
        } else {
            world->driver().type(c.before);
        }
        settle(MVSpeedCapitalController::kRefilterDelay);
        EXPECT_EQ(form->amountField()->text(), c.shown);
        EXPECT_EQ(form->amountLabel()->text(), c.borrowed);
        if (c.paste && std::string(c.shown) == c.typed) {
            EXPECT_EQ(noticeText(), FieldPaste::kInputTooLongNotice);
        }
        world->driver().tap("配资借款金额");
        settle(MVSpeedCapitalController::kRefilterDelay);
        EXPECT_EQ(form->amountField()->text(), c.left);
        nav()->popToViewController(list, false);
        settle(4);
    }
}

// Each check stops at its notice; the form is pushed only when all pass.
TEST_F(SpeedCapitalTest, ChecksRunInOrderWithTheirNotices) {
    struct Case {
        const char* margin;
        int multiple;
        const char* notice;
    };
    kit::Json terms = fintest::termsReply();
    terms["data"]["minRechargeLoanMargin"] = "3000";
    const Case cases[] = {
        {"", 4, "请输入配资保证金"},
        {"1999", 4, "配资保证金最低2000元"},
        {"2500", 1, "随充随配金额必须为1000的整数倍"},
        {"2250", 4, "配资保证金不能低于3000"},
        {"1001000", 1, "配资保证金不能超过1000000"},
        {"2000", 1, "配资保证金不能低于3000"},
    };
    open(terms);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        typeMargin(c.margin);
        chooseLever(c.multiple);
        next();
        EXPECT_EQ(noticeText(), c.notice);
        EXPECT_EQ(nav()->topViewController(), form);
        settle(3);
    }
}

TEST_F(SpeedCapitalTest, PassingMovesOnToTheFeesWithWhatWasTyped) {
    open();
    typeMargin("2500");
    chooseLever(2);
    next();
    auto pay = top<MVPayPrincipalController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->amount(), "2500");
    EXPECT_EQ(pay->lever(), "2");
    EXPECT_EQ(pay->months(), "1,3,12");
}

// 下一步 is checked a second after the press, and 确认配资费用 then slides in
// with its 去充值 where 下一步 was: a second press 1.4 s after the first, just
// after the slide, lands on a button that has not rested a double click's
// interval and asks for no recharge, so no loan waits for its money. A click
// of the person's own then goes on to the recharge.
TEST_F(SpeedCapitalTest, APressJustAfterTheFeesSlideInMakesNoLoan) {
    open();
    typeMargin("2500");
    chooseLever(2);
    const kit::Point at = world->driver().centerOf(*form->nextBtn());
    world->driver().tap("#nextBtn");
    settle(1.4);
    auto pay = top<MVPayPrincipalController>();
    ASSERT_TRUE(pay);
    ASSERT_EQ(world->driver().centerOf(*pay->nextBtn()), at);
    ASSERT_TRUE(pay->nextBtn()->isEnabled());  // the quote is in: only the rest holds the click
    clickNow(at);
    settle();
    EXPECT_EQ(requestsTo("GET", "trade/recharge"), 0u);
    EXPECT_EQ(requestsTo("POST", "loans/recharge_loan"), 0u);
    EXPECT_EQ(top<MVPayPrincipalController>(), pay);
    world->driver().tap("#nextBtn");
    settle();
    EXPECT_EQ(requestsTo("GET", "trade/recharge"), 1u);
}

// The margin goes on as the number checked, never as keystrokes: leading
// zeros do not reach the fee quote (nor, later, the loan).
TEST_F(SpeedCapitalTest, TheMarginIsHandedOnAsTheCheckedNumber) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {{"2500", "2500"}, {"002500", "2500"}, {"0003000", "3000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        world->server.clearLog();
        open();
        typeMargin(c.typed);
        chooseLever(2);
        next();
        auto pay = top<MVPayPrincipalController>();
        ASSERT_TRUE(pay);
        EXPECT_EQ(pay->amount(), c.sent);
        settle();
        const auto quotes = world->server.requestsTo("GET", "loans/1/interest");
        ASSERT_FALSE(quotes.empty());
        EXPECT_EQ(quotes.back().queryValue("principal"), c.sent);
        nav()->popToViewController(list, false);
        settle();
    }
}

// Taps within a second are checked once, a second after the last.
TEST_F(SpeedCapitalTest, ASeriesOfTapsIsCheckedOnce) {
    open();
    typeMargin("1999");
    world->driver().tap("#nextBtn");
    settle(0.6);
    world->driver().tap("#nextBtn");
    settle(0.6);
    EXPECT_TRUE(notices().empty());
    settle(0.5);
    EXPECT_EQ(notices().size(), 1u);
}

TEST_F(SpeedCapitalTest, WithoutTermsThereAreNoButtonsAndNoWayOn) {
    struct Case {
        const char* what;
        kit::Json reply;
        const char* notice;
    };
    const Case cases[] = {
        {"refused", {{"success", false}, {"message", "系统维护中"}}, "系统维护中"},
        {"margin short", {{"success", false}, {"code", 30012}, {"message", "x"}}, "您的账户需要补充保证金才能配资"},
        {"no tiers", {{"success", true}, {"data", {{"months", "1"}, {"maxRechargeLoanBorrowMoney", "100000"}}}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.reply);
        EXPECT_EQ(noticeText(), c.notice);
        EXPECT_TRUE(form->leverButtons().empty());
        settle(3);
        next();
        EXPECT_FALSE(noticeText().empty());
        EXPECT_EQ(nav()->topViewController(), form);
        nav()->popViewControllerAnimated(false);
        settle(3);
    }
}

// A tier lacking a multiple leaves no rates of another margin standing.
TEST_F(SpeedCapitalTest, IncompleteOffersTakeTheButtonsAway) {
    kit::Json terms = fintest::termsReply();
    terms["data"]["levers"]["20000"].erase("3");
    open(terms);
    EXPECT_TRUE(form->leverButtons().empty());
    typeMargin("1000");  // 1:3 now totals 4000, in the complete tier of 5000
    EXPECT_EQ(form->leverButtons().size(), 4u);
    typeMargin("2000");
    next();
    EXPECT_EQ(noticeText(), "该保证金暂无可用的配资杠杆");
}

TEST_F(SpeedCapitalTest, TheCoverShowsOnTheFirstVisitOnly) {
    defaults().set(MVSpeedCapitalController::kFirstSeeKey, nullptr);
    open();
    EXPECT_TRUE(defaults().get(MVSpeedCapitalController::kFirstSeeKey).get<bool>());
    world->driver().tap("#speedCapitalCover");
    settle(0);
    EXPECT_FALSE(world->driver().findId("speedCapitalCover"));
    nav()->popViewControllerAnimated(false);
    open();
    EXPECT_FALSE(world->driver().findId("speedCapitalCover"));
}

TEST_F(SpeedCapitalTest, HelpOpensTheGuidePage) {
    open();
    world->driver().tap("帮助");
    settle();
    auto web = top<MVWebController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "随充随配-帮助");
    EXPECT_NE(web->url().find("mobile/guide_recharge.html"), std::string::npos);
}

}  // namespace
