// The account's memory of the requests whose outcome is not known: on disk
// before they leave, kept across a restart, the signed-in account's alone,
// and never a crash on a file it cannot read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "ActRoad.h"
#include "app/InFlight.h"
#include "app/MVToolSupport.h"
#include "app/PendingRequests.h"
#include "kit/foundation/Paths.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"

namespace {

using standin::StubReply;
using M = MVToolSupport::Method;

const kit::Json kOk = {{"success", true}};

class PendingRequestsTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        world->signIn("token-1", kOwner);
        apptest::addActRoad({}, [](const kit::Json& terms) { return "转账" + terms.value("sum", std::string()) + "元"; });
        apptest::addTallyRoad();
    }
    void truthSays(const char* data) { server.route("GET", "truth", StubReply::json({{"success", true}, {"data", data}})); }
    // The service's records of tallies: one of `sum` for each n.
    void recordsSay(const std::vector<int>& ns, const char* sum = "8") {
        kit::Json data = kit::Json::array();
        for (const int n : ns) data.push_back({{"sum", sum}, {"n", n}});
        server.route("GET", "records", StubReply::json({{"success", true}, {"data", data}}));
    }
    void tally(InFlight& guard, RoadCalls& calls, const kit::Json& before) {
        guard.send([&] { MVToolSupport::gated(M::POST, MVToolSupport::url("tally"), {}, calls.success(), calls.failure()); },
                   {.road = "tally", .terms = {{"sum", "8"}}, .before = before});
    }
    // An entry as an earlier run wrote it, lost `lostAgo` seconds before now (negative: ahead of now).
    static kit::Json written(const std::string& id, const char* state, double lostAgo) {
        const long long now = kit::wallClockMillis();
        const auto lost = now - static_cast<long long>(lostAgo * 1000);
        return {{"id", id},         {"account", kOwner},   {"key", "transfers"},
                {"road", "act"},     {"what", "转账8元"},    {"terms", {{"sum", "8"}}},
                {"before", nullptr}, {"state", state},     {"sentAt", lost - 1'000},
                {"lostAt", lost}};
    }
    static void writeFile(const kit::Json& entries, const kit::Json& setAside = nullptr) {
        kit::Json f = {{"version", 1}, {"entries", entries}};
        if (!setAside.is_null()) f["setAside"] = setAside;
        std::ofstream(path()) << f.dump();
    }
    void send(InFlight& guard, RoadCalls& calls, const char* sum = "8") {
        guard.send([&] { MVToolSupport::gated(M::POST, MVToolSupport::url("act"), {}, calls.success(), calls.failure()); },
                   {.road = "act", .terms = {{"sum", sum}}});
    }
    static std::string path() { return kit::Paths::dataDir() + "/" + PendingRequests::kFileName; }
    static kit::Json file() {
        std::ifstream in(path());
        return kit::Json::parse(in, nullptr, false);
    }
    static std::size_t kept() {
        const kit::Json f = file();
        return f.is_object() && f.contains("entries") ? f["entries"].size() : 0;
    }
    // The program ends (its screens with it) and starts again on the same folder.
    void restart() {
        PendingRequests::reset();
        PendingRequests::shared().activate();
    }

    static constexpr const char* kOwner = "13812345678";
};

// Written before the request leaves, mode 0600; forgotten once it is answered.
TEST_F(PendingRequestsTest, ARequestIsOnDiskBeforeItLeavesAndGoneOnceAnswered) {
    std::promise<void> answer;
    server.route("POST", "act", StubReply::json(kOk).heldUntil(answer.get_future().share()));
    InFlight guard("transfers");
    RoadCalls calls;
    send(guard, calls);
    ASSERT_TRUE(answerUntil([&] { return requestsTo("POST", "act") == 1; }));
    const kit::Json f = file();
    ASSERT_EQ(kept(), 1u);
    EXPECT_EQ(f["entries"][0]["state"], "out");
    EXPECT_EQ(f["entries"][0]["account"], kOwner);
    EXPECT_EQ(f["entries"][0]["what"], "转账8元");
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    answer.set_value();
    settle(0);
    EXPECT_EQ(calls.successes, 1);
    EXPECT_EQ(kept(), 0u);
}

