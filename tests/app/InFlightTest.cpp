// A request in flight on the road: how long it holds its control, which
// endings leave its outcome unknown, and how the truth settles it.
// The account's memory itself (on disk, a relaunch, another account) is
// PendingRequestsTest's.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InFlight.h"
#include "app/MVToolSupport.h"
#include "app/MVWaitingIndicator.h"
#include "ActRoad.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"

namespace {

using standin::StubReply;
using M = MVToolSupport::Method;

const kit::Json kOk = {{"success", true}};

class InFlightTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        world->signIn();
        // The road outlives the test: it counts into what the test shares with it.
        apptest::addActRoad([looks = looks_] { ++*looks; }, [](const kit::Json&) { return std::string("操作"); });
    }
    void TearDown() override { ZTHTTPClient::setTimeoutSeconds(0); }

    // Sends a gated POST of "act" as `sending`'s request.
    void sendAct(InFlight& sending, RoadCalls& calls, const kit::Json& terms = kit::Json::object()) {
        sending.send([&] { MVToolSupport::gated(M::POST, MVToolSupport::url("act"), {}, calls.success(), calls.failure()); },
                     {.road = "act", .terms = terms});
    }
    // A guard whose settlement counts what it hears.
    void listen(InFlight& guard) {
        guard.settleWith({.done = [this](const kit::Json& truth) { heard.push_back("done " + truth.dump()); },
                          .notDone = [this](const kit::Json&) { heard.push_back("not done"); }});
        guard.reloadWith([this] { heard.push_back("reload"); });
    }
    std::shared_ptr<int> looks_ = std::make_shared<int>(0);
    int& readings = *looks_;
    std::vector<std::string> heard;
};

