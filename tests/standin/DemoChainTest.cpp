#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "DemoFixture.h"
#include "standin/DemoChecks.h"

namespace {

using demotest::cardNumber;
using demotest::DemoFixture;
using demotest::identityNumber;
using demotest::kCard;
using demotest::kIdentity;

// An empty subclass, so that these tests run under a suite name of their own.
class DemoChain : public DemoFixture {};

TEST_F(DemoChain, EachStepNamesTheNextUntilNothingIsMissing) {
    standin::DemoUsers::User u;
    u.cell = "13800000001";
    u.token = "token-1";
    // An unverified phone means the first step, 1, is still to do.
    u.phoneVerified = false;
    users().addUser(u);
    EXPECT_EQ(nextStep(), 1);

    const kit::Json sms = call("POST", "user/update_password_sms");
    // The bizCode from the SMS reply ties the verification to that request.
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
    // The real-name reply already reports step 5, with a non-empty notice; the recharge entry
    // shows the same notice until a card is bound.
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
    // Once a card is bound, the notice is empty, the limits appear, and only the card's last four
    // digits are shown; the cell differs from the sign-in number.
    EXPECT_EQ(ready["data"], (kit::Json{{"amount", "0.00"}, {"notice", ""}, {"maxLimitPerDay", "50000"},
                                        {"maxLimitPerTime", "50000"}, {"minRechargeLimit", "100"},
                                        {"bankName", "工商银行"}, {"endNumber", kCard.substr(kCard.size() - 4)},
                                        {"cell", "13900000009"}}));
}

TEST_F(DemoChain, EveryStepNeedsASignedInUser) {
    // The user has finished every step, so each refusal below comes only from the unknown token.
    addUser(6);
    for (const auto& [method, path] : {std::pair{"GET", "trade/recharge"}, {"POST", "trade/recharge"},
                                       {"POST", "user/set_real_name"}, {"POST", "user/bind_card"},
                                       {"GET", "trade/query_order_status"}, {"GET", "walletRecords"}}) {
        SCOPED_TRACE(path);
        // The empty parameter object and the unknown token are the same for each route, and every
        // route gives the same sign-in refusal.
        const kit::Json reply = call(method, path, kit::Json::object(), "not-a-token");
        EXPECT_EQ(reply["success"], false);
        EXPECT_EQ(reply["message"], "请先登录");
    }
}

struct IdentityCase {
    std::string id;
    // An empty message means the number is accepted.
    const char* message;  // "" when accepted
};

TEST_F(DemoChain, TheRealNameStepChecksNameAndIdentityNumber) {
    // identityNumber turns 17 digits into a full number by adding the right check character, so
    // each case fails only for the reason its comment gives.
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
    // Tries three-digit fragments until one gives a number whose check character is X; the ASSERT
    // below stops the test if none does.
    for (int n = 100; n < 1000 && withX.empty(); ++n) {
        const std::string id = identityNumber("320102198507" + std::to_string(n).substr(0, 3) + "12");
        if (id.back() == 'X') withX = id;
    }
    ASSERT_FALSE(withX.empty());
    EXPECT_EQ(standin::identityNumberProblem(withX, 20261214), "");
    // The same number with a lower-case x must pass too.
    withX.back() = 'x';
    EXPECT_EQ(standin::identityNumberProblem(withX, 20261214), "");

    // A name needs at least two Chinese characters and no spaces or Latin letters; twenty
    // characters pass, twenty-one fail.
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
    // Refused attempts leave the step where it was.
    EXPECT_EQ(nextStep(), 4);
    EXPECT_EQ(call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", kIdentity}})["success"], true);
    // Once real-name verification has succeeded, a second attempt is refused, even with another
    // name.
    EXPECT_EQ(call("POST", "user/set_real_name", {{"realName", "李四"}, {"idCard", kIdentity}})["message"],
              "您已开通资金托管账户");

    // One identity number opens one account.
    addBareUser("13800000002", "token-2");
    // A second user gets a different refusal for the same identity number, since it already
    // belongs to an account.
    EXPECT_EQ(call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", kIdentity}}, "token-2")["message"],
              "该身份证号码已开户");
}

TEST_F(DemoChain, TheIdentityCheckOfAResetMatchesTheNumberOnRecord) {
    addUser(4);
    const kit::Json sms = call("POST", "user/update_password_sms");
    call("POST", "user/update_verify", {{"bizCode", sms["bizCode"]}, {"userInput", "246810"}});
    // A valid number that is not the one on record is refused.
    EXPECT_EQ(call("POST", "user/verify_id_card", {{"idCard", identityNumber("44030619880101002")}})["success"],
              false);
    // Lower-casing the number on record changes only a check character X, which is accepted in
    // either case.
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
    // The checks run in order: bank code, card format, card check digit, then phone format; each
    // case breaks one field and gets its own message.
    EXPECT_EQ(bind("NOPE", kCard, "13900000009"), "银行编码错误");
    EXPECT_EQ(bind("CMB", "622202100112345", "13900000009"), "银行卡格式不正确，请重新输入");
    std::string broken = kCard;
    // Changes the last digit so it always differs, with 9 wrapping to 0, which breaks the card's
    // check digit.
    broken.back() = broken.back() == '9' ? '0' : static_cast<char>(broken.back() + 1);
    EXPECT_EQ(bind("CMB", broken, "13900000009"), "银行卡号不正确，请核对后重新输入");
    EXPECT_EQ(bind("CMB", kCard, "1390000000"), "手机号格式不正确，请重新输入");
    EXPECT_EQ(nextStep(), 5);

    // The card is bound by its code, and only its tail is kept.
    const kit::Json sent = call("POST", "user/bind_card", {{"province", "浙江省"}, {"city", "杭州市"},
                                                           {"cardNo", kCard}, {"cell", "13900000009"},
                                                           {"channelCode", "CMB"}});
    EXPECT_EQ(sent["data"]["cell"], "13900000009");
    // The code recorded for the binding is the one the verify calls below must present.
    EXPECT_EQ(users().bindCode("13800000001"), "246810");
    // An unknown order id is treated as though no code had been sent.
    EXPECT_EQ(call("POST", "user/verify_bind", {{"orderId", "other"}, {"code", "246810"}})["message"],
              "请重新获取验证码");
    EXPECT_EQ(call("POST", "user/verify_bind", {{"orderId", sent["data"]["order_id"]}, {"code", "000000"}})["success"],
              false);
    EXPECT_EQ(nextStep(), 5);
    // Only the right order id with the right code completes the binding and moves the user to step
    // 6.
    EXPECT_EQ(call("POST", "user/verify_bind", {{"orderId", sent["data"]["order_id"]}, {"code", "246810"}})["next_step"],
              6);
    const auto u = users().user("13800000001");
    EXPECT_EQ(u->bankCode, "CMB");
    // Of the card number, only the last four digits are stored.
    EXPECT_EQ(u->cardTail, kCard.substr(kCard.size() - 4));
}

// A name is shown on other screens and kept in the file: text that is not
// UTF-8 is refused, and so is a character that would break its line or turn
// its direction, each with a word that says so. Over the wire, every route
// refuses a text that is not UTF-8 before it sees it, whatever it would do.
TEST_F(DemoChain, NamesAndEveryRoutesTextAreRefusedWhenTheyAreNoText) {
    addUser(3);
    // Every case that is not valid UTF-8, whatever the route, expects this one message.
    const std::string notText = standin::DemoService::kNotText;
    const std::string nickControl = "昵称不能含有换行、制表符等控制字符";
    const std::string nameControl = "姓名不能含有换行、制表符等控制字符";
    const struct {
        const char* route;
        const char* field;
        std::string text;
        std::string message;
    } names[] = {
        {"user/set_nick", "nick", "\xFF", notText},
        {"user/set_nick", "nick", "阿\xE5\xBC", notText},  // a character cut short
        {"user/set_nick", "nick", "\xC0\xAF", notText},    // an overlong "/"
        {"user/set_nick", "nick", "阿\t强", nickControl},
        {"user/set_nick", "nick", "阿强\n", nickControl},
        {"user/set_nick", "nick", std::string("阿\0强", 7), nickControl},
        {"user/set_nick", "nick", "\u202E强阿", nickControl},  // a direction override
        {"user/set_nick", "nick", "阿强\u2028", nickControl},
        {"user/set_nick", "nick", "\u2067阿强\u2069", nickControl},
        {"user/set_real_name", "realName", "张\xFF三", notText},
        {"user/set_real_name", "realName", "张\t三", nameControl},
        {"user/set_real_name", "realName", "\u202E三张", nameControl},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.text);
        kit::Json params = {{"idCard", kIdentity}};
        // idCard is always present and valid, so a set_real_name case fails only because of the
        // name.
        params[c.field] = c.text;
        const kit::Json reply = call("POST", c.route, params);
        EXPECT_EQ(reply["success"], false);
        EXPECT_EQ(reply["message"], c.message);
    }
    // The stored nick is still what it was before these refusals.
    EXPECT_EQ(users().user("13800000001")->nick, "阿强");
    EXPECT_EQ(nextStep(), 4);
    // Blanks, emoji joined into one, and CJK stay names.
    for (const char* nick : {"A 股达人", "👨\u200D👩\u200D👧", "é"}) {
        // Each accepted nick replaces the stored one straight away.
        EXPECT_EQ(call("POST", "user/set_nick", {{"nick", nick}})["success"], true) << nick;
        EXPECT_EQ(users().user("13800000001")->nick, nick);
    }

    // A raw HTTP client skips the fixture's call helper, so percent-encoded bytes that are not
    // UTF-8 reach each route unchanged.
    httplib::Client http("127.0.0.1", server->port());
    const httplib::Headers signedIn{{"api_token", "token-1"}};
    const struct {
        const char* method;
        const char* target;
        const char* body;
    } requests[] = {
        {"POST", "/user/set_nick", "nick=%FF"},
        {"POST", "/user/start", "cell=1380000000%FF"},
        {"POST", "/trade/recharge", "amount=100&loanId=%C3"},
        {"POST", "/trade/withdraw", "amount=100&tradePass=%ED%A0%80"},  // a surrogate
        {"GET", "/loans/smart_loan?principal=%FF", ""},
        {"GET", "/walletRecords?page=1&%FE=1", ""},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.target);
        const auto res = std::string(r.method) == "GET"
                             ? http.Get(r.target, signedIn)
                             : http.Post(r.target, signedIn, r.body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        const kit::Json reply = kit::Json::parse(res->body, nullptr, false);
        // The defaults are the opposite of the expected values, so a missing field fails the
        // check.
        EXPECT_EQ(reply.value("success", true), false) << res->body;
        EXPECT_EQ(reply.value("message", ""), notText) << res->body;
    }
    // The raw set_nick changed nothing, and the raw recharge recorded nothing.
    EXPECT_EQ(users().user("13800000001")->nick, "é");
    EXPECT_TRUE(users().userWithToken("token-1")->recharges.empty());
}

TEST_F(DemoChain, ATradePasswordIsSetOnceAndThenOnlyReset) {
    addUser(2);
    // Five digits are refused; six are accepted once, and after that any new password is refused.
    EXPECT_EQ(call("POST", "user/set_password", {{"password", "12345"}})["success"], false);
    EXPECT_EQ(call("POST", "user/set_password", {{"password", "135790"}})["success"], true);
    EXPECT_EQ(call("POST", "user/set_password", {{"password", "246802"}})["success"], false);
    const auto u = users().user("13800000001");
    // The stored password is checked through matches, and the refused second attempt did not
    // replace it.
    EXPECT_TRUE(u->tradePassword.matches("135790"));
    EXPECT_FALSE(u->tradePassword.matches("246802"));
}

}  // namespace

namespace {

// An empty subclass, so that these tests run under a suite name of their own.
class DemoShowcase : public demotest::DemoFixture {};

// Trying the window, a new user sees a wallet of shares that have made a
// profit and the orders of its day; tests and a user already known start from
// what they hold.
TEST_F(DemoShowcase, ANewUserComesWithAProfitableWallet) {
    struct Case {
        bool showcase;
        const char* cell;
        std::size_t holdings;  // four bought before, one more today
        // Holdings and orders expected for the cell: zero when the showcase is off or the user is
        // already known.
        std::size_t orders;
    };
    const Case cases[] = {
        {false, "13800000001", 0, 0},
        {true, "13800000005", 5, 10},
        {true, "13800000001", 0, 0},  // known before: untouched
    };
    // The market time is fixed, so the showcase wallet comes out the same on every run.
    demo->setMarketTime(1797000000000LL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // The showcase is switched per case; the third case adds again the cell of the first,
        // which already exists.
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
        // Profit is never negative, and it and the withdrawable amount are zero exactly when the
        // wallet holds nothing.
        EXPECT_EQ(f.profit.isZero(), c.holdings == 0);
        EXPECT_EQ(f.withdrawable.isZero(), c.holdings == 0);
    }
}

}  // namespace