// A run that ended with a request out, or its outcome unknown, leaves it to
// the next run: looked for at the start, told by name when found; not found,
// still unknown until ten seconds from the loss (for one whose reply never
// came, from the time-out), then said not done by name and still looked for.
TEST_F(PendingRequestsTest, ARestartLooksForWhatTheLastRunLeftUnknown) {
    struct Case {
        const char* what;
        bool lostBeforeTheEnd;  // else the run ended with it out, two seconds after it left
        const char* truth;
        const char* toldAtStart;
        bool busyAtStart;
    };
    const Case cases[] = {
        {"lost, then found", true, "done", "上一笔转账8元已提交", false},
        {"out, then found", false, "done", "上一笔转账8元已提交", false},
        {"lost, not there yet", true, "not done", "", true},
        {"out, not there yet", false, "not done", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearLog();
        truthSays("not done");
        if (c.lostBeforeTheEnd) {
            server.route("POST", "act", StubReply::dropped());
            RoadCalls calls;
            InFlight guard("transfers");
            send(guard, calls);
            ASSERT_TRUE(answerUntil([&] { return calls.failures == 1; }));
            // What that run said goes with it.
            settle(4);
        } else {
            const long long left = kit::wallClockMillis() - 2'000;
            std::ofstream(path()) << kit::Json{{"version", 1},
                                               {"entries", kit::Json::array({{{"id", "r1"},
                                                                              {"account", kOwner},
                                                                              {"key", "transfers"},
                                                                              {"road", "act"},
                                                                              {"what", "转账8元"},
                                                                              {"terms", {{"sum", "8"}}},
                                                                              {"before", nullptr},
                                                                              {"state", "out"},
                                                                              {"sentAt", left},
                                                                              {"lostAt", 0}}})}}
                                         .dump();
        }
        truthSays(c.truth);
        restart();
        settle(1);
        EXPECT_EQ(noticeText(), c.toldAtStart);
        InFlight again("transfers");
        EXPECT_EQ(again.busy(), c.busyAtStart);
        if (c.busyAtStart) {
            bool told = false;
            for (int second = 0; second < 30 && !told; ++second) {
                settle(1);
                told = noticeText() == "上一笔转账8元暂未查到，请稍后查看记录";
            }
            EXPECT_TRUE(told);
            EXPECT_FALSE(again.busy());
            ASSERT_EQ(PendingRequests::shared().outstanding("transfers").size(), 1u);
        }
        EXPECT_EQ(requestsTo("POST", "act"), c.lostBeforeTheEnd ? 1u : 0u);
        settle(3);
        world->forgetUnsettled();
    }
}

// Another account signed in on the same machine neither sees nor settles
// what the first left: its presses send, nothing is looked for; the first
// signed in again finds it.
TEST_F(PendingRequestsTest, AnotherAccountNeverSeesOrSettlesThem) {
    server.route("POST", "act", StubReply::dropped());
    truthSays("not done");
    InFlight guard("transfers");
    RoadCalls calls;
    send(guard, calls);
    settle(0);
    ASSERT_TRUE(guard.busy());

    world->signIn("token-2", "13900000000");
    PendingRequests::shared().activate();
    truthSays("done");
    const std::size_t looks = requestsTo("GET", "truth");
    settle(InFlight::kConfirmAfter);
    EXPECT_EQ(requestsTo("GET", "truth"), looks);
    EXPECT_FALSE(guard.busy());
    EXPECT_TRUE(guard.mayStart());
    EXPECT_TRUE(PendingRequests::shared().outstanding("transfers").empty());
    // Its list read does not settle the first's either.
    MVToolSupport::gated(M::GET, MVToolSupport::url("truth"), {}, nullptr, nullptr, MVToolSupport::Indicator::Silent);
    settle(1);
    EXPECT_TRUE(notices().empty());

    world->signIn("token-1", kOwner);
    PendingRequests::shared().activate();
    settle(1);
    EXPECT_EQ(noticeText(), "上一笔转账8元已提交");
    // Kept done a while, so that the same terms again are asked about.
    const auto kept = PendingRequests::shared().outstanding("transfers");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].second, "done");
}