// Busy from sending until the reply has been delivered, however it ends; a
// refusal that the gated wrapper drops frees it too.
TEST_F(InFlightTest, HoldsUntilAnsweredInAnyWay) {
    struct Case {
        const char* what;
        StubReply reply;
        int successes;
    };
    const Case cases[] = {
        {"accepted", StubReply::json(kOk), 1},
        {"refused", StubReply::json({{"success", false}, {"message", "不行"}}), 0},
        {"not found", StubReply::notFound(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InFlight sending("acts");
        RoadCalls calls;
        server.route("POST", "act", c.reply);
        sendAct(sending, calls);
        EXPECT_TRUE(sending.busy());
        EXPECT_FALSE(sending.mayStart());
        settle(0);
        EXPECT_FALSE(sending.busy());
        EXPECT_TRUE(sending.mayStart());
        EXPECT_EQ(calls.successes, c.successes);
        EXPECT_EQ(readings, 0);
    }
}

// A request that left and got no answer may have been carried out: our own
// notice, and the truth is read. One that never reached anybody, or was
// turned away (4xx), is a plain failure, and so is any failure of a request
// sent inside hold().
TEST_F(InFlightTest, OnlyARequestThatLeftWithoutAnAnswerIsUnknown) {
    struct Case {
        const char* what;
        StubReply reply;
        bool unknown;
    };
    const Case cases[] = {
        {"dropped", StubReply::dropped(), true},
        {"server error", StubReply::text("oops", "text/plain", 502), true},
        {"broken body", StubReply::brokenJson(), true},
        {"timed out", StubReply::endless(), true},
        {"turned away", StubReply::text("no", "text/plain", 403), false},
    };
    ZTHTTPClient::setTimeoutSeconds(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::promise<void> truthHeld;
        server.route("GET", "truth", StubReply::json({{"success", true}, {"data", "not done"}})
                                         .heldUntil(truthHeld.get_future().share()));
        server.route("POST", "act", c.reply);
        readings = 0;
        InFlight sending;
        RoadCalls calls;
        sendAct(sending, calls);
        ASSERT_TRUE(answerUntil([&] { return calls.failures == 1; }));
        EXPECT_EQ(noticeText(), c.unknown ? InFlight::kUnknownNotice : "加载失败");
        EXPECT_EQ(readings, c.unknown ? 1 : 0);
        // The reading holds the control while it is out.
        EXPECT_EQ(sending.busy(), c.unknown);
        truthHeld.set_value();
        settle(InFlight::kConfirmAfter);
        EXPECT_FALSE(sending.busy());

        // The same ending of a request that only asks is a plain failure.
        InFlight asking;
        RoadCalls plain;
        asking.hold([&] { MVToolSupport::gated(M::POST, MVToolSupport::url("act"), {}, plain.success(), plain.failure()); });
        EXPECT_TRUE(asking.busy());
        ASSERT_TRUE(answerUntil([&] { return plain.failures == 1; }));
        EXPECT_EQ(noticeText(), "加载失败");
        EXPECT_FALSE(asking.busy());
        settle(3);
    }
}

// A read before the request proper shows the waiting indicator as the
// request would. When its handlers send nothing (it failed, was refused, what
// it read is of no use, or nothing went out to read), it says the request did
// not leave and the indicator goes; a read that leads to the send says nothing.
TEST_F(InFlightTest, AReadFirstThatSendsNothingSaysSo) {
    constexpr const char* kNotSent = "未提交，请重试";
    struct Case {
        const char* what;
        std::optional<StubReply> list;  // none: nothing goes out to read
        bool sends;      // what the handler makes of a list read
        bool told;
    };
    const Case cases[] = {
        {"read and sent", StubReply::json(kOk), true, false},
        {"read, of no use", StubReply::json(kOk), false, true},
        {"refused", StubReply::json({{"success", false}, {"message", "不行"}}), true, true},
        {"dropped", StubReply::dropped(), true, true},
        {"nothing went out", std::nullopt, true, true},
    };
    server.route("POST", "act", StubReply::json(kOk));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearLog();
        const bool reads = c.list.has_value();
        if (reads) server.route("GET", "list", *c.list);
        MVWaitingIndicator::reset();
        InFlight sending;
        RoadCalls calls;
        sending.readFirst(
            [&] {
                if (!reads) return;
                MVToolSupport::gated(
                    M::GET, MVToolSupport::url("list"), {},
                    [&, sends = c.sends](const ZTHTTPClient::OperationPtr&, const kit::Json&) {
                        if (sends) sendAct(sending, calls);
                    },
                    nullptr, MVToolSupport::Indicator::Silent);
            },
            kNotSent);
        EXPECT_TRUE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(sending.busy(), reads);
        settle(0);
        EXPECT_EQ(noticeText(), c.told ? kNotSent : "");
        EXPECT_EQ(requestsTo("POST", "act"), c.told ? 0u : 1u);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_FALSE(sending.busy());
        settle(3);
    }
}

// No connection could be made: the request reached nobody.
TEST_F(InFlightTest, ARequestThatReachedNobodyIsAPlainFailure) {
    const std::string base = ZTHTTPClient::baseURL();
    ZTHTTPClient::setBaseURL("http://127.0.0.1:1/");
    InFlight sending;
    RoadCalls calls;
    sendAct(sending, calls);
    settle(0);
    ZTHTTPClient::setBaseURL(base);
    EXPECT_EQ(calls.failures, 1);
    EXPECT_EQ(noticeText(), "加载失败");
    EXPECT_EQ(readings, 0);
    EXPECT_FALSE(sending.busy());
}

// What the truth says settles the outcome: done is the success it was at
// once; not done only from kConfirmAfter after the loss on (the service may
// still be working on it), when it frees the control with our notice; no
// answer keeps it unknown and the control inert, and a press then says so and
// reads again.
TEST_F(InFlightTest, TheTruthSettlesAnUnknownOutcome) {
    struct Case {
        const char* what;
        StubReply truth;
        std::vector<std::string> heardAtOnce, heard;
        const char* notice;  // once the reading after kConfirmAfter has answered
        bool busyAfter;
    };
    const kit::Json notDone = {{"success", true}, {"data", "not done"}};
    const Case cases[] = {
        {"done", StubReply::json({{"success", true}, {"data", "done"}}), {"done \"done\""}, {"done \"done\""}, "",
         false},
        {"not done", StubReply::json(notDone), {}, {"not done"}, InFlight::kNotFoundNotice, false},
        {"says nothing", StubReply::json(kOk), {}, {}, InFlight::kUnknownNotice, true},
        {"refused", StubReply::json({{"success", false}, {"message", "不能查询"}}), {}, {}, InFlight::kUnknownNotice, true},
        {"dropped", StubReply::dropped(), {}, {}, InFlight::kUnknownNotice, true},
    };
    server.route("POST", "act", StubReply::dropped());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearLog();
        server.route("GET", "truth", c.truth);
        heard.clear();
        InFlight sending;
        listen(sending);
        RoadCalls calls;
        sendAct(sending, calls);
        settle(0);
        EXPECT_EQ(heard, c.heardAtOnce);
        EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
        EXPECT_EQ(sending.busy(), c.heardAtOnce.empty());
        // A press meanwhile says so and reads again; not done is still no verdict.
        settle(3);
        if (c.heardAtOnce.empty()) {
            EXPECT_FALSE(sending.mayStart());
            settle(0);
            EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
            EXPECT_TRUE(heard.empty());
        }
        const std::size_t truths = requestsTo("GET", "truth");
        loop.advance(InFlight::kConfirmAfter - 3);
        settle(0);
        EXPECT_EQ(requestsTo("GET", "truth"), truths + (c.heardAtOnce.empty() ? 1 : 0));
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(noticeText(), c.notice);
        EXPECT_EQ(sending.busy(), c.busyAfter);
        EXPECT_EQ(requestsTo("POST", "act"), 1u);
        settle(3);
        if (!c.busyAfter) continue;

        // A press on an outcome still unknown sends nothing, says so and reads again.
        const std::size_t acts = requestsTo("POST", "act");
        server.route("GET", "truth", StubReply::json(notDone));
        EXPECT_FALSE(sending.mayStart());
        EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
        EXPECT_TRUE(sending.busy());
        settle(0);
        EXPECT_EQ(requestsTo("GET", "truth"), truths + 2);
        EXPECT_EQ(requestsTo("POST", "act"), acts);
        EXPECT_EQ(heard, std::vector<std::string>{"not done"});
        settle(3);
    }
}

