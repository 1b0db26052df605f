// A loan request that got no reply: my financing, or the loan itself, tells
// whether it went. Found, it is the success it was and a retry sends
// nothing; not found, the notice says so and a retry sends again.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "LoanFixture.h"
#include "app/InFlight.h"
#include "financing/LoanTruth.h"
#include "financing/MVCapitalDetailController.h"
#include "financing/MVFundraisingController.h"
#include "financing/MVInterestController.h"
#include "financing/MVLoansTool.h"
#include "financing/MVPayPrincipalController.h"
#include "financing/MVRenewalEnsureController.h"
#include "financing/MVRepaymentDetailController.h"
#include "kit/ui/EscapeKey.h"

namespace {

using fintest::loanRecord;
using fintest::ok;
using standin::StubReply;

// A loan of my financing: `margin` put down for `borrowed`, in `status`, of
// its kind (1 on a deposit, 2 added financing).
kit::Json listed(const char* id, const char* margin, const char* borrowed, const char* status, const char* type = "1") {
    kit::Json loan = loanRecord(status, "12", id);
    loan["margin"] = margin;
    loan["borrowMoney"] = borrowed;
    loan["type"] = type;
    return loan;
}

kit::Json loansReply(kit::Json loans) {
    return ok({{"renewApplyAheadDays", "3"}, {"hasLoan", !loans.empty()}, {"loans", std::move(loans)}});
}

class UnknownOutcomeTest;

// A request of a financing screen, and what tells whether it went.
struct Road {
    const char* what;
    const char* method;
    const char* path;
    kit::Json success;      // what the service answers a retry
    const char* control;    // the button pressed
    const char* confirm;    // the button of the alert it raises, if any
    std::function<void(UnknownOutcomeTest&)> open;
    // Serves what tells whether the request went.
    std::function<void(UnknownOutcomeTest&, bool went)> truth;
    std::function<void(UnknownOutcomeTest&)> expectSuccess;
    // What the screen shows afresh when it did not go, if anything.
    std::function<void(UnknownOutcomeTest&)> expectNotDone = {};
};

std::shared_ptr<MVPayPrincipalController> payPrincipal() {
    auto screen = std::make_shared<MVPayPrincipalController>();
    screen->setMonths("1,3,12");
    screen->setAmount("2000");
    screen->setLever("3");
    return screen;
}

std::shared_ptr<MVInterestController> smartFees() {
    auto screen = std::make_shared<MVInterestController>();
    screen->setMonths("1,3,6");
    screen->setAmount("5000");
    return screen;
}

template <class T>
std::shared_ptr<T> forLoan(const kit::Json& record) {
    auto screen = std::make_shared<T>();
    screen->setLoansModel(MVLoansModel::fromDict(record));
    return screen;
}

const kit::Json kMade = {{"success", true}, {"data", {{"loan", {{"id", "N9"}}}}}};
const kit::Json kDone = {{"success", true}, {"message", ""}};

class UnknownOutcomeTest : public fintest::LoanTest {
protected:
    // What the service says of L7 when it is asked.
    void serveLoan(const kit::Json& record) {
        std::lock_guard lock(served_->mutex);
        served_->loan = record;
    }
    // My financing as it stood before the press, and as it stands once the request arrived.
    void serveLoans(const kit::Json& before, const kit::Json& now) {
        defaults().set("LoansPage", loansReply(before));
        std::lock_guard lock(served_->mutex);
        served_->loansBefore = loansReply(before);
        served_->loansNow = loansReply(now);
    }
    // The request pressed arrives, and is lost on the way back.
    void dropArriving(const char* method, const char* path) {
        {
            std::lock_guard lock(served_->mutex);
            served_->arrived = false;
        }
        world->server.route(method, path, [served = served_](const standin::LoggedRequest&) {
            std::lock_guard lock(served->mutex);
            served->arrived = true;
            return StubReply::dropped();
        });
    }
    void SetUp() override {
        LoanTest::SetUp();
        serveLoan(loanRecord("2"));
        world->server.route("GET", "loans/L7", [served = served_](const standin::LoggedRequest&) {
            std::lock_guard lock(served->mutex);
            return StubReply::json(ok(served->loan));
        });
        world->server.route("GET", "loans", [served = served_](const standin::LoggedRequest&) {
            std::lock_guard lock(served->mutex);
            return StubReply::json(served->arrived ? served->loansNow : served->loansBefore);
        });
        world->server.route("GET", "loans/1/interest", StubReply::json(ok({{"interest", "33.33"}, {"freeTotalFee", "0"}})));
        world->server.route("GET", "loans/2/interest", StubReply::json(ok({{"interest", "75"}, {"freeTotalFee", "0"}})));
        world->server.route("GET", "loans/L7/renew_loan",
                            StubReply::json(ok({{"availableMoney", "5000"}, {"interest", "150.00"}, {"months", "1,3"}})));
        world->server.route("GET", "loans/L7/repayment", StubReply::json(ok({{"waitRepaymentMoney", "12345.6"}})));
    }
    void closeScreens() {
        // An alert left up is answered as Escape does.
        while (!world->driver().findClass("MVEnsureAlertView").empty() && kit::escape::press()) settle(1);
        if (auto presented = nav()->presentedViewController()) nav()->dismissViewControllerAnimated(false);
        nav()->popToViewController(list, false);
        settle();
    }
    // A notice at the top takes the clicks beneath it until it has gone.
    static constexpr double kNoticeGone = 4;

