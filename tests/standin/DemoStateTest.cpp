#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "kit/foundation/TempDir.h"
#include "standin/DemoPrices.h"
#include "standin/DemoStore.h"

namespace {

using demotest::DemoFixture;
using demotest::kCard;
using demotest::kIdentity;

class DemoState : public demotest::DemoFileFixture {
protected:
    std::string fileText() const { return fileText(path()); }
    static std::string fileText(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    kit::Json ask(const std::string& method, const std::string& path, kit::Json params = kit::Json::object()) {
        return http.ask(*server, method, path, std::move(params));
    }

    kit::Json ask(const std::string& method, const std::string& path, kit::Json params,
                  const std::string& token) {
        return http.ask(*server, method, path, std::move(params), token);
    }
    // The folder's names, sizes and modes.
    std::vector<std::string> listing() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path())) {
            std::error_code ec;
            const auto size = e.is_regular_file() ? e.file_size(ec) : 0;
            out.push_back(e.path().string() + " " + std::to_string(size) + " " +
                          std::to_string(static_cast<int>(e.status().permissions())));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    demotest::Loopback http;
};

TEST_F(DemoState, ASignedUpUserIsStillKnownAfterARestart) {
    const kit::Json started = call("POST", "user/start", {{"cell", "13800000005"}}, "");
    const kit::Json signedUp = call("POST", "user/verify",
                                    {{"cell", "13800000005"}, {"bizCode", started["bizCode"]}, {"userInput", "246810"}},
                                    "");
    const std::string token = signedUp["data"]["api_token"];
    call("POST", "user/set_nick", {{"nick", "阿强"}}, token);
    call("POST", "user/set_password", {{"password", "135790"}}, token);
    call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", kIdentity}}, token);
    const kit::Json sent = call("POST", "user/bind_card", {{"province", "浙江省"}, {"city", "杭州市"}, {"cardNo", kCard},
                                                           {"cell", "13900000009"}, {"channelCode", "BOC"}},
                                token);
    call("POST", "user/verify_bind", {{"orderId", sent["data"]["order_id"]}, {"code", "246810"}}, token);
    const kit::Json placed = call("POST", "trade/recharge", {{"amount", "500"}}, token);
    call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", placed["data"]["order_id"]}}, token);
    for (int i = 0; i < 3; ++i)
        call("GET", "trade/query_order_status", {{"orderId", placed["data"]["order_id"]}}, token);

    restart();
    const auto u = users().userWithToken(token);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->cell, "13800000005");
    EXPECT_EQ(u->nick, "阿强");
    EXPECT_EQ(u->name, "张三");
    EXPECT_TRUE(u->tradePassword.matches("135790"));
    EXPECT_TRUE(demo->hasAccount(token));
    // The token works as before, and the number signs in as a known one.
    const kit::Json entry = call("GET", "trade/recharge", {}, token);
    EXPECT_EQ(entry["next_step"], 6);
    EXPECT_EQ(entry["data"]["amount"], "500.00");
    EXPECT_EQ(entry["data"]["bankName"], "中国银行");
    EXPECT_EQ(call("GET", "walletRecords", {{"page", 1}}, token)["data"]["data"].size(), 1u);
    EXPECT_EQ(call("POST", "user/start", {{"cell", "13800000005"}}, "")["bizCode"], 1002);
    const kit::Json again = call("POST", "user/verify", {{"cell", "13800000005"}, {"bizCode", 1002}, {"userInput", "246810"}}, "");
    EXPECT_EQ(again["data"]["api_token"], token);
    // A reset still checks the identity number on record.
    const kit::Json sms = call("POST", "user/update_password_sms", {}, token);
    call("POST", "user/update_verify", {{"bizCode", sms["bizCode"]}, {"userInput", "246810"}}, token);
    EXPECT_EQ(call("POST", "user/verify_id_card", {{"idCard", kIdentity}}, token)["success"], true);
}