// What cannot be read is set aside in the file and never acted on; the
// rest is kept. A file that is no JSON at all is moved aside whole.
TEST_F(PendingRequestsTest, WhatCannotBeReadIsSetAsideNeverACrash) {
    const kit::Json good = {{"id", "g1"},       {"account", kOwner}, {"key", "transfers"}, {"road", "act"},
                            {"what", "转账8元"}, {"terms", {{"sum", "8"}}}, {"before", nullptr},
                            {"state", "unknown"}, {"sentAt", kit::wallClockMillis() - 60'000},
                            {"lostAt", kit::wallClockMillis() - 45'000}};
    const auto with = [&](const char* key, kit::Json value) {
        kit::Json e = good;
        e["id"] = std::string("bad-") + key;
        if (value.is_discarded()) e.erase(key);
        else e[key] = std::move(value);
        return e;
    };
    const kit::Json entries = kit::Json::array({
        good,
        "an entry that is text",
        with("id", kit::Json::value_t::discarded),
        with("state", "lost in thought"),
        with("terms", "8"),
        with("sentAt", "yesterday"),
        with("road", "teleport"),
        good,  // the same id twice
    });
    {
        std::ofstream out(path());
        out << kit::Json{{"version", 1}, {"entries", entries}}.dump();
    }
    truthSays("done");
    restart();
    settle(1);
    // The good one is looked for and told; the one of an unknown kind is set aside when looked for.
    EXPECT_EQ(noticeText(), "上一笔转账8元已提交");
    const kit::Json f = file();
    ASSERT_EQ(f["entries"].size(), 1u);
    EXPECT_EQ(f["entries"][0]["state"], "done");
    EXPECT_EQ(f["setAside"].size(), 7u);

    {
        std::ofstream out(path());
        out << "{\"entries\": [";
    }
    restart();
    EXPECT_TRUE(PendingRequests::shared().outstanding("").empty());
    bool movedAside = false;
    for (const auto& item : std::filesystem::directory_iterator(kit::Paths::dataDir()))
        movedAside = movedAside || item.path().filename().string().rfind(std::string(PendingRequests::kFileName) + ".corrupt", 0) == 0;
    EXPECT_TRUE(movedAside);
}

// A request that cannot be written down first does not leave: the press says
// so and the control is free.
TEST_F(PendingRequestsTest, ARequestThatCannotBeRememberedDoesNotLeave) {
    server.route("POST", "act", StubReply::json(kOk));
    PendingRequests::reset();
    std::filesystem::create_directories(path());
    InFlight guard("transfers");
    RoadCalls calls;
    send(guard, calls);
    settle(0);
    EXPECT_EQ(requestsTo("POST", "act"), 0u);
    EXPECT_EQ(noticeText(), PendingRequests::kNotKeptNotice);
    EXPECT_FALSE(guard.busy());
    std::filesystem::remove_all(path());
    PendingRequests::reset();
    settle(3);
    send(guard, calls);
    settle(0);
    EXPECT_EQ(requestsTo("POST", "act"), 1u);
    EXPECT_EQ(calls.successes, 1);
}

// The same terms again after a lost reply go only on the person's word, and
// then both are kept: the records of those terms since the first left are
// counted against them, oldest first, those of requests known done taken
// out. The earlier one is never put out of mind by the new one.
TEST_F(PendingRequestsTest, TheSameTermsAgainAreCountedAgainstTheirRecords) {
    struct Case {
        const char* what;
        bool secondAnswered;  // the second's reply came (it was made), else it was lost too
        std::vector<int> records;
        std::vector<std::string> states;  // of the first and the second once those records are read
        const char* told;
    };
    const Case cases[] = {
        {"both lost, one record", false, {1}, {"done", "doubted"}, "上一笔记账8元已提交"},
        {"both lost, two records", false, {1, 2}, {"done", "done"}, "上一笔记账8元已提交（另有1条请求的结果，请查看记录）"},
        {"the second made, its record alone", true, {2}, {"doubted", "done"}, ""},
        {"the second made, two records", true, {1, 2}, {"done"}, "上一笔记账8元已提交"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearLog();
        recordsSay({7}, "9");  // another sum's, listed before
        server.route("POST", "tally", StubReply::dropped());
        InFlight guard("tallies");
        RoadCalls calls;
        tally(guard, calls, kit::Json::array({7}));
        settle(InFlight::kConfirmAfter);
        EXPECT_EQ(noticeText(), PendingRequests::kNotFoundNotice);
        settle(3);

        // Pressed again with the same sum: looked for, then asked.
        bool pressed = false;
        std::function<void()> press = [&] {
            if (!guard.mayStart(press, {{"sum", "8"}})) return;
            pressed = true;
            tally(guard, calls, kit::Json::array({7}));
        };
        server.route("POST", "tally", c.secondAnswered ? StubReply::json(kOk) : StubReply::dropped());
        press();
        settle(1);
        EXPECT_FALSE(pressed);
        EXPECT_EQ(questionText(), "上一笔记账8元暂未查到，可能仍在处理，确定再记账8元？");
        answerQuestion(true);
        settle(1);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(requestsTo("POST", "tally"), 2u);
        if (!c.secondAnswered) settle(InFlight::kConfirmAfter);
        settle(3);

        std::vector<int> shown = {7};
        shown.insert(shown.end(), c.records.begin(), c.records.end());
        kit::Json data = kit::Json::array();
        for (const int n : shown) data.push_back({{"sum", n == 7 ? "9" : "8"}, {"n", n}});
        server.route("GET", "records", StubReply::json({{"success", true}, {"data", data}}));
        MVToolSupport::gated(M::GET, MVToolSupport::url("records"), {}, nullptr, nullptr, MVToolSupport::Indicator::Silent);
        settle(1);
        std::vector<std::string> states;
        for (const auto& [id, state] : PendingRequests::shared().outstanding("tallies")) states.push_back(state);
        EXPECT_EQ(states, c.states);
        if (*c.told) EXPECT_EQ(noticeText(), c.told);
        settle(3);
        world->forgetUnsettled();
    }
}

// A question asked of one not found yet speaks of what was known then: found
// done while it is up, the question goes and the finding is told; the next
// press of those terms asks again, of what is known now.
TEST_F(PendingRequestsTest, AQuestionOvertakenByTheTruthGoes) {
    recordsSay({7}, "9");
    server.route("POST", "tally", StubReply::dropped());
    InFlight guard("tallies");
    RoadCalls calls;
    tally(guard, calls, kit::Json::array({7}));
    settle(InFlight::kConfirmAfter);
    settle(3);
    std::function<void()> press = [&] {
        if (guard.mayStart(press, {{"sum", "8"}})) tally(guard, calls, kit::Json::array({7}));
    };
    press();
    settle(1);
    ASSERT_EQ(questionText(), "上一笔记账8元暂未查到，可能仍在处理，确定再记账8元？");
    // The records show it made while the person reads.
    server.route("GET", "records",
                 StubReply::json({{"success", true},
                                  {"data", kit::Json::array({{{"sum", "9"}, {"n", 7}}, {{"sum", "8"}, {"n", 1}}})}}));
    MVToolSupport::gated(M::GET, MVToolSupport::url("records"), {}, nullptr, nullptr, MVToolSupport::Indicator::Silent);
    settle(1);
    EXPECT_EQ(questionText(), "");
    EXPECT_EQ(noticeText(), "上一笔记账8元已提交");
    settle(3);
    press();
    settle(1);
    EXPECT_EQ(questionText(), "上一笔记账8元已提交，确定再记账8元？");
    EXPECT_EQ(requestsTo("POST", "tally"), 1u);
    answerQuestion(false);
    settle(3);
}

// An entry reached past its time (the program started again the next day,
// or its looks ran out) is said never found, once, with where to look, and
// forgotten; nothing of it is read after it is gone.
TEST_F(PendingRequestsTest, AnEntryPastItsTimeIsToldNeverFound) {
    struct Case {
        const char* what;
        StubReply truth;
        double lostAgo;
    };
    const Case cases[] = {
        {"a day old, not there", StubReply::json({{"success", true}, {"data", "not done"}}), 86'400},
        {"a day old, no answer", StubReply::dropped(), 86'400},
        {"an hour old, unread", StubReply::json({{"success", true}, {"data", "no list"}}), 3'600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.route("GET", "truth", c.truth);
        writeFile(kit::Json::array({written("r1", "unknown", c.lostAgo)}));
        restart();
        settle(1);
        EXPECT_EQ(noticeText(), "上一笔转账8元始终未查到，请在记录中核对");
        EXPECT_TRUE(PendingRequests::shared().outstanding("transfers").empty());
        InFlight guard("transfers");
        EXPECT_TRUE(guard.mayStart());
        settle(3);
        world->forgetUnsettled();
    }
}

// A loss stamped ahead of now (the clock put back between two runs, as a time
// service does) counts from now: it is not held unknown for the hour.
TEST_F(PendingRequestsTest, AStampAheadOfNowIsNow) {
    truthSays("not done");
    writeFile(kit::Json::array({written("r1", "unknown", -3'600)}));
    restart();
    settle(1);
    InFlight guard("transfers");
    EXPECT_TRUE(guard.busy());
    settle(InFlight::kConfirmAfter);
    EXPECT_FALSE(guard.busy());
    EXPECT_EQ(noticeText(), "上一笔转账8元暂未查到，请稍后查看记录");
}

// A file of two thousand entries of the account and a huge entry set aside:
// one read of the list looks for them all, what they turned out to be is one
// notice, and what is set aside is kept within its bound.
TEST_F(PendingRequestsTest, AFileOfManyEntriesCostsOneLook) {
    kit::Json entries = kit::Json::array();
    for (int i = 0; i < 2000; ++i) entries.push_back(written("r" + std::to_string(i), "unknown", 20));
    writeFile(entries, kit::Json::array({std::string(2'000'000, 'x')}));
    truthSays("done");
    restart();
    settle(1);
    EXPECT_EQ(requestsTo("GET", "truth"), 1u);
    EXPECT_EQ(noticeText(), "上一笔转账8元已提交（另有1999条请求的结果，请查看记录）");
    settle(50);
    EXPECT_EQ(requestsTo("GET", "truth"), 1u);
    const kit::Json f = file();
    EXPECT_LE(f["setAside"].dump().size(), PendingRequests::kSetAsideBytes);
    EXPECT_LT(std::filesystem::file_size(path()), 1'000'000u);
}

}  // namespace