// A press with a request of its kind in doubt looks for it first: found, it
// is told, the screens of its kind show their figures afresh and the press
// sends nothing; still not there, the press runs again; a look that gets no
// answer sends nothing, and the press after it looks again. Either way the
// same terms go again only on the person's word: 取消 sends nothing, 确定
// sends, and the earlier request is still looked for beside the new one.
TEST_F(InFlightTest, APressLooksForARequestFoundNotDoneBeforeSendingAgain) {
    struct Case {
        const char* what;
        std::vector<StubReply> looks;  // what each press's look reads
        std::vector<std::string> heard;
        const char* notice;
        const char* question;  // asked when the press runs on
    };
    const auto says = [](const char* data) { return StubReply::json({{"success", true}, {"data", data}}); };
    const Case cases[] = {
        {"turned up", {says("done")}, {"not done", "reload"}, "上一笔操作已提交", "上一笔操作已提交，确定再操作？"},
        {"still not there", {says("not done")}, {"not done"}, "", "上一笔操作暂未查到，可能仍在处理，确定再操作？"},
        {"no answer, then still not there", {StubReply::dropped(), says("not done")}, {"not done"}, "",
         "上一笔操作暂未查到，可能仍在处理，确定再操作？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearLog();
        server.route("POST", "act", StubReply::dropped());
        server.route("GET", "truth", says("not done"));
        heard.clear();
        InFlight sending(c.what);
        listen(sending);
        RoadCalls calls;
        sendAct(sending, calls);
        settle(InFlight::kConfirmAfter);
        ASSERT_EQ(heard, std::vector<std::string>{"not done"});
        settle(3);

        // The press, as a screen's: it asks first, then sends the same.
        server.route("POST", "act", StubReply::json(kOk));
        int pressesRun = 0;
        std::function<void()> press = [&] {
            ++pressesRun;
            if (sending.mayStart(press)) sendAct(sending, calls);
        };
        for (const auto& look : c.looks) {
            const std::size_t truths = requestsTo("GET", "truth");
            server.route("GET", "truth", look);
            EXPECT_FALSE(sending.mayStart(press));
            EXPECT_TRUE(sending.busy());
            settle(0);
            EXPECT_GT(requestsTo("GET", "truth"), truths);
            settle(1);
            if (&look == &c.looks.back() && *c.notice) EXPECT_EQ(noticeText(), c.notice);
            settle(3);
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(requestsTo("POST", "act"), 1u);
        // Found or not, the same terms again are asked about.
        if (pressesRun == 0) press();
        EXPECT_EQ(questionText(), c.question);
        answerQuestion(false);
        EXPECT_EQ(requestsTo("POST", "act"), 1u);
        press();
        answerQuestion(true);
        settle(1);
        EXPECT_EQ(requestsTo("POST", "act"), 2u);
        EXPECT_EQ(calls.successes, 1);
        // The earlier one is not put out of mind by the new one.
        const auto kept = PendingRequests::shared().outstanding(c.what);
        EXPECT_EQ(kept.size(), c.notice[0] ? 1u : 2u);
        settle(3);
        world->forgetUnsettled();
    }
}

// A request in doubt is still looked for, by every fresh reply of its list
// and every kLookEvery, until kDoubtFor after the loss; one of other terms
// sent meanwhile does not put it out of mind. Found, it is told once.
TEST_F(InFlightTest, ARequestInDoubtIsFoundWhereverItsListIsRead) {
    server.route("POST", "act", StubReply::dropped());
    server.route("GET", "truth", StubReply::json({{"success", true}, {"data", "not done"}}));
    InFlight sending("doubt");
    listen(sending);
    RoadCalls calls;
    sendAct(sending, calls, {{"sum", 1}});
    settle(InFlight::kConfirmAfter);
    EXPECT_EQ(noticeText(), InFlight::kNotFoundNotice);
    settle(3);

    // Another act of other terms goes; the first is still in doubt.
    server.route("POST", "act", StubReply::json(kOk));
    int again = 0;
    EXPECT_FALSE(sending.mayStart([&] {
        ++again;
        sendAct(sending, calls, {{"sum", 2}});
    }));
    settle(3);
    ASSERT_EQ(again, 1);
    EXPECT_EQ(requestsTo("POST", "act"), 2u);
    ASSERT_EQ(PendingRequests::shared().outstanding("doubt").size(), 1u);

    // Looked for every minute while nobody reads the list.
    std::size_t truths = requestsTo("GET", "truth");
    settle(PendingRequests::kLookEvery);
    EXPECT_EQ(requestsTo("GET", "truth"), truths + 1);

    // The service finished it after all: the next read of the list, by anyone, tells it once.
    server.route("GET", "truth", StubReply::json({{"success", true}, {"data", "done"}}));
    heard.clear();
    MVToolSupport::gated(M::GET, MVToolSupport::url("truth"), {}, nullptr, nullptr, MVToolSupport::Indicator::Silent);
    settle(1);
    EXPECT_EQ(noticeText(), "上一笔操作已提交");
    EXPECT_EQ(heard, std::vector<std::string>{"reload"});
    const auto kept = PendingRequests::shared().outstanding("doubt");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].second, "done");
    settle(3);
    truths = requestsTo("GET", "truth");
    settle(PendingRequests::kLookEvery * 2);
    EXPECT_EQ(requestsTo("GET", "truth"), truths);
    EXPECT_TRUE(notices().empty());
}