TEST_F(DemoState, TheFileIsTheOwnersAloneAndHoldsNoSecretInClear) {
    addUser(5);
    const kit::Json placed = call("POST", "trade/recharge", {{"amount", "5000"}});
    call("POST", "trade/verify_recharge",
         {{"code", "246810"}, {"orderId", placed["data"]["order_id"]}, {"tradePassword", "135790"}});
    struct stat st{};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = fileText();
    EXPECT_NE(text.find("13800000001"), std::string::npos);
    for (const std::string& secret : {std::string("135790"), kIdentity, kCard, std::string("246810")})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // Written whole each time: no temporary file is left beside it.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path()).parent_path())) {
        ++files;
        EXPECT_EQ(e.path().filename(), "standin-users.json");
    }
    EXPECT_EQ(files, 1u);
}

// Each file set aside keeps a name of its own: none replaces one kept before.
TEST_F(DemoState, ACorruptFileStartsEmptyAndIsKeptAside) {
    addUser(2);
    const std::pair<std::string, const char*> kept[] = {{"{\"users\": [ {\"cell\"", ".corrupt"},
                                                        {"[1, 2]", ".corrupt-2"},
                                                        {"\xff\xfe", ".corrupt-3"},
                                                        {"{\"users\": \"none\"}", ".corrupt-4"}};
    for (const auto& [junk, name] : kept) {
        SCOPED_TRACE(junk);
        demo.reset();
        std::ofstream(path()) << junk;
        testing::internal::CaptureStderr();
        restart();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "marvolt demo: " + path() + " cannot be read: kept in " + path() + name + "\n");
        EXPECT_FALSE(users().userWithToken("token-1"));
        EXPECT_EQ(call("GET", "trade/recharge")["success"], false);
    }
    for (const auto& [junk, name] : kept) EXPECT_EQ(fileText(path() + name), junk) << name;
    // The next change writes a good file again.
    addUser(2);
    restart();
    EXPECT_TRUE(users().userWithToken("token-1"));
}

// The entries that cannot be read are left out, and the file as it was is
// kept aside before the next write leaves them out for good.
TEST_F(DemoState, OddEntriesOfAGoodFileAreSkippedAndTheFileIsKeptAside) {
    demo.reset();
    const std::string original = R"({"version": 1, "users": [
        {"cell": "13800000001", "token": "token-1", "nick": "阿强", "money": {"availableMoney": "12.50"}},
        {"cell": "13800000001", "token": "token-9"},
        {"cell": "bad", "token": "token-2"},
        {"cell": "13800000003"},
        42
    ]})";
    std::ofstream(path()) << original;
    testing::internal::CaptureStderr();
    restart();
    EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with(": kept in " + path() + ".corrupt\n"));
    EXPECT_TRUE(users().userWithToken("token-1"));
    for (const char* gone : {"token-9", "token-2"}) EXPECT_FALSE(users().userWithToken(gone)) << gone;
    EXPECT_FALSE(users().user("13800000003"));
    const kit::Json entry = call("GET", "trade/recharge");
    EXPECT_EQ(entry["next_step"], 3);
    EXPECT_EQ(entry["data"]["amount"], "12.50");
    call("POST", "user/set_nick", {{"nick", "阿明"}});
    EXPECT_EQ(fileText(path() + ".corrupt"), original);
    EXPECT_EQ(fileText().find("token-2"), std::string::npos);
}