    std::vector<Road> roads();

private:
    // Read on the server's threads.
    struct Served {
        std::mutex mutex;
        kit::Json loan;
        kit::Json loansBefore = loansReply(kit::Json::array());
        kit::Json loansNow = loansReply(kit::Json::array());
        bool arrived = false;
    };
    std::shared_ptr<Served> served_ = std::make_shared<Served>();
};

std::vector<Road> UnknownOutcomeTest::roads() {
    return {
        {"a recharge-as-you-go loan", "POST", "loans/recharge_loan", kMade, "nextBtn", nullptr,
         [](UnknownOutcomeTest& t) { t.push(payPrincipal()); },
         // A loan of that margin waiting for its money was there before: only a new one counts.
         [](UnknownOutcomeTest& t, bool went) {
             const kit::Json old = listed("K1", "2000", "6000", "0");
             t.serveLoans(kit::Json::array({old}), went ? kit::Json::array({old, listed("N1", "2000", "6000", "0")})
                                                     : kit::Json::array({old}));
         },
         [](UnknownOutcomeTest& t) {
             auto recharge = t.recharge();
             ASSERT_TRUE(recharge);
             EXPECT_EQ(recharge->loanId(), "N1");
             EXPECT_EQ(recharge->amount(), "2034");
         }},
        {"a smart add-financing loan", "POST", "loans/smart_loan", kMade, "nextBtn", nullptr,
         [](UnknownOutcomeTest& t) { t.push(smartFees()); },
         [](UnknownOutcomeTest& t, bool went) {
             const kit::Json old = listed("K2", "0", "5000", "2", "2");
             t.serveLoans(kit::Json::array({old}), went ? kit::Json::array({old, listed("N2", "0", "5000", "1", "2")})
                                                     : kit::Json::array({old}));
         },
         [](UnknownOutcomeTest& t) {
             auto result = t.world->top<MVFundraisingController>();
             ASSERT_TRUE(result);
             EXPECT_EQ(result->loanResultModel().id, "N2");
         }},
        {"a renewal", "POST", "loans/L7/renew_loan", ok({{"tips", {"续借申请已提交"}}}), "nextBtn", nullptr,
         [](UnknownOutcomeTest& t) { t.push(forLoan<MVRenewalEnsureController>(loanRecord("3", "20"))); },
         [](UnknownOutcomeTest& t, bool went) {
             kit::Json now = loanRecord(went ? "5" : "3", "20");
             if (went) now["plannedRepaymentAt"] = "1505184000000";
             t.serveLoan(now);
             t.world->server.route("GET", "loans/L7/renew_loan", StubReply::json(ok(
                 {{"availableMoney", "4850"}, {"interest", "150.00"}, {"months", "1,3"}})));
         },
         [](UnknownOutcomeTest& t) {
             auto result = t.world->top<MVFundraisingController>();
             ASSERT_TRUE(result);
             EXPECT_TRUE(result->loanResultModel().fromRenewLoan);
             EXPECT_EQ(result->loanResultModel().id, "L7");
         },
         // The balance is asked again.
         [](UnknownOutcomeTest& t) {
             auto renewal = t.world->top<MVRenewalEnsureController>();
             ASSERT_TRUE(renewal);
             EXPECT_EQ(renewal->cell(5)->detailTextLabel()->text(), "4,850.00元");
         }},
        {"an early repayment", "PUT", "loans/L7/repayment", kDone, "minusBtn", "alert.right",
         [](UnknownOutcomeTest& t) {
             t.serveLoan(loanRecord("2"));
             t.push(forLoan<MVCapitalDetailController>(loanRecord("2")));
             t.settle();
         },
         [](UnknownOutcomeTest& t, bool went) { t.serveLoan(loanRecord(went ? "4" : "2")); },
         [](UnknownOutcomeTest& t) {
             auto done = t.ensureAlert();
             ASSERT_TRUE(done);
             EXPECT_EQ(done->titleLabel()->text(), "成功还款");
         }},
        {"an overdue loan's repayment", "PUT", "loans/L7/repayment", kDone, "nextBtn", "alert.right",
         [](UnknownOutcomeTest& t) { t.push(forLoan<MVRepaymentDetailController>(loanRecord("8", "0"))); },
         [](UnknownOutcomeTest& t, bool went) { t.serveLoan(loanRecord(went ? "9" : "8", "0")); },
         [](UnknownOutcomeTest& t) {
             auto done = t.ensureAlert();
             ASSERT_TRUE(done);
             EXPECT_EQ(done->titleLabel()->text(), "成功还款");
         }},
        {"a cancel of a loan waiting for its money", "PUT", "loans/L7", kDone, "cancelDeal", nullptr,
         [](UnknownOutcomeTest& t) {
             t.serveLoan(loanRecord("0"));
             t.push(forLoan<MVCapitalDetailController>(loanRecord("0")));
             t.settle();
         },
         // Cancelled, the loan is no longer listed.
         [](UnknownOutcomeTest& t, bool went) {
             const kit::Json other = listed("K3", "2000", "4000", "2");
             t.serveLoans(kit::Json::array({other, loanRecord("0")}),
                          went ? kit::Json::array({other}) : kit::Json::array({other, loanRecord("0")}));
         },
         [](UnknownOutcomeTest& t) {
             auto done = t.ensureAlert();
             ASSERT_TRUE(done);
             EXPECT_EQ(done->titleLabel()->text(), "取消订单成功");
         }},
    };
}

// However late the service carries a request out (before the first look,
// or only after the look ten seconds on found nothing), one request in all;
// found only by the press after it was said not done, it is told by name.
TEST_F(UnknownOutcomeTest, ALoanRequestWithoutAReplyIsSettledByWhatTheServiceHolds) {
    enum class Went { AtOnce, Never, AfterTheSecondLook };
    const std::pair<Went, const char*> ways[] = {
        {Went::AtOnce, ", went"}, {Went::Never, ", did not go"}, {Went::AfterTheSecondLook, ", went late"}};
    for (const Road& road : roads()) {
        for (const auto& [way, said] : ways) {
            SCOPED_TRACE(std::string(road.what) + said);
            const bool went = way == Went::AtOnce;
            world->server.clearLog();
            dropArriving(road.method, road.path);
            road.open(*this);
            settle();
            road.truth(*this, went);
            auto control = world->driver().findId(road.control);
            ASSERT_TRUE(control);
            const kit::Point at = world->driver().centerOf(*control);
            // A click where the button is, the question before the same terms
            // again (answered 确定), and the alert the press raises.
            std::string asked;
            auto press = [&] {
                world->driver().tapAt(at);
                settle();
                if (!questionText().empty()) {
                    asked = questionText();
                    answerQuestion(true);
                    settle();
                }
                if (road.confirm && world->driver().findId(road.confirm)) {
                    world->driver().tap(std::string("#") + road.confirm);
                    settle();
                }
            };
            press();
            ASSERT_EQ(requestsTo(road.method, road.path), 1u);
            if (went) {
                road.expectSuccess(*this);
            } else {
                // Not found is no verdict while the service may still be at it.
                EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
                settle(InFlight::kConfirmAfter);
                EXPECT_EQ(noticeText(), InFlight::kNotFoundNotice);
                if (road.expectNotDone) road.expectNotDone(*this);
            }

            // The natural retry once the notice has gone: it looks for the
            // first once more, and sends only when it is still not there.
            if (way == Went::AfterTheSecondLook) road.truth(*this, true);
            world->server.route(road.method, road.path, StubReply::json(road.success));
            settle(kNoticeGone);
            asked.clear();
            press();
            settle();
            EXPECT_EQ(requestsTo(road.method, road.path), way == Went::Never ? 2u : 1u);
            // Still not found, the same terms go again only on the person's word.
            if (way == Went::Never)
                EXPECT_NE(asked.find("暂未查到，可能仍在处理，确定再"), std::string::npos) << asked;
            // Said not done, then found by the press: told by name.
            if (way == Went::AfterTheSecondLook) {
                EXPECT_NE(noticeText().find("已提交"), std::string::npos) << noticeText();
                EXPECT_EQ(noticeText().rfind("上一笔", 0), 0u) << noticeText();
            }
            closeScreens();
            world->forgetUnsettled();
        }
    }
}

// Added financing whose reply was lost is the account's: back from its
// confirmation and confirmed again on a new one, the press looks for it
// first. Found, it is told by name and nothing is sent; the press after it
// is a new loan.
TEST_F(UnknownOutcomeTest, AddedFinancingLeftUnknownIsFoundByTheNextConfirmation) {
    dropArriving("POST", "loans/smart_loan");
    const kit::Json old = listed("K2", "0", "5000", "2", "2");
    serveLoans(kit::Json::array({old}), kit::Json::array({old}));
    push(smartFees());
    settle();
    tapId("nextBtn");
    ASSERT_EQ(requestsTo("POST", "loans/smart_loan"), 1u);
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    // Lent after all; the person goes back and confirms on a new screen.
    serveLoans(kit::Json::array({old}), kit::Json::array({old, listed("N2", "0", "5000", "1", "2")}));
    nav()->popToViewController(list, false);
    settle(1);
    push(smartFees());
    settle();
    tapId("nextBtn");
    settle(1);
    EXPECT_EQ(noticeText(), "上一笔增配5,000.00元已提交");
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 1u);
    world->driver().expectScreen("MVInterestController");

