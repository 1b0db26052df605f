#include <gtest/gtest.h>

#include <string>

#include "DemoFixture.h"
#include "standin/DemoChecks.h"

namespace {

using demotest::cardNumber;
using demotest::DemoFixture;
using demotest::identityNumber;
using demotest::kCard;
using demotest::kIdentity;

class DemoChain : public DemoFixture {};

TEST_F(DemoChain, EachStepNamesTheNextUntilNothingIsMissing) {
    standin::DemoUsers::User u;
    u.cell = "13800000001";
    u.token = "token-1";
    u.phoneVerified = false;
    users().addUser(u);
    EXPECT_EQ(nextStep(), 1);

    const kit::Json sms = call("POST", "user/update_password_sms");
    EXPECT_EQ(call("POST", "user/update_verify", {{"bizCode", sms["bizCode"]}, {"userInput", "246810"}})["success"],
              true);
    EXPECT_EQ(nextStep(), 2);
    call("POST", "user/set_nick", {{"nick", "阿强"}});
    EXPECT_EQ(nextStep(), 3);
    call("POST", "user/set_password", {{"password", "135790"}});
    EXPECT_EQ(nextStep(), 4);

    const kit::Json named = call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", kIdentity}});
    EXPECT_EQ(named["success"], true);
    EXPECT_EQ(named["data"]["name"], "张三");
    EXPECT_EQ(named["next_step"], 5);
    EXPECT_FALSE(kit::isEmptyValue(named["data"]["notice"]));
    const kit::Json entry = call("GET", "trade/recharge");
    EXPECT_EQ(entry["next_step"], 5);
    EXPECT_FALSE(kit::isEmptyValue(entry["data"]["notice"]));

    const kit::Json bound = bindCard("ICBC");
    EXPECT_EQ(bound["success"], true);
    EXPECT_EQ(bound["next_step"], 6);

    const kit::Json ready = call("GET", "trade/recharge");
    EXPECT_EQ(ready["success"], true);
    EXPECT_EQ(ready["next_step"], 6);
    EXPECT_EQ(ready["data"], (kit::Json{{"amount", "0.00"}, {"notice", ""}, {"maxLimitPerDay", "50000"},
                                        {"maxLimitPerTime", "50000"}, {"minRechargeLimit", "100"},
                                        {"bankName", "工商银行"}, {"endNumber", kCard.substr(kCard.size() - 4)},
                                        {"cell", "13900000009"}}));
}

TEST_F(DemoChain, EveryStepNeedsASignedInUser) {
    addUser(6);
    for (const auto& [method, path] : {std::pair{"GET", "trade/recharge"}, {"POST", "trade/recharge"},
                                       {"POST", "user/set_real_name"}, {"POST", "user/bind_card"},
                                       {"GET", "trade/query_order_status"}, {"GET", "walletRecords"}}) {
        SCOPED_TRACE(path);
        const kit::Json reply = call(method, path, kit::Json::object(), "not-a-token");
        EXPECT_EQ(reply["success"], false);
        EXPECT_EQ(reply["message"], "请先登录");
    }
}

struct IdentityCase {
    std::string id;
    const char* message;  // "" when accepted
};

TEST_F(DemoChain, TheRealNameStepChecksNameAndIdentityNumber) {
    const IdentityCase ids[] = {
        {identityNumber("44030619880101002"), ""},
        {"110101199003071234", "身份证号码不正确"},                 // wrong check character
        {"110105900307123", "请使用18位身份证号码"},                // the old 15 digits
        {identityNumber("11010519900230123"), "身份证号码不正确"},  // 30 February
        {identityNumber("99010519900307123"), "身份证号码不正确"},  // no such province
        {identityNumber("11010521000101123"), "身份证号码不正确"},  // born in the future
        {identityNumber("11010520200101123"), "未满18周岁，不能开户"},
        {"11010519900307123Y", "身份证号码格式不正确"},
        {"", "身份证号码格式不正确"},
    };
    for (const auto& c : ids) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(standin::identityNumberProblem(c.id, 20261214), c.message);
    }
    // A check character X is accepted in either case.
    std::string withX;
    for (int n = 100; n < 1000 && withX.empty(); ++n) {
        const std::string id = identityNumber("320102198507" + std::to_string(n).substr(0, 3) + "12");
        if (id.back() == 'X') withX = id;
    }
    ASSERT_FALSE(withX.empty());
    EXPECT_EQ(standin::identityNumberProblem(withX, 20261214), "");
    withX.back() = 'x';
    EXPECT_EQ(standin::identityNumberProblem(withX, 20261214), "");

    const std::pair<const char*, bool> names[] = {
        {"张三", true},  {"欧阳娜娜", true}, {"张", false}, {"张 三", false},
        {"Zhang", false}, {"张a", false},    {"一二三四五六七八九十一二三四五六七八九十", true},
        {"一二三四五六七八九十一二三四五六七八九十一", false}};
    for (const auto& [name, good] : names) EXPECT_EQ(standin::isLegalName(name), good) << name;