// A damaged line costs its account alone: the other accounts are read, the
// line's text is kept beside the file under a name of its own, said once, and
// the file is written anew without it. A file cut short, or damaged at its
// head or tail, gives the accounts of the lines that read whole, and is kept
// as it was. Nothing is left out that is not kept aside.
TEST_F(DemoState, ADamagedLineCostsItsAccountAlone) {
    const std::string cells[] = {"13800000001", "13800000002", "13800000003"};
    for (int i = 0; i < 3; ++i) {
        standin::DemoUsers::User u;
        u.cell = cells[i];
        u.token = "token-" + std::to_string(i + 1);
        u.nick = "客户";
        users().addUser(u);
    }
    demo.reset();
    const std::string good = fileText();
    std::vector<std::string> lines;  // the head, three accounts, the tail
    for (std::size_t at = 0, nl; (nl = good.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(good.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 5u);
    auto file = [](const std::vector<std::string>& ls) {
        std::string out;
        for (const auto& l : ls) out += l + "\n";
        return out;
    };
    const std::string cut = lines[2].substr(0, lines[2].size() / 2);
    std::string unusable = lines[2];
    unusable.replace(unusable.find(cells[1]), cells[1].size(), "bad");
    const std::string fileCut = good.substr(0, good.find(lines[3]) + lines[3].size() / 2);
    struct Case {
        const char* what;
        std::string file;
        std::vector<int> known;
        const char* aside;
        std::string kept;
    };
    const Case cases[] = {
        {"a line cut short", file({lines[0], lines[1], cut, lines[3], lines[4]}), {0, 2}, ".damaged", cut + "\n"},
        {"a line that is no JSON", file({lines[0], lines[1], "x\x01,", lines[3], lines[4]}), {0, 2}, ".damaged",
         "x\x01,\n"},
        {"a line naming no usable account", file({lines[0], lines[1], unusable, lines[3], lines[4]}), {0, 2},
         ".damaged", unusable + "\n"},
        {"an account's line twice", file({lines[0], lines[1], lines[1], lines[3], lines[4]}), {0, 2}, ".damaged",
         lines[1] + "\n"},
        {"two lines run together", file({lines[0], lines[1] + lines[2], lines[3], lines[4]}), {2}, ".damaged",
         lines[1] + lines[2] + "\n"},
        {"the file cut short", fileCut, {0, 1}, ".corrupt", fileCut},
        {"its head damaged", file({"{\"counter\":", lines[1], lines[2], lines[3], lines[4]}), {0, 1, 2}, ".corrupt",
         file({"{\"counter\":", lines[1], lines[2], lines[3], lines[4]})},
        {"its tail damaged", file({lines[0], lines[1], lines[2], lines[3], "],\"vers"}), {0, 1, 2}, ".corrupt",
         file({lines[0], lines[1], lines[2], lines[3], "],\"vers"})},
    };
    auto known = [&] {
        std::vector<int> found;
        for (int i = 0; i < 3; ++i)
            if (users().user(cells[i])) found.push_back(i);
        return found;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path()) << c.file;
        testing::internal::CaptureStderr();
        restart();
        users().flush();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(known(), c.known);
        EXPECT_EQ(fileText(path() + c.aside), c.kept);
        EXPECT_TRUE(said.ends_with(": kept in " + path() + c.aside + "\n")) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Written anew: the next start reads it whole.
        demo.reset();
        testing::internal::CaptureStderr();
        restart();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(known(), c.known);
        demo.reset();
        std::filesystem::remove(path() + c.aside);
    }

    // A second damage later goes beside the first, which stays as it was.
    const std::string first = file({lines[0], lines[1], cut, lines[3], lines[4]});
    std::ofstream(path()) << first;
    testing::internal::CaptureStderr();
    restart();
    users().flush();
    demo.reset();
    testing::internal::GetCapturedStderr();
    const std::string rewritten = fileText();
    const std::string secondCut = rewritten.substr(0, rewritten.find(lines[3]) + 20) + "\n" +
                                  rewritten.substr(rewritten.find(lines[3]) + lines[3].size() + 1);
    std::ofstream(path()) << secondCut;
    testing::internal::CaptureStderr();
    restart();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(path() + ".damaged"), cut + "\n");
    EXPECT_EQ(fileText(path() + ".damaged-2"), lines[3].substr(0, 20) + "\n");
    EXPECT_EQ(known(), std::vector<int>{0});
}