    world->server.route("POST", "loans/smart_loan", StubReply::json(kMade));
    settle(kNoticeGone);
    tapId("nextBtn");
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 1u);
    EXPECT_EQ(questionText(), "上一笔增配5,000.00元已提交，确定再增配5,000.00元？");
    answerQuestion(true);
    settle(1);
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 2u);
    world->driver().expectScreen("MVFundraisingController");
}

// Added financing still out is the account's: back from its confirmation and
// confirmed again on a new one, the press sends nothing and names the one out;
// its answer names it too, and the next press is a new loan, unasked.
TEST_F(UnknownOutcomeTest, AddedFinancingStillOutHoldsTheNextConfirmation) {
    std::promise<void> answer;
    auto held = answer.get_future().share();
    world->server.route("POST", "loans/smart_loan",
                        [held](const standin::LoggedRequest&) {
                            return StubReply::json({{"success", false}, {"message", "配资额度不足"}}).heldUntil(held);
                        });
    const kit::Json old = listed("K2", "0", "5000", "2", "2");
    serveLoans(kit::Json::array({old}), kit::Json::array({old}));
    push(smartFees());
    settle();
    world->driver().tap("#nextBtn");
    ASSERT_TRUE(answerUntil([&] { return requestsTo("POST", "loans/smart_loan") == 1; }));
    nav()->popToViewController(list, false);
    world->loop.advance(1);
    auto again = smartFees();
    nav()->pushViewController(again, false);
    ASSERT_TRUE(answerUntil([&] { return again->loanInterestModel().has_value(); }));
    world->loop.advance(1);
    world->driver().tap("#nextBtn");
    world->loop.advance(0.5);
    EXPECT_EQ(noticeText(), "上一笔增配5,000.00元正在处理，请稍候");
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 1u);
    EXPECT_TRUE(questionText().empty());

    // Its answer, over the next confirmation, says what it answers.
    answer.set_value();
    settle(1);
    EXPECT_EQ(noticeText(), "上一笔增配5,000.00元未成功：配资额度不足");
    settle(kNoticeGone);
    tapId("nextBtn");
    EXPECT_TRUE(questionText().empty());
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 2u);
}