// Not found for the whole of kDoubtFor, or never read at all (every look of
// its list failing): looked for every kLookEvery on its own meanwhile, then
// out of mind, with a last word that it was never found, not that it failed.
TEST_F(InFlightTest, ARequestInDoubtIsLookedForOnlySoLong) {
    for (const auto& [what, truth] :
         {std::pair{"not there", StubReply::json({{"success", true}, {"data", "not done"}})},
          std::pair{"no list answers", StubReply::dropped()}}) {
        SCOPED_TRACE(what);
        server.clearLog();
        server.route("POST", "act", StubReply::dropped());
        server.route("GET", "truth", truth);
        InFlight sending("doubt");
        RoadCalls calls;
        sendAct(sending, calls);
        settle(InFlight::kConfirmAfter);
        const std::size_t truths = requestsTo("GET", "truth");
        settle(PendingRequests::kDoubtFor - InFlight::kConfirmAfter - 1);
        EXPECT_TRUE(notices().empty());
        settle(1.5);
        EXPECT_EQ(noticeText(), "上一笔操作始终未查到，请在记录中核对");
        const auto looks = requestsTo("GET", "truth") - truths;
        EXPECT_GE(looks, 8u);
        EXPECT_LE(looks, 10u);
        EXPECT_TRUE(PendingRequests::shared().outstanding("doubt").empty());
        settle(PendingRequests::kLookEvery * 2);
        EXPECT_EQ(requestsTo("GET", "truth") - truths, looks);
        EXPECT_TRUE(sending.mayStart());
    }
}