// A line that reads whole but whose items are not of the types the service
// writes (a price that is a list, an order that is a number, cash that is a
// number) is a damaged line: the routes would fail on it, or read it as
// nothing. Its account is set aside with its text, said once; the others load.
TEST_F(DemoState, ALineWithItemsOfTheWrongTypeIsADamagedLine) {
    for (int i = 1; i <= 3; ++i) addBareUser("1380000000" + std::to_string(i), "token-" + std::to_string(i));
    // The middle account holds one item of every kind the file keeps.
    demo->setMarketTime(1797048000000LL);
    demo->change("token-2", [](standin::DemoService::Account& a) {
        a.availableMoney = "50000.00";
        a.holdings.push_back({"600036", "招商银行", 100, kit::Decimal::parse("3500.00")});
        standin::DemoService::Loan loan;
        loan.id = "7";
        loan.status = 2;
        loan.borrowMoney = kit::Decimal(10000);
        a.loans.push_back(loan);
        a.readMessages.insert("s1");
    });
    ASSERT_EQ(ask("POST", "entrust/createBuy", {{"stockCode", "600036"}, {"entrustShares", "100"},
                                                 {"entrustPrice", standin::demoLimitUp("600036").toString(2)},
                                                 {"tradePassword", "135790"}}, "token-2")["success"],
              true);
    users().update("token-2", [](standin::DemoUsers::User& u) {
        u.withdrawals.emplace_back();
        u.withdrawals.back().amount = "100.00";
        u.recharges.emplace_back();
        u.recharges.back().orderId = "R1";
    });
    demo.reset();
    const std::string good = fileText();
    const std::size_t at = good.find('\n', good.find('\n') + 1) + 1;  // the middle account's line
    const std::size_t end = good.find('\n', at);
    const kit::Json entry = kit::Json::parse(good.substr(at, end - at - 1));  // without its comma
    for (const char* list : {"orders", "deals", "holdings", "loans", "withdrawals", "recharges", "readMessages"})
        ASSERT_EQ(entry[list].size(), 1u) << list;

    const struct {
        const char* what;
        const char* pointer;
        kit::Json value;  // discarded: the field taken out
    } cases[] = {
        {"an order whose price is a list", "/orders/0/entrustPrice", {9.5}},
        {"an order that is a number", "/orders/0", 7},
        {"an order without its price", "/orders/0/entrustPrice", kit::Json::value_t::discarded},
        {"a deal whose shares are a number", "/deals/0/businessShares", 100},
        {"a holding whose cost is a number", "/holdings/0/cost", 3500},
        {"a holding that is text", "/holdings/0", "600036"},
        {"a loan whose sum is an object", "/loans/0/borrowMoney", kit::Json::object()},
        {"a withdrawal that is a number", "/withdrawals/0", 100},
        {"a withdrawal whose status is text", "/withdrawals/0/confirmStatus", "1"},
        {"a recharge that is confirmed by text", "/recharges/0/confirmed", "yes"},
        {"the orders that are no list", "/orders", kit::Json::object()},
        {"cash that is a number", "/money/availableMoney", 50000},
        {"a nickname that is a number", "/nick", 42},
        {"a trade password that is text", "/tradePassword", "135790"},
        {"a read mark that is a number", "/readMessages/0", 1},
        {"read marks that are no list", "/readMessages", "s1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::Json bad = entry;
        const kit::Json::json_pointer where(c.pointer);
        if (c.value.is_discarded()) bad.at(where.parent_pointer()).erase(where.back());
        else bad[where] = c.value;
        const std::string line = bad.dump() + ",";
        std::ofstream(path()) << good.substr(0, at) + line + good.substr(end);
        testing::internal::CaptureStderr();
        restart();
        users().flush();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(users().userWithToken("token-1") && users().userWithToken("token-3"));
        EXPECT_FALSE(users().userWithToken("token-2"));
        EXPECT_EQ(ask("GET", "entrustsToday")["success"], true);
        EXPECT_EQ(fileText(path() + ".damaged"), line + "\n");
        EXPECT_EQ(said, "marvolt demo: 1 line of " + path() + " cannot be read: kept in " + path() + ".damaged\n");
        demo.reset();
        std::filesystem::remove(path() + ".damaged");
    }
    // The line as written reads back whole, every item with it.
    std::ofstream(path()) << good;
    testing::internal::CaptureStderr();
    restart();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    demo->setMarketTime(1797048000000LL);
    EXPECT_EQ(ask("GET", "entrustsToday", kit::Json::object(), "token-2")["data"].size(), 1u);
    EXPECT_EQ(ask("GET", "detailsToday", kit::Json::object(), "token-2")["data"].size(), 1u);
}

// A message marked read stays read after a restart, kept with the account;
// a line written before the marks were kept reads as before, its messages unread.
TEST_F(DemoState, ReadMarksAreKeptWithTheAccount) {
    addUser(2);
    const auto unread = [&] { return kit::integerValue(ask("GET", "msg/count")["data"]); };
    const auto firstPage = [&] { return ask("GET", "msg/list?pageIndex=1&pageSize=10&status=3&source=100")["data"]["data"]; };
    const long long before = unread();
    ASSERT_GE(before, 3);
    const kit::Json page = firstPage();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ask("PUT", "msg/mark?msgId=" + page[i]["id"].get<std::string>())["success"], true);
    ASSERT_EQ(unread(), before - 3);

    restart();
    EXPECT_EQ(unread(), before - 3);
    const kit::Json again = firstPage();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(again[i]["read"], "1") << i;
    EXPECT_EQ(again[3]["read"], "0");

    demo.reset();
    std::string text = fileText();
    const std::size_t marks = text.find(",\"readMessages\":[");
    ASSERT_NE(marks, std::string::npos);
    text.erase(marks, text.find(']', marks) + 1 - marks);
    std::ofstream(path()) << text;
    testing::internal::CaptureStderr();
    restart();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(users().userWithToken("token-1")->nick, "阿强");
    EXPECT_EQ(unread(), before);
}