// My financing answered without its list of loans tells nothing of a loan asked for.
TEST_F(UnknownOutcomeTest, MyFinancingWithoutItsListTellsNothing) {
    for (const kit::Json& reply : {kit::Json{{"success", true}}, ok({{"loans", nullptr}}), ok({{"loans", {{"id", "N9"}}}})}) {
        SCOPED_TRACE(reply.dump());
        const kit::Json terms = {{"amount", "1000.00"}, {"margin", "1000.00"}, {"loanId", "N9"}};
        for (const char* road : {LoanTruth::kSmartLoanRoad, LoanTruth::kDepositLoanRoad})
            EXPECT_FALSE(PendingRequests::road(road)->find(terms, kit::Json::array(), MVLoansTool::kLoansPath, nullptr,
                                                          reply))
                << road;
        EXPECT_FALSE(PendingRequests::road(LoanTruth::kCancelRoad)
                         ->judge(terms, kit::Json::array(), MVLoansTool::kLoansPath, nullptr, reply));
    }
}

// A new loan is known by its kind and state as well as its sum: added
// financing lends at once, a loan on a deposit waits for its money, and one
// is never taken for the other.
TEST_F(UnknownOutcomeTest, ANewLoanIsNeverTakenForOneOfAnotherKind) {
    struct Case {
        const char* what;
        const char* road;
        kit::Json listedNow;
        std::size_t found;
    };
    const Case cases[] = {
        {"added financing, a loan on a deposit of the sum waiting", LoanTruth::kSmartLoanRoad,
         listed("N1", "1250", "5000", "0", "1"), 0},
        {"added financing, lent", LoanTruth::kSmartLoanRoad, listed("N2", "1250", "5000", "1", "2"), 1},
        {"added financing, of its kind but waiting", LoanTruth::kSmartLoanRoad, listed("N3", "1250", "5000", "0", "2"),
         0},
        {"a loan on a deposit, waiting", LoanTruth::kDepositLoanRoad, listed("N4", "2000", "6000", "0", "1"), 1},
        {"a loan on a deposit, added financing of the margin", LoanTruth::kDepositLoanRoad,
         listed("N5", "2000", "8000", "1", "2"), 0},
    };
    const kit::Json terms = {{"amount", "5000.00"}, {"margin", "2000.00"}, {"lever", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = PendingRequests::road(c.road)->find(terms, kit::Json::array(), MVLoansTool::kLoansPath,
                                                               nullptr, loansReply(kit::Json::array({c.listedNow})));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->size(), c.found);
    }
}

