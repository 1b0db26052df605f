/*
 * Exercises the loan detail screen against a stubbed loans/L7 service. The fixture's open() routes
 * a reply, gives the screen a model built from the opener's record, pushes it and settles twice.
 * Tests then read table cells, the bottom bar variant reported as Bar, and the screens and alerts
 * that taps lead to. Records come from fintest::loanRecord, which takes a status, days and an id,
 * and ok() wraps data in a successful reply. closeScreens() returns to the fixture's list between
 * looped cases, and the fixture's reloads counter records how often that list reloaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoanFixture.h"
#include "app/MVWebController.h"
#include "app/Palette.h"
#include "financing/MVCapitalDetailController.h"
#include "financing/MVRenewalEnsureController.h"
#include "financing/MVRepaymentDetailController.h"
#include "financing/MVStockCapitalController.h"
#include "wallet/RechargeEnd.h"

namespace {

using Bar = MVCapitalDetailController::Bar;
using fintest::loanRecord;
using fintest::ok;
using standin::StubReply;

class CapitalDetailTest : public fintest::LoanTest {
protected:
    // Each open() replaces this with a new screen.
    std::shared_ptr<MVCapitalDetailController> detail;

    // The service answers `reply` for L7; the opener hands over `opened`.
    void open(const kit::Json& reply, const kit::Json& opened = loanRecord()) {
        world->server.route("GET", "loans/L7", StubReply::json(reply));
        detail = std::make_shared<MVCapitalDetailController>();
        detail->setLoansModel(MVLoansModel::fromDict(opened));
        push(detail);
        settle();  // the pull starts by itself and is answered
        settle();  // and the header has closed
    }
    // Calls the data source directly; note the IndexPath order is row first, then section.
    std::string detailText(int section, int row) const {
        return detail->cellForRowAtIndexPath(*detail->tableView(), {row, section})->detailTextLabel()->text();
    }
    kit::Color detailColor(int section, int row) const {
        return detail->cellForRowAtIndexPath(*detail->tableView(), {row, section})->detailTextLabel()->textColor();
    }
    bool hasWarningFooter() const { return detail->viewForFooterInSection(*detail->tableView(), 1) != nullptr; }
    // A presented screen is dismissed before popping, and the stack is taken back to the list
    // rather than popped once, so screens pushed over the detail go too.
    void closeScreens() {
        if (detail->presentedViewController()) detail->dismissViewControllerAnimated(false);
        nav()->popToViewController(list, false);
        settle(0);
    }
};

// Status arrives as text, and a numeric 2 reads like "2". Statuses "0" and "8" read red, and other
// named statuses read blue. "11" and "-1" name no text but still show the dates, while "abc", null
// and "" show neither dates nor text. Only "8" drops the section 1 footer. All other rows come
// unchanged from loanRecord.
TEST_F(CapitalDetailTest, TheRowsShowTheLoanAsItsStatusAllows) {
    struct Case {
        kit::Json status;
        const char* text;  // "" none
        bool red;
        bool dates;
        bool footer;
    };
    const Case cases[] = {
        {"0", "待充值", true, false, true},   {"1", "筹款中", false, false, true},
        {"2", "交易中", false, true, true},   {"3", "交易中", false, true, true},
        {"4", "已还款", false, true, true},   {"5", "已申请续借", false, true, true},
        {"6", "交易中", false, true, true},   {"7", "交易中", false, true, true},
        {"8", "已逾期", true, true, false},   {"9", "已还款", false, true, true},
        {"10", "交易中", false, true, true},  {2, "交易中", false, true, true},
        {"11", "", false, true, true},        {"-1", "", false, true, true},
        {"abc", "", false, false, true},      {nullptr, "", false, false, true},
        {"", "", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        open(ok(loanRecord(c.status)));
        EXPECT_EQ(detailText(0, 0), "L7");
        EXPECT_EQ(detailText(0, 1), "随充随配");
        EXPECT_EQ(detailText(0, 2), "10,000.00");
        EXPECT_EQ(detailText(0, 3), c.dates ? "2017-07-14" : "");
        EXPECT_EQ(detailText(0, 4), c.dates ? "2017-08-13" : "");
        EXPECT_EQ(detailText(0, 5), c.text);
        // *c.text is zero only for the empty expectation, which must use the light text colour.
        if (*c.text) {
            EXPECT_EQ(detailColor(0, 5), c.red ? Palette::accent() : Palette::actionBlue());
        } else {
            EXPECT_EQ(detailColor(0, 5), Palette::lightText());
        }
        EXPECT_EQ(detailText(0, 6), "查看");
        EXPECT_EQ(detailText(1, 0), "2,000.00");
        EXPECT_EQ(detailText(1, 1), "150.00");
        EXPECT_EQ(detailText(1, 2), "1.5%");
        EXPECT_EQ(hasWarningFooter(), c.footer);
        closeScreens();
    }
}

// The rate shows as a percent with one decimal: "0.0155" becomes "1.6%" and 0.02 becomes "2.0%". A
// rate that is not a number reads "0.0%", and an empty or null rate reads blank. Type 4 and a null
// type name nothing.
TEST_F(CapitalDetailTest, TypeAndRateReadAsTheyShould) {
    struct Case {
        kit::Json type;
        kit::Json rate;
        const char* typeText;
        const char* rateText;
    };
    const Case cases[] = {
        {"2", "0.0155", "智能增配", "1.6%"}, {3, 0.02, "续借", "2.0%"},
        {"4", "", "", ""},                   {nullptr, nullptr, "", ""},
        {"1", "abc", "随充随配", "0.0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.dump());
        kit::Json record = loanRecord();
        record["type"] = c.type;
        record["combinedRate"] = c.rate;
        open(ok(record));
        EXPECT_EQ(detailText(0, 1), c.typeText);
        EXPECT_EQ(detailText(1, 2), c.rateText);
        closeScreens();
    }
}

// "0" gives the recharge bar, "8" the overdue bar, and null, "abc" and "" no bar; every other
// status gives the running bar. Among these cases, renew is enabled only for statuses 2, 3, 10 and
// 12 with at least 3 days; "2.9", "abc" and "" leave it off. Repay is on for 2, 3, 6, 7, 10 and 12
// and off for 1, 4, 5 and 9.
TEST_F(CapitalDetailTest, TheBarOffersWhatTheStatusAllows) {
    struct Case {
        kit::Json status;
        kit::Json days;
        Bar bar;
        bool renew;
        bool repay;
    };
    const Case cases[] = {
        {"0", "", Bar::recharge, false, false},  {"8", "0", Bar::overdue, false, false},
        {"1", "20", Bar::running, false, false}, {"2", "2", Bar::running, false, true},
        {"2", "3", Bar::running, true, true},    {"2", "", Bar::running, false, true},
        {"3", 30, Bar::running, true, true},     {"4", "20", Bar::running, false, false},
        {"5", "20", Bar::running, false, false}, {"9", "20", Bar::running, false, false},
        {"10", "3", Bar::running, true, true},   {"7", "2.9", Bar::running, false, true},
        {"6", "abc", Bar::running, false, true}, {"12", "5", Bar::running, true, true},
        {nullptr, "5", Bar::none, false, false}, {"abc", "5", Bar::none, false, false},
        {"", "5", Bar::none, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump() + " " + c.days.dump());
        open(ok(loanRecord(c.status, c.days)));
        EXPECT_EQ(detail->bar(), c.bar);
        // bottomView exists exactly when some bar is built.
        EXPECT_EQ(detail->bottomView() != nullptr, c.bar != Bar::none);
        if (c.bar == Bar::recharge) {
            EXPECT_TRUE(detail->cancelBtn() && detail->rechargeBtn());
            world->driver().expect("取消订单");
        }
        if (c.bar == Bar::overdue) {
            EXPECT_TRUE(detail->paybackBar());
            world->driver().expect("12,345.60元");
        }
        if (c.bar == Bar::running) {
            ASSERT_TRUE(detail->addBtn() && detail->minusBtn());
            EXPECT_EQ(detail->addBtn()->isEnabled(), c.renew);
            EXPECT_EQ(detail->minusBtn()->isEnabled(), c.repay);
            EXPECT_EQ(detail->addBtn()->backgroundColor(), c.renew ? Palette::accent() : Palette::accentDisabled());
            EXPECT_EQ(detail->minusBtn()->backgroundColor(), c.repay ? Palette::accent() : Palette::accentDisabled());
            // A pale button takes no tap.
            tapId("addBtn");
            EXPECT_EQ(top<MVRenewalEnsureController>() != nullptr, c.renew);
        }
        closeScreens();
    }
}

// 续借 brings 确认续借 at the press, its button over where 续借 was: the second
// click of a double click 0.6 to 0.65 s after the first lands on a button that
// has not rested a double click's interval since its screen slid in, and
// renews nothing; nor does that of the slowest double click a desktop allows
// (0.9 s), on a button that came to rest after its first click. A click of
// the person's own then renews.
TEST_F(CapitalDetailTest, ADoubleClickOnRenewRenewsNothing) {
    world->server.route("GET", "loans/L7/renew_loan",
                        StubReply::json(ok({{"availableMoney", "5000"}, {"interest", "465.00"}, {"months", "3"}})));
    world->server.route("POST", "loans/L7/renew_loan", StubReply::json(ok({{"tips", {"第一条"}}})));
    for (const double gap : {0.6, 0.65, 0.9}) {
        SCOPED_TRACE(gap);
        // Clearing the log makes the POST counts below belong to this gap alone.
        world->server.clearLog();
        open(ok(loanRecord("3", "20")));
        // The point is taken before the tap because the renewal's confirm button is expected to
        // appear at this very spot.
        const kit::Point at = world->driver().centerOf(*detail->addBtn());
        world->driver().tap("#addBtn");
        settle(gap);
        auto renewal = top<MVRenewalEnsureController>();
        ASSERT_TRUE(renewal);
        const auto& confirm = *renewal->nextBtn();
        // If layout ever moved the confirm button away from the point, the second click would miss
        // it and the test would prove nothing, so this is asserted first.
        ASSERT_TRUE(confirm.convertRectTo(confirm.bounds(), nullptr).contains(at));
        ASSERT_TRUE(confirm.isEnabled());  // the terms are in: only the rest holds the click
        // The second click lands at once, with no settling, as the tail of a double click.
        clickNow(at);
        settle();
        EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 0u);
        EXPECT_EQ(top<MVRenewalEnsureController>(), renewal);
        // A deliberate tap afterwards must send exactly one renewal POST.
        tapId("nextBtn");
        EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 1u);
        closeScreens();
    }
}

// A second reply with status "1" turns the recharge bar into the running bar. The recharge text
// disappears, repay is disabled and the status row changes. Exactly one bottomView subview
// remains, so the old bar is not left behind.
TEST_F(CapitalDetailTest, EachReplyRebuildsTheBarForTheStatusItNames) {
    open(ok(loanRecord("0")));
    EXPECT_EQ(detail->bar(), Bar::recharge);
    // The recharge came through meanwhile: the loan is raising.
    world->server.route("GET", "loans/L7", StubReply::json(ok(loanRecord("1"))));
    detail->refreshLoansInfo();
    settle();
    EXPECT_EQ(detail->bar(), Bar::running);
    EXPECT_FALSE(world->driver().sees("去充值"));
    EXPECT_FALSE(detail->minusBtn()->isEnabled());
    EXPECT_EQ(detailText(0, 5), "筹款中");
    int bars = 0;
    for (const auto& v : detail->view()->subviews()) bars += v->accessibilityIdentifier() == "bottomView";
    EXPECT_EQ(bars, 1);
}

// Whatever comes back that is not the opened loan is never shown or acted on.
TEST_F(CapitalDetailTest, ARecordOfAnotherLoanOrNoRecordIsNeverTaken) {
    // The cases cover another loan's id, no id, data that is null, a list or text, and success
    // false even with a full record. In every case the screen keeps the opened L7 record, whose
    // status "2" reads "交易中", and builds no bar.
    struct Case {
        const char* what;
        kit::Json reply;
    };
    const Case cases[] = {
        {"another id", ok(loanRecord("0", "5", "L8"))},
        {"no id", ok(kit::Json{{"status", "0"}, {"margin", "900000"}})},
        {"null data", {{"success", true}, {"data", nullptr}}},
        {"list data", ok(kit::Json::array({loanRecord("0")}))},
        {"text data", ok("L7")},
        {"refused", {{"success", false}, {"message", "查询失败"}, {"data", loanRecord("0")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.reply, loanRecord("2", "12"));
        EXPECT_EQ(detail->bar(), Bar::none);
        EXPECT_FALSE(detail->bottomView());
        EXPECT_EQ(detail->loansModel().id, "L7");
        EXPECT_EQ(detailText(0, 5), "交易中");
        // After the safety interval the refresh header must have stopped, even though no reply was
        // accepted.
        settle(MVCapitalDetailController::kRefreshSafetySeconds);
        EXPECT_FALSE(detail->refreshHeader()->isRefreshing());
        closeScreens();
    }
}

TEST_F(CapitalDetailTest, OfflineTheStoredDetailOfAnotherLoanIsDropped) {
    // With the network marked off, the stored detail belongs to L8, so it is dropped. No bar is
    // built, the opened L7 shows, and no request is sent.
    defaults().set("LoansDteail", ok(loanRecord("0", "5", "L8")));
    defaults().set("networkStatus", false);
    open(ok(loanRecord("0")), loanRecord("2", "12"));
    EXPECT_EQ(detail->bar(), Bar::none);
    EXPECT_EQ(detailText(0, 0), "L7");
    EXPECT_EQ(requestsTo("GET", "loans/L7"), 0u);
    closeScreens();

    // With the network still off, a stored L7 record is taken: its status "0" gives the recharge
    // bar even though the route would answer "2".
    defaults().set("LoansDteail", ok(loanRecord("0", "5", "L7")));
    open(ok(loanRecord("2")), loanRecord("2", "12"));
    EXPECT_EQ(detail->bar(), Bar::recharge);
}

// Margin and interest owed, less what arrived for the loan already, rounded
// up to whole yuan, for this loan.
TEST_F(CapitalDetailTest, TheRechargeOfALoanWaitingForItsMoneyIsWhatItStillNeedsRoundedUp) {
    // The amount is margin + totalFee - arrivedMoney, rounded up. For example, 5000 + 340.5 -
    // 2670.25 = 2670.25 becomes "2671". An empty totalFee counts as zero, so "2000.01" becomes
    // "2001". An arrived value that is empty, not a number or "-50" leaves 2000, so a negative
    // arrival never adds to the sum. The form is tied to L7 and marked as carrying ensurance cash.
    struct Case {
        const char* margin;
        const char* totalFee;
        kit::Json arrived;
        const char* amount;
    };
    const Case cases[] = {
        {"2000", "35.5", nullptr, "2036"}, {"2000", "0", nullptr, "2000"},   {"2000.01", "", nullptr, "2001"},
        {"1999.99", "0.01", nullptr, "2000"},
        {"5000", "340", "2670.00", "2670"},  // half of 5340 arrived
        {"5000", "340.5", "2670.25", "2671"}, {"2000", "0", "", "2000"},      {"2000", "0", "abc", "2000"},
        {"2000", "0", "-50", "2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.margin) + "+" + c.totalFee + "-" + c.arrived.dump());
        kit::Json record = loanRecord("0");
        record["margin"] = c.margin;
        record["totalFee"] = c.totalFee;
        if (!c.arrived.is_null()) record["arrivedMoney"] = c.arrived;
        open(ok(record));
        tapId("gotoRecharge");
        EXPECT_EQ(detail->gotoRechargeMoney(), c.amount);
        auto form = recharge();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->amount(), c.amount);
        EXPECT_EQ(form->loanId(), "L7");
        EXPECT_TRUE(form->hasEnsuranceCash());
        EXPECT_FALSE(form->fromSpeedCapital());
        closeScreens();
    }
}

// However the recharge ended, back at the list; one that ended short says
// what arrived and that the loan still waits for its money.
TEST_F(CapitalDetailTest, TheEndOfItsOwnRechargeTakesTheDetailBackToTheList) {
    struct Case {
        const char* name;
        RechargeEnd::Outcome outcome;
        const char* arrived;
        const char* title;  // of the alert; "" none
    };
    const Case cases[] = {
        {"left to the service", RechargeEnd::Outcome::Unsettled, "", ""},
        {"in part", RechargeEnd::Outcome::Partly, "1018", "充值部分成功 1,018.00元"},
        {"in part, not said how much", RechargeEnd::Outcome::Partly, "", "充值部分成功"},
        {"refused", RechargeEnd::Outcome::Failed, "", "充值失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // reloads accumulates across open() calls, so it is reset for each case.
        reloads = 0;
        open(ok(loanRecord("0")));
        // A recharge this screen did not open.
        kit::NotificationCenter::defaultCenter().post(RechargeEnd::kNotification, nullptr, kit::Json::object());
        settle();
        EXPECT_EQ(top<MVCapitalDetailController>(), detail);

        tapId("gotoRecharge");
        ASSERT_TRUE(recharge());
        // Every outcome returns to the list with one reload. Only a partial recharge alerts:
        // "1018" is shown as "1,018.00元", and with no amount the title stands alone.
        RechargeEnd::close(*recharge(), "L7", c.outcome, c.arrived);
        settle();
        EXPECT_TRUE(backAtList());
        EXPECT_EQ(reloads, 1);
        auto told = ensureAlert();
        ASSERT_EQ(told != nullptr, *c.title != 0);
        if (told) {
            EXPECT_EQ(told->titleLabel()->text(), c.title);
            EXPECT_EQ(told->contentLabel()->text(), "配资仍待充值，可在配资详情中继续充值");
            tapId("alert.ensure");
            EXPECT_FALSE(ensureAlert());
        }
    }
}

// A loan recharge asked for by the renewal or the repayment over the detail:
// when the money came in the detail takes the user back to the reloaded list;
// otherwise the screen that asked stays, to try again, told what arrived of
// one that went through in part.
TEST_F(CapitalDetailTest, ARechargeForTheLoanFromAScreenOverTheDetailReturnsOnlyWhenItSucceeded) {
    // The renewal POST and the repayment PUT are both refused for lack of balance, each with a
    // recharge hint, so the toRecharge taps reach the recharge form.
    world->server.route("GET", "loans/L7/renew_loan", StubReply::json(ok({{"availableMoney", "5000"}, {"months", "3"}})));
    world->server.route("POST", "loans/L7/renew_loan",
                        StubReply::json({{"success", false}, {"code", 30004}, {"message", "可用余额不足"},
                                         {"data", {{"diffMoney", "80"}}}}));
    world->server.route("GET", "loans/L7/repayment", StubReply::json(ok({{"waitRepaymentMoney", "10050"}})));
    world->server.route("PUT", "loans/L7/repayment",
                        StubReply::json({{"success", false}, {"code", 30009}, {"message", "可用余额不足"},
                                         {"data", {{"tip", "余额不足~需充值~再还款"}, {"needRechargeMoney", "50"}}}}));
    struct Case {
        const char* status;
        const char* opens;
        const char* screen;
        std::vector<const char*> toRecharge;  // the taps from the screen to the recharge form
    };
    // Status "3" reaches recharge through renewal, and status "8" through the repayment detail,
    // which needs one more alert confirmation.
    const Case roads[] = {
        {"3", "addBtn", "MVRenewalEnsureController", {"nextBtn", "alert.right"}},
        {"8", "seePaybackAmount", "MVRepaymentDetailController", {"nextBtn", "alert.right", "alert.right"}},
    };
    const struct {
        const char* name;
        RechargeEnd::Outcome outcome;
        const char* told;  // the alert's title; "" none
    } ends[] = {
        {"succeeded", RechargeEnd::Outcome::Succeeded, ""},
        {"left to the service", RechargeEnd::Outcome::Unsettled, ""},
        {"refused", RechargeEnd::Outcome::Failed, ""},  // its own screen said so
        {"in part", RechargeEnd::Outcome::Partly, "充值部分成功 40.00元"},
    };
    for (const auto& road : roads) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(road.screen) + " " + end.name);
            reloads = 0;
            open(ok(loanRecord(road.status, "20")));
            tapId(road.opens);
            for (const char* tap : road.toRecharge) tapId(tap);
            auto form = recharge();
            ASSERT_TRUE(form);
            ASSERT_EQ(form->loanId(), "L7");
            // Only Succeeded goes back to the reloaded list; every other end leaves the asking
            // screen on top with no reload. Only the partial end alerts, showing "40.00" as
            // "40.00元".
            RechargeEnd::close(*form, "L7", end.outcome, "40.00");
            settle();
            EXPECT_FALSE(recharge());
            if (end.outcome == RechargeEnd::Outcome::Succeeded) {
                EXPECT_TRUE(backAtList());
                EXPECT_EQ(reloads, 1);
            } else {
                world->driver().expectScreen(road.screen);
                EXPECT_EQ(reloads, 0);
            }
            auto told = ensureAlert();
            ASSERT_EQ(told != nullptr, *end.told != 0);
            if (told) {
                EXPECT_EQ(told->titleLabel()->text(), end.told);
                EXPECT_EQ(told->contentLabel()->text(), "到账金额已计入可用余额");
                tapId("alert.ensure");
            }
            closeScreens();
        }
    }
}

// An empty success message still produces the done alert. Confirming it returns to the list, which
// reloads once.
TEST_F(CapitalDetailTest, ACancelledLoanSaysSoAndGoesBackToTheList) {
    world->server.route("PUT", "loans/L7", StubReply::json({{"success", true}, {"message", ""}}));
    open(ok(loanRecord("0")));
    tapId("cancelDeal");
    ASSERT_EQ(requestsTo("PUT", "loans/L7"), 1u);
    auto done = ensureAlert();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->titleLabel()->text(), "取消订单成功");
    tapId("alert.ensure");
    EXPECT_TRUE(backAtList());
    EXPECT_EQ(reloads, 1);
}

// The refusal's message becomes a notice; no alert opens and the detail stays on top.
TEST_F(CapitalDetailTest, ARefusedCancelLeavesTheScreenAsItWas) {
    world->server.route("PUT", "loans/L7", StubReply::json({{"success", false}, {"message", "这笔配资不能取消"}}));
    open(ok(loanRecord("0")));
    tapId("cancelDeal");
    EXPECT_EQ(noticeText(), "这笔配资不能取消");
    EXPECT_FALSE(ensureAlert());
    EXPECT_EQ(top<MVCapitalDetailController>(), detail);
}

// The confirm alert shows the record's repayment sum. The left button sends nothing and the right
// button sends one PUT. The done alert shows the loan amount unformatted as "10000元".
TEST_F(CapitalDetailTest, RepayingAsksForTheSumThenRepaysAndGoesBack) {
    world->server.route("PUT", "loans/L7/repayment", StubReply::json({{"success", true}, {"message", ""}}));
    open(ok(loanRecord("2")));
    tapId("minusBtn");
    auto ask = infoAlert();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->titleLabel()->text(), "本次还款金额为 12,345.60元");
    EXPECT_EQ(ask->ensureLabel()->text(), "确定提前还款？");
    tapId("alert.left");
    EXPECT_EQ(requestsTo("PUT", "loans/L7/repayment"), 0u);

    tapId("minusBtn");
    tapId("alert.right");
    ASSERT_EQ(requestsTo("PUT", "loans/L7/repayment"), 1u);
    auto done = ensureAlert();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->titleLabel()->text(), "成功还款");
    EXPECT_EQ(done->contentLabel()->text(), "10000元");
    tapId("alert.ensure");
    EXPECT_TRUE(backAtList());
    EXPECT_EQ(reloads, 1);
}

// The tip is split on "~": the first part is the title, and the second and third parts are joined
// by ",", so "A~B~C~D" gives "A" and "B,C", and "~~" gives "" and ",". The need is rounded up to
// whole yuan, as "100.001" becomes "101" and "0.5" becomes "1". A null or non-numeric need leaves
// the amount blank. A numeric tip 12 reads "12", and the code arrives as text "30009" here.
TEST_F(CapitalDetailTest, AShortfallNamesItselfAndOffersARechargeRoundedUp) {
    struct Case {
        kit::Json tip;
        kit::Json need;
        const char* title;
        const char* text;
        const char* amount;
    };
    const Case cases[] = {
        {"余额不足~还需充值~充值后再还款", "1234.5", "余额不足", "还需充值,充值后再还款", "1235"},
        {"A~B~C~D", 100, "A", "B,C", "100"},
        {"A~B", "100.001", "A", "B", "101"},
        {"只有标题", "0.5", "只有标题", "", "1"},
        {"~~", "7", "", ",", "7"},
        {nullptr, nullptr, "", "", ""},
        {12, "abc", "12", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip.dump());
        world->server.route("PUT", "loans/L7/repayment",
                            StubReply::json({{"success", false},
                                             {"code", "30009"},
                                             {"message", "可用余额不足"},
                                             {"data", {{"tip", c.tip}, {"needRechargeMoney", c.need}}}}));
        open(ok(loanRecord("3")));
        tapId("minusBtn");
        tapId("alert.right");
        auto shortfall = infoAlert();
        ASSERT_TRUE(shortfall);
        EXPECT_EQ(shortfall->titleLabel()->text(), c.title);
        EXPECT_EQ(shortfall->ensureLabel()->text(), c.text);
        EXPECT_EQ(shortfall->rightBtn()->title(), "充值");
        tapId("alert.right");
        auto form = recharge();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->amount(), c.amount);
        EXPECT_EQ(form->loanId(), "L7");
        closeScreens();
    }
}

// Codes other than 30009, including null and "abc", show only the message as a notice, even though
// the data carries a tip and a need.
TEST_F(CapitalDetailTest, OtherRefusalsOfARepaymentOpenNothing) {
    struct Case {
        kit::Json code;
        const char* notice;
    };
    const Case cases[] = {{30004, "不能还款"}, {nullptr, "不能还款"}, {"abc", "不能还款"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.dump());
        world->server.route("PUT", "loans/L7/repayment",
                            StubReply::json({{"success", false}, {"code", c.code}, {"message", c.notice},
                                             {"data", {{"tip", "A~B~C"}, {"needRechargeMoney", "5"}}}}));
        open(ok(loanRecord("2")));
        tapId("minusBtn");
        tapId("alert.right");
        EXPECT_FALSE(infoAlert());
        EXPECT_EQ(noticeText(), c.notice);
        EXPECT_EQ(top<MVCapitalDetailController>(), detail);
        closeScreens();
    }
}

TEST_F(CapitalDetailTest, TheBarAndTheRowsLeadToTheirScreens) {
    world->server.route("GET", "loans/L7/repayment", StubReply::json(ok({{"waitRepaymentMoney", "1"}})));
    world->server.route("GET", "loans/L7/renew_loan", StubReply::json(ok({{"months", "1"}})));
    struct Case {
        kit::Json status;
        const char* tap;
        const char* screen;
    };
    const Case cases[] = {
        {"8", "#seePaybackAmount", "MVRepaymentDetailController"},
        {"3", "#addBtn", "MVRenewalEnsureController"},
        {"3", "#capital_protocol", "MVWebController"},
    };
    // Each tap is checked on a new screen, so one case's pushed page cannot hide the next case's
    // target.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        open(ok(loanRecord(c.status, "20")));
        world->driver().tap(c.tap);
        settle();
        world->driver().expectScreen(c.screen);
        closeScreens();
    }
    // The protocol page's URL must include the opened loan's id.
    open(ok(loanRecord("3", "20")));
    world->driver().tap("#capital_protocol");
    settle();
    auto web = top<MVWebController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "委托操盘协议");
    EXPECT_NE(web->url().find("loans/L7/protocol_id"), std::string::npos);
}

TEST_F(CapitalDetailTest, ACardOfMyFinancingOpensTheDetailOfItsLoan) {
    // The second card is loan L8 with status "0". Tapping it must open L8's detail, fetch it once
    // and show the recharge bar.
    kit::Json loans = kit::Json::array({loanRecord("2", "12", "L7"), loanRecord("0", "", "L8")});
    world->server.route("GET", "loans", StubReply::json(ok({{"totalLoanCount", "2"}, {"loans", loans}})));
    world->server.route("GET", "loans/L8", StubReply::json(ok(loanRecord("0", "", "L8"))));
    auto financing = std::make_shared<MVStockCapitalController>();
    push(financing);
    settle();
    ASSERT_EQ(financing->loansArray().size(), 2u);
    financing->tableView()->tapRowAtIndexPath({1, 0});
    settle();
    settle();
    auto opened = top<MVCapitalDetailController>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->loansModel().id, "L8");
    EXPECT_EQ(opened->bar(), Bar::recharge);
    EXPECT_EQ(requestsTo("GET", "loans/L8"), 1u);
}

// The loan turned overdue after the bar was built: repaying shows what is owed.
TEST_F(CapitalDetailTest, RepayingAnOverdueLoanOpensItsRepaymentDetail) {
    world->server.route("GET", "loans/L7/repayment", StubReply::json(ok({{"waitRepaymentMoney", "1"}})));
    open(ok(loanRecord("2")));
    world->server.route("GET", "loans/L7", StubReply::json(ok(loanRecord("8"))));
    detail->minusBtnClick();  // as the old bar would
    settle(0);
    EXPECT_TRUE(infoAlert());
    tapId("alert.left");
    // The refresh picks up status "8", after which the same click opens the repayment detail for
    // L7 instead of the confirm alert.
    detail->refreshLoansInfo();
    settle();
    detail->minusBtnClick();
    settle();
    world->driver().expectScreen("MVRepaymentDetailController");
    EXPECT_EQ(top<MVRepaymentDetailController>()->loansModel().id, "L7");
}

}  // namespace