// A users file that is there and cannot be read (left by a run as another
// user, or a folder in its place) stops the start: the service does not start
// empty, as if every account were gone, and nothing of the folder is renamed
// or removed. Once it is mended the accounts are there.
TEST_F(DemoState, AFileThatCannotBeReadStopsTheStartAndIsLeftAsItIs) {
    addUser(2);
    demo.reset();
    std::ofstream(path() + ".tmp-cut") << "left by a write cut short";
    const std::string kept = path() + "-kept";
    const struct {
        const char* what;
        std::function<void()> make, mend;
        int error;
    } cases[] = {
        {"a file its user may not read",
         [&] { std::filesystem::permissions(path(), std::filesystem::perms::none); },
         [&] { std::filesystem::permissions(path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write); },
         EACCES},
        {"a folder in its place",
         [&] {
             std::filesystem::rename(path(), kept);
             std::filesystem::create_directories(path() + "/inside");
         },
         [&] {
             std::filesystem::remove_all(path());
             std::filesystem::rename(kept, path());
         },
         EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const auto before = listing();
        {
            // Whoever may read any file (root) reads this one too: not while it starts.
            const WithoutReadingRights asAnyUser;
            if (c.error == EACCES && !asAnyUser.binds()) {
                c.mend();
                continue;
            }
            try {
                restart();
                ADD_FAILURE() << "started";
            } catch (const standin::StateFileError& e) {
                EXPECT_EQ(e.error(), c.error);
                EXPECT_EQ(e.path(), path());
            }
        }
        EXPECT_EQ(listing(), before);
        c.mend();
        restart();
        EXPECT_EQ(users().userWithToken("token-1")->nick, "阿强");
        demo.reset();
    }
}

// What could not be read is kept aside before anything is written over it:
// while it cannot be (here a folder holds the name its copy goes through),
// every change is refused and the file keeps the line.
TEST_F(DemoState, NothingIsWrittenOverALineNotYetKeptAside) {
    addUser(2);
    addBareUser("13800000002", "token-2");
    demo.reset();
    const std::string good = fileText();
    const std::size_t last = good.rfind('\n', good.find("\"13800000002\"")) + 1;  // its line
    const std::string cut = good.substr(last, 30);
    const std::string damaged = good.substr(0, last) + cut + good.substr(good.find('\n', last));
    std::ofstream(path()) << damaged;
    std::filesystem::create_directories(path() + ".tmp-aside/held");
    testing::internal::CaptureStderr();
    restart();
    const kit::Json refused = ask("POST", "user/set_nick", {{"nick", "阿明"}});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be kept aside"), std::string::npos);
    EXPECT_EQ(refused["message"], standin::DemoService::kCannotSave);
    EXPECT_EQ(fileText(), damaged);
    EXPECT_FALSE(std::filesystem::exists(path() + ".damaged"));

    std::filesystem::remove_all(path() + ".tmp-aside");
    EXPECT_EQ(ask("POST", "user/set_nick", {{"nick", "阿明"}})["success"], true);
    EXPECT_EQ(fileText(path() + ".damaged"), cut + "\n");
    restart();
    EXPECT_EQ(users().userWithToken("token-1")->nick, "阿明");
    EXPECT_FALSE(users().userWithToken("token-2"));
}

// A file another version wrote with more than this one knows is set aside
// whole, never written over with what this version keeps of it.
TEST_F(DemoState, AFileOfANewerVersionIsNotWrittenOver) {
    demo.reset();
    const std::string newer = R"({"version": 99, "users": [
        {"cell": "13800000001", "token": "token-1", "money": {"availableMoney": "12.50"}, "margins": [1, 2]}
    ]})";
    std::ofstream(path()) << newer;
    testing::internal::CaptureStderr();
    restart();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "marvolt demo: " + path() + " is of a newer version: kept in " + path() + ".newer\n");
    EXPECT_FALSE(users().userWithToken("token-1"));
    EXPECT_EQ(fileText(path() + ".newer"), newer);
    addUser(2, "13800000002");
    restart();
    EXPECT_TRUE(users().user("13800000002"));
    EXPECT_EQ(fileText(path() + ".newer"), newer);
    // A second newer file goes beside the first, which stays as it was.
    demo.reset();
    const std::string newest = R"({"version": 100, "users": []})";
    std::ofstream(path()) << newest;
    testing::internal::CaptureStderr();
    restart();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(path() + ".newer"), newer);
    EXPECT_EQ(fileText(path() + ".newer-2"), newest);
}