// A loan that does not answer leaves the renewal unknown: the button sends
// nothing, says so and asks the loan again, until it answers.
TEST_F(UnknownOutcomeTest, ARenewalStaysUnknownUntilTheLoanAnswers) {
    world->server.route("POST", "loans/L7/renew_loan", StubReply::dropped());
    world->server.route("GET", "loans/L7", StubReply::dropped());
    push(forLoan<MVRenewalEnsureController>(loanRecord("3", "20")));
    settle();
    tapId("nextBtn");
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    settle(kNoticeGone);
    const std::size_t reads = requestsTo("GET", "loans/L7");
    tapId("nextBtn");
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 1u);
    EXPECT_GT(requestsTo("GET", "loans/L7"), reads);
    settle(kNoticeGone);

    kit::Json renewed = loanRecord("5", "20");
    renewed["plannedRepaymentAt"] = "1505184000000";
    world->server.route("GET", "loans/L7", StubReply::json(ok(renewed)));
    tapId("nextBtn");
    EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 1u);
    world->driver().expectScreen("MVFundraisingController");
}

// Leaving the renewal while it is out and opening it again for the same loan:
// the new screen waits for the first renewal, whose outcome is told by name
// while the new screen shows the loan afresh. (The waiting indicator covers
// the window meanwhile: the press goes straight to the screen.)
TEST_F(UnknownOutcomeTest, ARenewalFollowsTheLoanNotTheScreen) {
    std::promise<void> answer;
    world->server.route("POST", "loans/L7/renew_loan", StubReply::dropped().heldUntil(answer.get_future().share()));
    kit::Json renewed = loanRecord("5", "20");
    renewed["plannedRepaymentAt"] = "1505184000000";
    serveLoan(renewed);
    push(forLoan<MVRenewalEnsureController>(loanRecord("3", "20")));
    settle();
    world->driver().tap("#nextBtn");
    ASSERT_TRUE(answerUntil([&] { return requestsTo("POST", "loans/L7/renew_loan") == 1; }));
    nav()->popToViewController(list, false);
    world->loop.advance(1);

    auto again = forLoan<MVRenewalEnsureController>(loanRecord("3", "20"));
    nav()->pushViewController(again, false);
    ASSERT_TRUE(answerUntil([&] { return requestsTo("GET", "loans/L7/renew_loan") == 2; }));
    again->nextBtnClick();
    world->loop.advance(1);
    EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 1u);
    const std::size_t terms = requestsTo("GET", "loans/L7/renew_loan");
    answer.set_value();
    settle();
    EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 1u);
    EXPECT_EQ(noticeText(), "上一笔续借（配资10,000.00元）已提交");
    EXPECT_EQ(world->top<MVRenewalEnsureController>(), again);
    EXPECT_GT(requestsTo("GET", "loans/L7/renew_loan"), terms);
    // The next press is a new request, on the person's word.
    settle(kNoticeGone);
    world->server.route("POST", "loans/L7/renew_loan", StubReply::json(ok({{"tips", {"续借申请已提交"}}})));
    tapId("nextBtn");
    EXPECT_EQ(questionText(), "上一笔续借（配资10,000.00元）已提交，确定再续借（配资10,000.00元）？");
    answerQuestion(true);
    settle(1);
    EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 2u);
}