    addUser(3);
    EXPECT_EQ(call("POST", "user/set_real_name", {{"realName", "Zhang"}, {"idCard", kIdentity}})["message"],
              "请输入正确的姓名");
    EXPECT_EQ(call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", "110101199003071234"}})["message"],
              "身份证号码不正确");
    EXPECT_EQ(nextStep(), 4);
    EXPECT_EQ(call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", kIdentity}})["success"], true);
    EXPECT_EQ(call("POST", "user/set_real_name", {{"realName", "李四"}, {"idCard", kIdentity}})["message"],
              "您已开通资金托管账户");

    // One identity number opens one account.
    addBareUser("13800000002", "token-2");
    EXPECT_EQ(call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", kIdentity}}, "token-2")["message"],
              "该身份证号码已开户");
}

TEST_F(DemoChain, TheIdentityCheckOfAResetMatchesTheNumberOnRecord) {
    addUser(4);
    const kit::Json sms = call("POST", "user/update_password_sms");
    call("POST", "user/update_verify", {{"bizCode", sms["bizCode"]}, {"userInput", "246810"}});
    EXPECT_EQ(call("POST", "user/verify_id_card", {{"idCard", identityNumber("44030619880101002")}})["success"],
              false);
    std::string lower = kIdentity;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(call("POST", "user/verify_id_card", {{"idCard", lower}})["success"], true);
}

TEST_F(DemoChain, TheBankCardStepChecksBankCardAndPhone) {
    addUser(3);
    EXPECT_EQ(bindCard("CMB")["message"], "请重新获取验证码");  // no real name yet: no code was sent
    call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", kIdentity}});

    const kit::Json banks = call("GET", "index/bank_list");
    ASSERT_GE(banks["data"].size(), 10u);
    for (const auto& b : banks["data"]) {
        EXPECT_FALSE(b.value("bankName", "").empty());
        EXPECT_FALSE(b.value("channelName", "").empty());
        EXPECT_FALSE(b.value("channelCode", "").empty());
    }

    auto bind = [&](const std::string& bank, const std::string& card, const std::string& cell) {
        return call("POST", "user/bind_card", {{"province", "浙江省"}, {"city", "杭州市"}, {"cardNo", card},
                                               {"cell", cell}, {"channelCode", bank}})["message"];
    };
    EXPECT_EQ(bind("NOPE", kCard, "13900000009"), "银行编码错误");
    EXPECT_EQ(bind("CMB", "622202100112345", "13900000009"), "银行卡格式不正确，请重新输入");
    std::string broken = kCard;
    broken.back() = broken.back() == '9' ? '0' : static_cast<char>(broken.back() + 1);
    EXPECT_EQ(bind("CMB", broken, "13900000009"), "银行卡号不正确，请核对后重新输入");
    EXPECT_EQ(bind("CMB", kCard, "1390000000"), "手机号格式不正确，请重新输入");
    EXPECT_EQ(nextStep(), 5);

    // The card is bound by its code, and only its tail is kept.
    const kit::Json sent = call("POST", "user/bind_card", {{"province", "浙江省"}, {"city", "杭州市"},
                                                           {"cardNo", kCard}, {"cell", "13900000009"},
                                                           {"channelCode", "CMB"}});
    EXPECT_EQ(sent["data"]["cell"], "13900000009");
    EXPECT_EQ(users().bindCode("13800000001"), "246810");
    EXPECT_EQ(call("POST", "user/verify_bind", {{"orderId", "other"}, {"code", "246810"}})["message"],
              "请重新获取验证码");
    EXPECT_EQ(call("POST", "user/verify_bind", {{"orderId", sent["data"]["order_id"]}, {"code", "000000"}})["success"],
              false);
    EXPECT_EQ(nextStep(), 5);
    EXPECT_EQ(call("POST", "user/verify_bind", {{"orderId", sent["data"]["order_id"]}, {"code", "246810"}})["next_step"],
              6);
    const auto u = users().user("13800000001");
    EXPECT_EQ(u->bankCode, "CMB");
    EXPECT_EQ(u->cardTail, kCard.substr(kCard.size() - 4));
}

TEST_F(DemoChain, ATradePasswordIsSetOnceAndThenOnlyReset) {
    addUser(2);
    EXPECT_EQ(call("POST", "user/set_password", {{"password", "12345"}})["success"], false);
    EXPECT_EQ(call("POST", "user/set_password", {{"password", "135790"}})["success"], true);
    EXPECT_EQ(call("POST", "user/set_password", {{"password", "246802"}})["success"], false);
    const auto u = users().user("13800000001");
    EXPECT_TRUE(u->tradePassword.matches("135790"));
    EXPECT_FALSE(u->tradePassword.matches("246802"));
}

}  // namespace

namespace {

class DemoShowcase : public demotest::DemoFixture {};

// Trying the window, a new user sees a wallet of shares that have made a
// profit and the orders of its day; tests and a user already known start from
// what they hold.
TEST_F(DemoShowcase, ANewUserComesWithAProfitableWallet) {
    struct Case {
        bool showcase;
        const char* cell;
        std::size_t holdings;  // four bought before, one more today
        std::size_t orders;
    };
    const Case cases[] = {
        {false, "13800000001", 0, 0},
        {true, "13800000005", 5, 10},
        {true, "13800000001", 0, 0},  // known before: untouched
    };
    demo->setMarketTime(1797000000000LL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        demo->setShowcase(c.showcase);
        standin::DemoUsers::User u;
        u.cell = c.cell;
        u.token = std::string("tok-") + c.cell;
        users().addUser(u);
        const auto a = demo->account(u.token);
        EXPECT_EQ(a.holdings.size(), c.holdings);
        EXPECT_EQ(a.orders.size(), c.orders);
        const auto f = demo->figures(u.token);
        EXPECT_EQ(f.profit.isNegative(), false);
        EXPECT_EQ(f.profit.isZero(), c.holdings == 0);
        EXPECT_EQ(f.withdrawable.isZero(), c.holdings == 0);
    }
}

}  // namespace