// A write cut short by a kill leaves a temporary file beside the state file:
// the next start clears it and nothing else.
TEST_F(DemoState, WhatACutWriteLeftIsClearedAtStart) {
    addUser(2);
    demo.reset();
    const std::string folder = std::filesystem::path(path()).parent_path();
    std::ofstream(path() + ".tmp-Ab3xYz") << "{\"users\": [";
    std::ofstream(folder + "/defaults.json") << "{}";
    restart();
    EXPECT_TRUE(users().userWithToken("token-1"));
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp-Ab3xYz"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/defaults.json"));
}

// Every step of a loan is in the file with the cash it moved, in one write:
// a restart at any moment finds them agreeing.
TEST_F(DemoState, EachStepOfALoanIsWrittenWithTheCashItMoves) {
    auto ask = [&](const std::string& method, const std::string& path, kit::Json params = kit::Json::object()) {
        kit::Json got = DemoState::ask(method, path, std::move(params));
        EXPECT_EQ(got["success"], true) << method << " " << path << ": " << got.dump();
        return got;
    };
    demo->setShowcase(true);
    addUser(5, "13812345678");  // a number in good standing: loans are given
    std::string deposit, smart, trading;
    auto loanIn = [&](const char* status) {
        const kit::Json list = ask("GET", "loans");
        for (const auto& l : list["data"]["loans"])
            if (l["status"] == status) return l["id"].get<std::string>();
        return std::string();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"the showcase's loans given", [&] { trading = loanIn("3"); }},
        {"added financing lent",
         [&] { smart = ask("POST", "loans/smart_loan", {{"borrowMoney", "4000"}, {"deadline", "1"}})["data"]["loan"]["id"]; }},
        {"a loan on a deposit made",
         [&] {
             deposit = ask("POST", "loans/recharge_loan", {{"principal", "2000"}, {"lever", "3"}, {"deadline", "1"}})
                           ["data"]["loan"]["id"];
         }},
        {"its recharge arrived and lent it",
         [&] {
             const kit::Json placed = call("POST", "trade/recharge", {{"amount", "2000"}, {"loanId", deposit}});
             call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", placed["data"]["order_id"]}});
             for (int i = 0; i < 3; ++i) call("GET", "trade/query_order_status", {{"orderId", placed["data"]["order_id"]}});
         }},
        {"a renewal", [&] { ask("POST", "loans/" + trading + "/renew_loan", {{"deadline", "2"}}); }},
        {"a repayment", [&] { ask("PUT", "loans/" + smart + "/repayment"); }},
        {"a waiting loan cancelled", [&] { ask("PUT", "loans/" + loanIn("0")); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const auto live = demo->account("token-1");
        const kit::Json kept = kit::Json::parse(fileText())["users"][0];
        EXPECT_EQ(kept["money"]["availableMoney"], live.availableMoney);
        ASSERT_EQ(kept["loans"].size(), live.loans.size());
        for (std::size_t i = 0; i < live.loans.size(); ++i) {
            EXPECT_EQ(kept["loans"][i]["id"], live.loans[i].id);
            EXPECT_EQ(kept["loans"][i]["status"], live.loans[i].status);
            EXPECT_EQ(kept["loans"][i]["months"], live.loans[i].months);
        }
    }
    EXPECT_EQ(ask("GET", "loans/" + deposit)["data"]["status"], "1");
    EXPECT_EQ(ask("GET", "loans/" + smart)["data"]["status"], "4");
}

// Each write makes anew only the users that changed since the last: a change
// to a user's record or to its account is in the file, and the others stay as
// they were.
TEST_F(DemoState, EveryChangeOfAnyUserIsInTheNextWrite) {
    addUser(2);
    addBareUser("13800000003", "token-3");
    auto kept = [&](const std::string& token) {
        users().flush();
        const kit::Json file = kit::Json::parse(fileText());
        for (const auto& u : file["users"])
            if (u["token"] == token) return u;
        return kit::Json();
    };
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const std::string cash = std::to_string(round * 100) + ".00";
        auto a = demo->account("token-3");
        a.availableMoney = cash;
        demo->addAccount(a);
        EXPECT_EQ(kept("token-3")["money"]["availableMoney"], cash);
        const std::string nick = "阿" + std::to_string(round);
        ASSERT_TRUE(users().update("token-3", [&](standin::DemoUsers::User& u) { u.nick = nick; }));
        EXPECT_EQ(kept("token-3")["nick"], nick);
        EXPECT_EQ(kept("token-3")["money"]["availableMoney"], cash);
        EXPECT_EQ(kept("token-1")["nick"], "阿强");
    }
    restart();
    EXPECT_EQ(users().userWithToken("token-3")->nick, "阿3");
    EXPECT_EQ(demo->account("token-3").availableMoney, "300.00");
}