// A renewal or a repayment whose reply is lost while the user goes back to
// the loan's detail: the detail never takes the verdict for one of its own
// requests (its cancel); it shows the loan as it now stands.
TEST_F(UnknownOutcomeTest, TheDetailBeneathNeverTakesAnotherRequestsVerdictForItsOwn) {
    struct Case {
        const char* what;
        const char* status;  // of the loan as the detail opens
        const char* opens;   // the detail's button to the screen that sends
        const char* method;
        const char* path;
        const char* confirm;  // the button of the alert the sending press raises, if any
        const char* after;    // the loan's status once it went
        const char* shown;    // the detail's status row then
    };
    const Case cases[] = {
        {"a renewal", "3", "addBtn", "POST", "loans/L7/renew_loan", nullptr, "5", "已申请续借"},
        {"an overdue loan's repayment", "8", "seePaybackAmount", "PUT", "loans/L7/repayment", "alert.right", "9",
         "已还款"},
    };
    for (const auto& c : cases) {
        for (const bool went : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (went ? ", went" : ", did not go"));
            world->server.clearLog();
            serveLoan(loanRecord(c.status, "20"));
            auto detail = forLoan<MVCapitalDetailController>(loanRecord(c.status, "20"));
            push(detail);
            settle();
            tapId(c.opens);
            ASSERT_NE(world->top<kit::ViewController>(), detail);

            std::promise<void> answer;
            world->server.route(c.method, c.path, StubReply::dropped().heldUntil(answer.get_future().share()));
            world->driver().tap("#nextBtn");
            if (c.confirm) {
                settle(0.5);
                world->driver().tap(std::string("#") + c.confirm);
            }
            ASSERT_TRUE(answerUntil([&] { return requestsTo(c.method, c.path) == 1; }));
            // Back on the detail while the request is out.
            nav()->popToViewController(detail, false);
            world->loop.advance(1);

            kit::Json now = loanRecord(went ? c.after : c.status, "20");
            if (went) now["plannedRepaymentAt"] = "1505184000000";
            serveLoan(now);
            answer.set_value();
            settle();
            EXPECT_EQ(world->top<MVCapitalDetailController>(), detail);
            EXPECT_FALSE(ensureAlert()) << ensureAlert()->titleLabel()->text();
            world->driver().expectNot("取消订单成功");
            if (!went) settle(InFlight::kConfirmAfter);
            // Its own screen gone, it is told by name.
            EXPECT_EQ(noticeText().rfind("上一笔", 0), 0u) << noticeText();
            EXPECT_NE(noticeText().find(went ? "已提交" : "暂未查到，请稍后查看记录"), std::string::npos) << noticeText();
            if (went) world->driver().expect(c.shown);
            closeScreens();
            world->forgetUnsettled();
        }
    }
}

}  // namespace