// A request still out is the account's from the moment it leaves: a press of
// its kind from another screen that could be taken for it sends nothing and
// says so, a press its road tells apart by the terms goes, and once it is
// answered the same terms go again as before, unasked.
TEST_F(InFlightTest, ARequestStillOutHoldsThePressesItCouldBeTakenFor) {
    struct Case {
        const char* what;
        bool toldApartByTerms;
        int otherSum;
        bool otherGoes;
    };
    const Case cases[] = {
        {"the same terms", true, 1, false},
        {"other terms, told apart", true, 2, true},
        {"other terms, a road that cannot tell them apart", false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearLog();
        std::function<bool(const kit::Json&, const kit::Json&)> bySum;
        if (c.toldApartByTerms) bySum = [](const kit::Json& a, const kit::Json& b) { return a["sum"] == b["sum"]; };
        apptest::addActRoad({}, [](const kit::Json&) { return std::string("操作"); }, bySum);
        std::promise<void> answer;
        server.route("POST", "act", StubReply::json(kOk).heldUntil(answer.get_future().share()));
        auto first = std::make_unique<InFlight>(InFlight::ofItsOwn("act"));
        RoadCalls calls;
        sendAct(*first, calls, {{"sum", 1}});
        ASSERT_TRUE(answerUntil([&] { return requestsTo("POST", "act") == 1; }));
        first.reset();  // its screen closed

        InFlight second = InFlight::ofItsOwn("act");
        const kit::Json other = {{"sum", c.otherSum}};
        EXPECT_EQ(second.mayStart({}, other), c.otherGoes);
        if (!c.otherGoes) EXPECT_EQ(noticeText(), "上一笔操作正在处理，请稍候");
        // Sent all the same, it does not leave.
        sendAct(second, calls, other);
        if (c.otherGoes) EXPECT_TRUE(answerUntil([&] { return requestsTo("POST", "act") == 2; }));
        else EXPECT_EQ(requestsTo("POST", "act"), 1u);

        answer.set_value();
        settle(1);
        EXPECT_EQ(calls.successes, c.otherGoes ? 2 : 1);
        // Answered with its screen gone, it was told by name where the person
        // was: the same terms again are asked about first.
        EXPECT_FALSE(second.mayStart({}, {{"sum", 1}}));
        EXPECT_EQ(questionText(), "上一笔操作已提交，确定再操作？");
        answerQuestion(false);
        settle(3);
    }
}

// Guards of one subject share what is out, whichever screen sent it; the
// verdict goes to the screen that sent, or, with it gone, is told by name
// while the screens of the subject show their figures afresh. An outcome
// still unknown outlives every screen of its subject: it is the account's.
TEST_F(InFlightTest, AGuardFollowsItsSubjectNotItsScreen) {
    std::promise<void> answer;
    server.route("POST", "act", StubReply::dropped().heldUntil(answer.get_future().share()));
    server.route("GET", "truth", StubReply::json({{"success", true}, {"data", "done"}}));
    RoadCalls calls;
    auto first = std::make_unique<InFlight>("loan:7");
    listen(*first);
    sendAct(*first, calls);
    ASSERT_TRUE(answerUntil([&] { return requestsTo("POST", "act") == 1; }));

    // The first screen goes; a new one for the same loan waits, another loan's does not.
    first.reset();
    InFlight again("loan:7");
    InFlight other("loan:8");
    std::vector<std::string> heardAgain;
    again.settleWith({.done = [&](const kit::Json&) { heardAgain.push_back("done"); },
                      .notDone = [&](const kit::Json&) { heardAgain.push_back("figures"); }});
    EXPECT_TRUE(again.busy());
    EXPECT_FALSE(again.mayStart());
    EXPECT_EQ(noticeText(), "上一笔操作正在处理，请稍候");
    EXPECT_FALSE(other.busy());

    answer.set_value();
    settle(1);
    EXPECT_EQ(heardAgain, std::vector<std::string>{"figures"});
    EXPECT_EQ(noticeText(), "上一笔操作已提交");
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(again.busy());
    settle(3);

    // An outcome the truth leaves unknown stays when the last screen of its subject goes.
    server.route("POST", "act", StubReply::dropped());
    server.route("GET", "truth", StubReply::json(kOk));
    {
        InFlight leaving("loan:9");
        sendAct(leaving, calls);
        settle(0);
        EXPECT_TRUE(leaving.busy());
    }
    InFlight back("loan:9");
    EXPECT_TRUE(back.busy());
    EXPECT_FALSE(back.mayStart());
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
}

// A verdict is heard only as the request it is about. With the screen that
// sent gone, the request is told by name and the screens of that request on
// the subject show their figures afresh, a new one included; a guard of
// another request (the cancel beside a renewal) hears nothing.
TEST_F(InFlightTest, AVerdictIsHeardOnlyAsItsOwnRequest) {
    struct Case {
        const char* what;
        const char* truth;
        bool anotherOfTheRequest;  // a new screen of the same request is there
        std::vector<std::string> heardByIt;
        int reloads;
        const char* notice;
    };
    const Case cases[] = {
        {"done, no screen of the request", "done", false, {}, 1, "上一笔操作已提交"},
        {"not done, no screen of the request", "not done", false, {}, 1, "上一笔操作暂未查到，请稍后查看记录"},
        {"done, a new screen of the request", "done", true, {"figures"}, 1, "上一笔操作已提交"},
        {"not done, a new screen of the request", "not done", true, {"figures"}, 1, "上一笔操作暂未查到，请稍后查看记录"},
    };
    int loan = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string subject = "loan:" + std::to_string(loan++);
        std::promise<void> answer;
        server.route("POST", "act", StubReply::dropped().heldUntil(answer.get_future().share()));
        server.route("GET", "truth", StubReply::json({{"success", true}, {"data", c.truth}}));
        RoadCalls calls;
        auto renewal = std::make_unique<InFlight>(subject, "renewal");
        listen(*renewal);
        // The detail beneath: a cancel and a repayment of the same loan, the first reloading the screen.
        InFlight cancel(subject, "cancel");
        InFlight repayment(subject, "repayment");
        std::vector<std::string> cancelHeard, heardByIt;
        int reloads = 0;
        cancel.settleWith({.done = [&](const kit::Json&) { cancelHeard.push_back("done"); },
                           .notDone = [&](const kit::Json&) { cancelHeard.push_back("not done"); }});
        cancel.reloadWith([&] { ++reloads; });
        repayment.settleWith({.done = [&](const kit::Json&) { cancelHeard.push_back("repaid"); }});
        // Another screen of the renewal, beneath, that reloads.
        InFlight elsewhere(subject, "renewal");
        elsewhere.reloadWith([&] { ++reloads; });
        sendAct(*renewal, calls);
        ASSERT_TRUE(answerUntil([&] { return requestsTo("POST", "act") > 0; }));
        renewal.reset();
        std::unique_ptr<InFlight> again;
        if (c.anotherOfTheRequest) {
            again = std::make_unique<InFlight>(subject, "renewal");
            again->settleWith({.done = [&](const kit::Json&) { heardByIt.push_back("done"); },
                               .notDone = [&](const kit::Json&) { heardByIt.push_back("figures"); }});
        }
        answer.set_value();
        settle(0);
        if (c.truth == std::string("not done")) settle(InFlight::kConfirmAfter);
        settle(1);
        EXPECT_EQ(noticeText(), c.notice);
        EXPECT_TRUE(cancelHeard.empty());
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(heardByIt, c.heardByIt);
        EXPECT_EQ(reloads, c.reloads);
        EXPECT_FALSE(cancel.busy());
        settle(3);
        server.clearLog();
        world->forgetUnsettled();
    }
}

// A request nothing read can show (an order waiting for its code) is told
// with its own notice when its reply is lost, reads nothing, and frees the
// control at once.
TEST_F(InFlightTest, AnUnreadableOutcomeIsToldAndFreesTheControl) {
    server.route("POST", "act", StubReply::dropped());
    InFlight sending("recharge order");
    listen(sending);
    RoadCalls calls;
    sending.send([&] { MVToolSupport::gated(M::POST, MVToolSupport::url("act"), {}, calls.success(), calls.failure()); },
                 InFlight::Unreadable{"不知道是否已下单"});
    EXPECT_TRUE(sending.busy());
    ASSERT_TRUE(answerUntil([&] { return calls.failures == 1; }));
    EXPECT_EQ(noticeText(), "不知道是否已下单");
    EXPECT_FALSE(sending.busy());
    EXPECT_TRUE(sending.mayStart());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(requestsTo("GET", "truth"), 0u);
}

}  // namespace