// A file of the second version kept no loans: its accounts get the showcase's
// loans at the first look, as they did at every start, and then keep them.
TEST_F(DemoState, AccountsOfTheSecondVersionGetTheShowcasesLoansOnce) {
    demo.reset();
    std::ofstream(path()) << R"({"version": 2, "users": [
        {"cell": "13800000005", "token": "token-1", "money": {"availableMoney": "500.00"}, "holdings": [],
         "orders": [], "deals": []}
    ]})";
    restart();
    demo->setShowcase(true);
    const auto first = demo->figures("token-1");
    EXPECT_EQ(first.borrowed, kit::Decimal(89000));
    std::vector<std::string> ids;
    for (const auto& l : demo->account("token-1").loans) ids.push_back(l.id);
    restart();
    demo->setShowcase(true);
    EXPECT_EQ(demo->figures("token-1").borrowed, kit::Decimal(89000));
    std::vector<std::string> again;
    for (const auto& l : demo->account("token-1").loans) again.push_back(l.id);
    EXPECT_EQ(again, ids);
}

// What the user did with the money is the user's: the holdings, the day's
// orders and the withdrawals come back after a restart with the figures they make.
TEST_F(DemoState, HoldingsOrdersAndWithdrawalsAreKeptWithTheUser) {
    const long long noon = 1797048000000LL;
    addUser(5);
    auto a = demo->account("token-1");
    a.availableMoney = "20000.00";
    demo->addAccount(a);
    demo->setMarketTime(noon);
    const kit::Json book = ask("GET", "timelyInfo/timelyOrderForm?stockCode=600036")["data"];
    const std::string askPrice = book["sellPankou"][0]["price"];
    const std::string bidPrice = book["buyPankou"][0]["price"];
    ASSERT_EQ(ask("POST", "entrust/createBuy", {{"stockCode", "600036"}, {"entrustShares", "200"},
                                                 {"entrustPrice", askPrice}, {"tradePassword", "135790"}})["success"],
              true);
    ASSERT_EQ(ask("POST", "entrust/createBuy", {{"stockCode", "600036"}, {"entrustShares", "100"}, {"entrustPrice", bidPrice}})
                  ["success"],
              true);
    ASSERT_EQ(ask("POST", "trade/withdraw", {{"amount", "1000"}, {"tradePass", "135790"}})["success"], true);
    const kit::Json before = ask("GET", "userIndex")["data"]["asset"];
    const kit::Json ordersBefore = ask("GET", "entrustsToday")["data"];

    restart();
    demo->setMarketTime(noon);
    ask("GET", "timelyInfo/timelyOrderForm?stockCode=600036");  // the one look taken before
    EXPECT_EQ(ask("GET", "userIndex")["data"]["asset"], before);
    EXPECT_EQ(ask("GET", "entrustsToday")["data"], ordersBefore);
    EXPECT_EQ(ask("GET", "holding")["data"][0]["shares"], "200");
    const kit::Json records = ask("GET", "walletRecords", {{"page", 1}})["data"]["data"];
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["money"], "1000.00");
    EXPECT_EQ(records[0]["tradeType"], 2);
    // The next day the waiting order has lapsed and holds nothing.
    demo->setMarketTime(noon + 24 * 3600 * 1000LL);
    const kit::Json nextDay = ask("GET", "userIndex")["data"]["asset"];
    EXPECT_EQ(nextDay["frozenMoney"], "1000.00");  // the withdrawal alone
    EXPECT_EQ(ask("GET", "holding")["data"][0]["shares"], "200");
}

// A file of the first version kept a showcase wallet's stock value without
// its shares: the wallet comes back with the showcase's shares.
TEST_F(DemoState, AShowcaseWalletOfTheFirstVersionGetsItsShares) {
    demo.reset();
    std::ofstream(path()) << R"({"version": 1, "users": [
        {"cell": "13800000005", "token": "token-1", "money": {"availableMoney": "12860.50", "stockValue": "68342.17",
                                                              "borrowMoney": "60000.00", "profitMoney": "3421.36"}},
        {"cell": "13800000006", "token": "token-2", "money": {"availableMoney": "100.00", "stockValue": "0.00"}}
    ]})";
    restart();
    EXPECT_EQ(demo->account("token-1").holdings.size(), 4u);
    EXPECT_EQ(demo->account("token-1").availableMoney, "12860.50");
    EXPECT_EQ(demo->account("token-1").borrowMoney, "0.00");
    EXPECT_TRUE(demo->account("token-2").holdings.empty());
}

}  // namespace
