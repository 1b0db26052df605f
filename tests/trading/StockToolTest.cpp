/*
 * Tests how MVStockInfoTool keeps its stored stock list in step with the service. The fixture
 * closes the tool's store before and after every test. A test seeds rows with saveStockInfo and an
 * "info_version" default, routes a stubbed GET "info" reply, and calls getStockInfoWithParam. It
 * then settles the loop and checks the callbacks, the stored codes, the stored version, the
 * request that was sent and the notice text. A reply table covers how flags, versions and row
 * shapes decide whether the list is replaced; further tests cover a replacement refused midway,
 * the demo service's full list and its search, a corrupt database file and an unreachable host.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "app/Service.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"
#include "standin/DemoService.h"
#include "trading/MVStockInfoTool.h"
#include "StockRows.h"

namespace {

using standin::StubReply;

// Shorter name that keeps the seed list below on one line.
constexpr auto row = stockRow;

// The list every table case is reseeded with; its codes, in this order, are oldCodes in the table
// test.
const std::vector<MVStockInfoModel> kOldList = {row("600000", "浦发银行", "PFYH"), row("000001", "平安银行", "PAYH")};
// A list as the service sends it, each row an object with keys c, n and s; a successful
// replacement leaves exactly these two codes in this order.
const kit::Json kNewRows = kit::Json::array({{{"c", "600519"}, {"n", "贵州茅台"}, {"s", "GZMT"}},
                                             {{"c", "300059"}, {"n", "东方财富"}, {"s", "DFCF"}}});

class StockToolTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        // Closing here and in TearDown means no test inherits a store left open by the one before.
        MVStockInfoTool::close();
    }
    void TearDown() override {
        MVStockInfoTool::close();
        RoadFixture::TearDown();
    }
    // An empty condition returns every stored row, so this is the whole list in stored order;
    // comparisons against it are order-sensitive.
    std::vector<std::string> storedCodes() {
        std::vector<std::string> out;
        for (const auto& r : MVStockInfoTool::queryWithCondition("")) out.push_back(r.c);
        return out;
    }
};

// One row of the reply table: the stubbed reply, whether the success and failure callbacks each
// run once, the codes stored afterwards and the expected info_version default.
struct ReplyCase {
    const char* name;
    StubReply reply;
    bool successCalled;
    bool failureCalled;
    std::vector<std::string> codesAfter;
    kit::Json versionAfter;
};

// Reading the table: rows lacking c, n or s, or that are not objects, are dropped, and if none
// remain nothing is stored and neither callback runs. Numeric cells are stored as text. A text
// code replaces the version, while a missing or null code keeps 3. A code over 32 characters, with
// a newline, or that is not text rejects the whole reply. Only HTTP errors and bodies that are not
// a JSON object reach the failure callback.
TEST_F(StockToolTest, ReplyJudgementAsATable) {
    const std::vector<std::string> oldCodes = {"600000", "000001"};
    const std::vector<std::string> newCodes = {"600519", "300059"};
    auto reply = [](kit::Json body) { return StubReply::json(body); };
    kit::Json withBrokenRows = kNewRows;
    // One row without c inserted among the good ones, one without n appended, and a bare string;
    // the case expects all three dropped and the two good rows kept.
    withBrokenRows.insert(withBrokenRows.begin() + 1, kit::Json{{"n", "无代码"}, {"s", "WDM"}});
    withBrokenRows.push_back(kit::Json{{"c", "600001"}, {"s", "WMC"}});
    withBrokenRows.push_back("600002");
    const std::vector<ReplyCase> cases = {
        {"current", reply({{"success", true}, {"message", "已是最新"}, {"code", 3}}), true, false, oldCodes, 3},
        {"new list", reply({{"success", false}, {"message", "更新"}, {"code", 5}, {"data", kNewRows}}), true, false,
         newCodes, 5},
        {"new list, text version", reply({{"success", false}, {"code", "v7"}, {"data", kNewRows}}), true, false,
         newCodes, "v7"},
        {"new list, no version", reply({{"success", false}, {"data", kNewRows}}), true, false, newCodes, 3},
        {"new list, null version", reply({{"success", false}, {"code", nullptr}, {"data", kNewRows}}), true, false,
         newCodes, 3},
        {"no data", reply({{"success", false}, {"message", "错误"}, {"code", 9}}), false, false, oldCodes, 3},
        {"null data", reply({{"success", false}, {"code", 9}, {"data", nullptr}}), false, false, oldCodes, 3},
        {"empty list", reply({{"success", false}, {"code", 9}, {"data", kit::Json::array()}}), false, false,
         oldCodes, 3},
        {"data not a list", reply({{"success", false}, {"code", 9}, {"data", {{"c", "1"}}}}), false, false,
         oldCodes, 3},
        {"row with null code",
         reply({{"success", false}, {"code", 9}, {"data", {{{"c", nullptr}, {"n", "x"}, {"s", "X"}}}}}), false,
         false, oldCodes, 3},
        {"row without pinyin", reply({{"success", false}, {"code", 9}, {"data", {{{"c", "1"}, {"n", "x"}}}}}),
         false, false, oldCodes, 3},
        {"row not an object", reply({{"success", false}, {"code", 9}, {"data", {"600000"}}}), false, false,
         oldCodes, 3},
        {"numeric cells", reply({{"success", false}, {"code", 6}, {"data", {{{"c", 600000}, {"n", "x"}, {"s", 1}}}}}),
         true, false, {"600000"}, 6},
        {"success as text", reply({{"success", "true"}, {"code", 9}, {"data", kNewRows}}), true, false, oldCodes, 3},
        {"http 500", StubReply::json({{"success", false}, {"data", kNewRows}}, 500), false, true, oldCodes, 3},
        {"not json", StubReply::brokenJson(), false, true, oldCodes, 3},
        {"not an object", reply(kNewRows), false, true, oldCodes, 3},
        {"broken rows among good ones", reply({{"success", false}, {"code", 5}, {"data", withBrokenRows}}), true,
         false, newCodes, 5},
        {"version too long", reply({{"success", false}, {"code", std::string(33, '7')}, {"data", kNewRows}}), false,
         false, oldCodes, 3},
        {"version over two lines", reply({{"success", false}, {"code", "7\nX-Other: 1"}, {"data", kNewRows}}),
         false, false, oldCodes, 3},
        {"version not a text", reply({{"success", false}, {"code", {{"v", 7}}}, {"data", kNewRows}}), false, false,
         oldCodes, 3},
        {"version of 10,000 digits", reply({{"success", false}, {"code", std::string(10000, '9')}, {"data", kNewRows}}),
         false, false, oldCodes, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reseeded every pass because earlier cases replace the list and the version.
        ASSERT_TRUE(MVStockInfoTool::saveStockInfo(kOldList));
        defaults().set("info_version", 3);
        // Shown first so every case can check that the reply hides it; alerts are hidden so the
        // notice text belongs to this case alone.
        MVWaitingIndicator::show("加载中...");
        Service::hideAlertView();
        server.route("GET", "info", c.reply);
        RoadCalls calls;
        // The parameter object is not sent: the request's query stays empty.
        MVStockInfoTool::getStockInfoWithParam({{"ignored", 1}}, calls.success(), calls.failure());
        settle(0);
        // settle(0) delivers the reply; advancing the loop one more step lets work queued after it
        // run before the checks.
        loop.advance(1);
        EXPECT_EQ(calls.successes, c.successCalled ? 1 : 0);
        EXPECT_EQ(calls.failures, c.failureCalled ? 1 : 0);
        EXPECT_EQ(storedCodes(), c.codesAfter);
        EXPECT_EQ(defaults().get("info_version"), c.versionAfter);
        auto r = server.lastRequest();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->rawQuery, "");  // the parameters are not sent
        // The stored version travels as the info_version header, written as the text "3".
        EXPECT_EQ(r->header("info_version"), "3");
        // The road shows no message of this endpoint; only a transport failure speaks.
        EXPECT_EQ(noticeText(), c.failureCalled ? "加载失败" : "");
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
    }
}

TEST_F(StockToolTest, AFailedReplacementKeepsListAndVersion) {
    // The trigger below aborts the insert of code BAD, the third row, after the two good rows; the
    // old list and version 3 must survive, so a replacement is all or nothing.
    ASSERT_TRUE(MVStockInfoTool::saveStockInfo(kOldList));
    defaults().set("info_version", 3);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(MVStockInfoTool::databasePath().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER refuse BEFORE INSERT ON t_stock WHEN NEW.c = 'BAD' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The raw handle is closed before the tool opens the same file.
    sqlite3_close(raw);
    kit::Json rows = kNewRows;
    rows.push_back({{"c", "BAD"}, {"n", "坏"}, {"s", "H"}});
    server.route("GET", "info", StubReply::json({{"success", false}, {"code", 4}, {"data", rows}}));
    RoadCalls calls;
    MVStockInfoTool::getStockInfoWithParam(nullptr, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"600000", "000001"}));
    EXPECT_EQ(defaults().get("info_version"), 3);
}

// With no version stored, the first request carries no info_version header and the whole demo list
// of at least 300 rows is stored along with the demo's version.
TEST_F(StockToolTest, FirstLaunchAndAfterLogoutFetchTheWholeList) {
    standin::DemoService demo(server);
    const std::size_t shipped = demo.stockList().size();
    ASSERT_GE(shipped, 300u);

    RoadCalls calls;
    MVStockInfoTool::getStockInfoWithParam(nullptr, calls.success(), calls.failure());
    settle(0);
    EXPECT_FALSE(server.lastRequest()->hasHeader("info_version"));
    EXPECT_EQ(calls.successes, 1);
    EXPECT_EQ(MVStockInfoTool::queryWithCondition("").size(), shipped);
    EXPECT_EQ(defaults().get("info_version"), demo.stockListVersion());

    // Current now: the version travels and nothing changes.
    MVStockInfoTool::getStockInfoWithParam(nullptr, calls.success(), calls.failure());
    settle(0);
    // The version is sent as decimal text.
    EXPECT_EQ(server.lastRequest()->header("info_version"), std::to_string(demo.stockListVersion()));
    EXPECT_EQ(calls.successes, 2);

    // A newer list replaces the old one completely.
    demo.setStockList(demo.stockListVersion() + 1, kNewRows);
    MVStockInfoTool::getStockInfoWithParam(nullptr, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"600519", "300059"}));

    // Logout forgets the version, not the rows; the next download asks for everything.
    Service::logout();
    EXPECT_EQ(storedCodes().size(), 2u);
    MVStockInfoTool::getStockInfoWithParam(nullptr, calls.success(), calls.failure());
    settle(0);
    EXPECT_FALSE(server.lastRequest()->hasHeader("info_version"));
}

// A query matches a row by code, name or pinyin; lowercase pinyin finds the row; "%" finds
// nothing, so it is not taken as a wildcard.
TEST_F(StockToolTest, DemoListSearchesByCodeNameAndPinyin) {
    standin::DemoService demo(server);
    MVStockInfoTool::getStockInfoWithParam(nullptr, nullptr, nullptr);
    settle(0);
    auto codesOf = [](const std::vector<MVStockInfoModel>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.c);
        return out;
    };
    EXPECT_EQ(codesOf(MVStockInfoTool::queryWithCondition("600519")), std::vector<std::string>{"600519"});
    EXPECT_EQ(codesOf(MVStockInfoTool::queryWithCondition("茅台")), std::vector<std::string>{"600519"});
    EXPECT_EQ(codesOf(MVStockInfoTool::queryWithCondition("gzmt")), std::vector<std::string>{"600519"});
    for (const auto& r : MVStockInfoTool::queryWithCondition("600")) {
        EXPECT_TRUE(r.c.find("600") != std::string::npos || r.n.find("600") != std::string::npos ||
                    r.s.find("600") != std::string::npos);
    }
    EXPECT_GE(MVStockInfoTool::queryWithCondition("600").size(), 50u);
    EXPECT_TRUE(MVStockInfoTool::queryWithCondition("%").empty());
}

TEST_F(StockToolTest, CorruptStoreIsRebuiltAndTheVersionForgotten) {
    ASSERT_TRUE(MVStockInfoTool::saveStockInfo(kOldList));
    MVStockInfoTool::close();
    // After close the file is overwritten with 8192 bytes that are not a database.
    std::ofstream(MVStockInfoTool::databasePath(), std::ios::trunc) << std::string(8192, 'z');
    defaults().set("info_version", 3);
    // initialize must start an empty store and forget the version, so the next download asks for
    // the whole list, and saving must work again.
    MVStockInfoTool::initialize();
    EXPECT_TRUE(storedCodes().empty());
    EXPECT_FALSE(defaults().has("info_version"));
    EXPECT_TRUE(MVStockInfoTool::saveStockInfo(kOldList));
    EXPECT_EQ(storedCodes().size(), 2u);
}

TEST_F(StockToolTest, UnreachableServiceGoesToFailure) {
    // Nothing listens on port 1 of the local host, so the call fails at transport: the failure
    // callback runs once and the notice shows.
    ZTHTTPClient::setBaseURL("http://127.0.0.1:1/");
    RoadCalls calls;
    MVStockInfoTool::getStockInfoWithParam(nullptr, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(calls.failures, 1);
    EXPECT_EQ(noticeText(), "加载失败");
}

}  // namespace
