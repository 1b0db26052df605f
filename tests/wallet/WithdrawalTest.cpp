#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>

#include "app/FieldPaste.h"
#include "app/InFlight.h"
#include "app/MVTradePwdAlertView.h"
#include "app/MVWaitingIndicator.h"
#include "app/MVWebController.h"
#include "app/NumberField.h"
#include "app/Palette.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TextInput.h"
#include "standin/DemoWallet.h"
#include "support/FailedReplies.h"
#include "support/PasswordBoxKeys.h"
#include "wallet/MVEnchashmentController.h"
#include "wallet/MVMyAccountController.h"
#include "wallet/MVRechargeResultController.h"
#include "wallet/MVWithdrawModel.h"
#include "WalletFixture.h"

namespace {

using standin::StubReply;

kit::Json info(const char* available, const char* canWithdraw, const char* free, const char* rate) {
    return {{"success", true},
            {"data",
             {{"availableMoney", available},
              {"canWithdraw", canWithdraw},
              {"freeWithdrawMoney", free},
              {"perDay", "200000"},
              {"perTrade", "50000"},
              {"withdrawFeeRate", rate},
              {"bankName", "招商银行"},
              {"tail", "6789"}}}};
}

class WithdrawalTest : public WalletFixture {
protected:
    std::shared_ptr<MVEnchashmentController> screen;

    void TearDown() override { screen.reset(); }

    void open() {
        screen = std::make_shared<MVEnchashmentController>();
        world->show(screen);
        settle(0);
    }
    void openWith(kit::Json reply) {
        world->server.route("GET", "trade/show_withdraw", StubReply::json(std::move(reply)));
        open();
    }
    void typeAmount(const std::string& text) {
        driver().tap("#amountField");
        driver().type(text);
    }
    // A tap on the table's ground takes the keyboard down, as a person would before "立即提现".
    void tapNext() {
        if (screen->amountField()->isFirstResponder()) {
            driver().tap("绑定银行卡");
            settle(0.5);
        }
        driver().tap("#nextBtn");
    }
    std::string amount() const { return screen->amountField()->text(); }
    std::string preview() const { return screen->noteLabel()->text(); }
    std::shared_ptr<MVTradePwdAlertView> prompt() const {
        auto found = world->driver().findClass("MVTradePwdAlertView");
        return found.empty() ? nullptr : std::dynamic_pointer_cast<MVTradePwdAlertView>(found.front());
    }
    // A fresh form with 100 typed and "立即提现" pressed: the prompt is up.
    std::shared_ptr<MVTradePwdAlertView> askForTheTradePassword() {
        open();
        typeAmount("100");
        tapNext();
        settle(0.5);
        return prompt();
    }
    // The prompt has handed its digits over: one withdrawal went, with these.
    void expectOneWithdrawalWith(const std::string& password) {
        settle(MVTradePwdAlertView::kHandOverDelay);
        settle(0.5);
        const auto sent = world->server.requestsTo("POST", "trade/withdraw");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].param("tradePass"), password);
        EXPECT_TRUE(world->top<MVRechargeResultController>());
    }
    // "立即提现", then the six digits once the prompt has the keyboard.
    void withdrawWith(const std::string& password) {
        tapNext();
        settle(0.5);
        ASSERT_TRUE(prompt());
        driver().type(password);
        settle(MVTradePwdAlertView::kHandOverDelay);
        settle(0.5);
    }
};

// The fee is charged on the part above the free quota, cut to whole cents; a
// fee beyond what the balance keeps beside the amount comes off what arrives.
TEST_F(WithdrawalTest, ThePreviewShowsFeeAndArrivalInExactDecimals) {
    struct Case {
        const char* free;
        const char* rate;
        const char* available;
        const char* typed;
        const char* line;
    };
    const Case cases[] = {
        {"500", "0.003", "5000", "1000", "预计到账1000.00元，收取手续费1.50元"},
        {"500", "0.003", "5000", "300", "预计到账300.00元，收取手续费0.00元"},
        {"500", "0.003", "5000", "500", "预计到账500.00元，收取手续费0.00元"},      // equal to the quota: free
        {"500", "0.003", "5000", "500.01", "预计到账500.01元，收取手续费0.00元"},   // 0.00003 cut to 0
        // The fee is paid from what the balance keeps beside the amount; what that cannot cover comes off it.
        {"0", "0.003", "1000", "1000", "预计到账997.00元，收取手续费3.00元"},       // nothing kept beside it
        {"0", "0.5", "120", "100", "预计到账70.00元，收取手续费50.00元"},           // 20 kept, 30 short
        {"0", "0.5", "150", "100", "预计到账100.00元，收取手续费50.00元"},          // the fee equal to what is kept
        {"0", "0.003", "1001.5", "1000", "预计到账998.50元，收取手续费3.00元"},     // 1.50 kept
        {"1000", "0.003", "20000", "12000", "预计到账12000.00元，收取手续费33.00元"},
        {"0", "0.003", "5000", "333.33", "预计到账333.33元，收取手续费0.99元"},     // 0.99999 cut, not rounded
        {"0", "0.001", "100000", "22000.7", "预计到账22000.70元，收取手续费22.00元"},
        {"0", "0.003", "5000", "", "预计到账0.00元，收取手续费0.00元"},
        // More withdrawable than the balance: the fee leaves nothing to arrive, never a debt.
        {"0", "0.003", "0", "10000", "预计到账0.00元，收取手续费30.00元"},
        {"0", "0.003", "20", "10000", "预计到账0.00元，收取手续费30.00元"},
        {"0", "0.003", "40", "10000", "预计到账10.00元，收取手续费30.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.free) + " " + c.rate + " " + c.available + " " + c.typed);
        openWith(info(c.available, "100000", c.free, c.rate));
        if (*c.typed) typeAmount(c.typed);
        else {
            typeAmount("1");
            driver().backspace();
        }
        settle(MVEnchashmentController::kPreviewDelay);
        EXPECT_EQ(preview(), c.line);
    }
}

TEST_F(WithdrawalTest, ThePreviewFollowsHalfASecondAfterTheLastKeystrokeWithItsFiguresSetApart) {
    openWith(info("20000", "20000", "1000", "0.003"));
    EXPECT_EQ(preview(), "预计到账0.00元，收取手续费0.00元");
    const double startWidth = screen->noteLabel()->frame().width();
    typeAmount("12000");
    settle(MVEnchashmentController::kPreviewDelay - 0.1);
    EXPECT_EQ(preview(), "预计到账0.00元，收取手续费0.00元");
    settle(0.1);
    ASSERT_EQ(preview(), "预计到账12000.00元，收取手续费33.00元");

    const auto& text = *screen->noteLabel()->attributedText();
    auto colourAt = [&](std::size_t at) {
        std::optional<kit::Color> colour;
        for (const auto& run : text.runs())
            if (run.range.location <= at && at < run.range.end() && run.color) colour = run.color;
        return colour;
    };
    // "预计到账" 0-3, "12000.00" 4-11, "元，收取手续费" 12-18, "33.00" 19-23, "元" 24.
    for (std::size_t at : {4u, 11u, 19u, 23u}) EXPECT_EQ(colourAt(at), Palette::figure()) << at;
    for (std::size_t at : {0u, 3u, 12u, 18u, 24u}) EXPECT_EQ(colourAt(at), Palette::previewText()) << at;
    // The line is as wide as its text and the "?" stands just after it.
    EXPECT_GT(screen->noteLabel()->frame().width(), startWidth);
    const auto line = screen->noteLabel()->frame();
    EXPECT_NEAR(screen->questionBtn()->frame().x(), line.x() + line.width() + 5 * kit::Screen::size().width / 320,
                1e-6);
}

// Past what may be withdrawn, the amount becomes that limit with two
// decimals, and says so: a digit that takes it past is capped, never refused
// for the limit's own length (1000 -> 10000 under 2,500.50 is 2500.50).
TEST_F(WithdrawalTest, TheAmountIsCappedAtWhatMayBeWithdrawn) {
    constexpr const char* capped = MVEnchashmentController::kOverLimitNotice;
    constexpr const char* tooLong = FieldPaste::kInputTooLongNotice;
    struct Case {
        const char* canWithdraw;  // nullptr: the information has not come
        const char* typed;
        const char* shown;
        const char* notice;  // the last one told; "" for none
    };
    const Case cases[] = {
        {"2345.6", "3000", "2345.60", capped},
        {"2345.6", "2345.6", "2345.6", ""},
        {"2345.6", "2345.61", "2345.60", capped},
        {"2345.6", "999", "999", ""},
        {"0", "1", "0.00", capped},
        {nullptr, "5", "0.00", capped},
        {"100", "100.00", "100.00", ""},
        {"8000", "1.234", "1.23", tooLong},  // a third decimal
        {"2345.6", "23456", "2345.60", capped},
        {"2500.50", "10000", "2500.50", capped},
        {"9", "10", "9.00", capped},
        // Capped at the fourth 9; the next is a third decimal.
        {"2500.50", "99999999999999", "2500.50", tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.canWithdraw ? c.canWithdraw : "none") + " " + c.typed);
        if (c.canWithdraw) openWith(info("5000", c.canWithdraw, "0", "0.003"));
        else openWith({{"success", false}, {"message", "系统繁忙"}});
        settle(4);
        typeAmount(c.typed);
        EXPECT_EQ(amount(), c.shown);
        EXPECT_EQ(notices().empty() ? "" : noticeText(), c.notice);
        settle(4);
    }
}

// A word still being composed is no amount: six digits past the cap change
// nothing (neither the amount nor the preview) until they are committed,
// when the cap takes them back and says so; taken back, they leave the
// amount as it was.
TEST_F(WithdrawalTest, TheCapWaitsForTheWordBeingComposed) {
    struct Case {
        const char* ending;
        const char* shown;
        const char* notice;  // "" for none
    };
    const Case cases[] = {
        {"commit", "2345.60", MVEnchashmentController::kOverLimitNotice},
        {"take back", "100", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        openWith(info("5000", "2345.6", "0", "0.003"));
        typeAmount("100");
        settle(MVEnchashmentController::kPreviewDelay);
        const std::string previewOf100 = preview();
        driver().compose("100000");
        settle(MVEnchashmentController::kPreviewDelay);
        EXPECT_EQ(amount(), "100100000");
        EXPECT_EQ(screen->amountField()->markedText(), "100000");
        EXPECT_EQ(preview(), previewOf100);
        EXPECT_TRUE(notices().empty());
        if (std::string(c.ending) == "commit") driver().commit();
        else driver().compose("");
        EXPECT_EQ(amount(), c.shown);
        EXPECT_FALSE(screen->amountField()->hasMarkedText());
        EXPECT_EQ(notices().empty() ? "" : noticeText(), c.notice);
        settle(4);
    }
}

// A click on 立即提现 that ends a word the amount does not take as composed
// (refused, or taken back by the cap) does that alone: the amount is as the
// person now sees it, the notice says why, no prompt covers it, and the next
// press asks for the password for that amount. A word taken goes on at once.
TEST_F(WithdrawalTest, AWordNotTakenAsComposedIsAllThePressDoes) {
    struct Case {
        const char* typed;
        const char* composed;
        const char* shown;
        const char* notice;  // "" for a word taken: the prompt at once
        const char* sent;
    };
    const Case cases[] = {
        {"20", "万", "20", FieldPaste::kInputNotTakenNotice, "20.00"},
        {"100", "000000", "2345.60", MVEnchashmentController::kOverLimitNotice, "2345.60"},
        {"20", "０", "200", "", "200.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " then " + c.composed);
        world->server.clearLog();
        openWith(info("8000", "2345.6", "0", "0.003"));
        typeAmount(c.typed);
        settle(kit::Keyboard::kAnimationDuration);
        driver().compose(c.composed);
        // The keypad covers most of 立即提现: the click lands on what it leaves.
        const kit::Rect button = screen->nextBtn()->convertRectTo(screen->nextBtn()->bounds(), nullptr);
        const kit::Point uncovered{button.midX(),
                                   (button.minY() + std::min(button.maxY(), kit::Keyboard::shared().frame().minY())) / 2};
        driver().tapAt(uncovered);
        settle(0.5);
        EXPECT_EQ(amount(), c.shown);
        EXPECT_FALSE(screen->amountField()->hasMarkedText());
        if (*c.notice) {
            EXPECT_FALSE(prompt());
            EXPECT_EQ(noticeText(), c.notice);
            EXPECT_TRUE(screen->amountField()->isFirstResponder());
            driver().tapAt(uncovered);
            settle(0.5);
        }
        ASSERT_TRUE(prompt());
        driver().type(kTradePassword);
        expectOneWithdrawalWith(kTradePassword);
        EXPECT_EQ(world->server.requestsTo("POST", "trade/withdraw")[0].param("amount"), c.sent);
        settle(4);
    }
}

// A paste is read as every number field reads one, then capped: lines of
// numbers are none, and an amount is never cut to another.
TEST_F(WithdrawalTest, APasteIsReadAsOneNumberThenCapped) {
    std::string lines;
    while (lines.size() + 3 <= (1u << 20)) lines += "12\n";
    struct Case {
        std::string pasted;
        const char* shown;
        const char* notice;  // a refusal (the field as it was) or the cap
    };
    const Case cases[] = {
        {lines, "", NumberField::kNoNumberNotice},
        {"1,000.50", "1000.50", nullptr},
        {"3,000元", "2345.60", MVEnchashmentController::kOverLimitNotice},
        {"12,345.678", "", FieldPaste::kInputTooLongNotice},  // a third decimal, as typed
        {"-100", "", NumberField::kNoNumberNotice},
        {"100000", "2345.60", MVEnchashmentController::kOverLimitNotice},
        {"5万", "", NumberField::kRefusedNumberNotice},
        {"1.2k", "", NumberField::kRefusedNumberNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.substr(0, 12));
        openWith(info("5000", "2345.6", "0", "0.003"));
        kit::Pasteboard::general().setString(c.pasted);
        driver().tap("#amountField");
        driver().key("paste");
        EXPECT_EQ(amount(), c.shown);
        if (c.notice) EXPECT_EQ(noticeText(), c.notice);
        else EXPECT_TRUE(notices().empty());
        settle(4);
    }
    kit::Pasteboard::general().clear();
}

// A word an input method commits over the selected cents and refuses
// leaves the amount as it was, its selection with it: "2000" with "00"
// selected and 万 committed is 2000 still, never 20, and 2000.00 is what
// goes; the next key replaces the selection.
TEST_F(WithdrawalTest, ARefusedWordOverTheSelectedCentsLeavesTheAmount) {
    open();
    typeAmount("2000");
    driver().key("shift+left");
    driver().key("shift+left");
    driver().compose("万");
    driver().commit();
    EXPECT_EQ(amount(), "2000");
    EXPECT_EQ(screen->amountField()->selectedRange(), (kit::TextRange{2, 2}));
    EXPECT_EQ(noticeText(), FieldPaste::kInputNotTakenNotice);
    withdrawWith(kTradePassword);
    const auto sent = world->server.requestsTo("POST", "trade/withdraw");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("amount"), "2000.00");
}

TEST_F(WithdrawalTest, TheInformationFillsTheRows) {
    openWith(info("5000", "4321.5", "1200", "0.003"));
    EXPECT_EQ(screen->cell(0)->detailTextLabel()->text(), "4,321.50");
    EXPECT_EQ(screen->cell(2)->detailTextLabel()->text(), "招商银行 尾号6789");
    const auto& note = *screen->limitNote()->attributedText();
    EXPECT_EQ(note.string(), "单笔限额50000元，单日限额200000元，当前可免手续费提现额度为1200元");
    // The quota, and only the quota, in blue.
    std::size_t blue = 0, from = 0;
    for (const auto& run : note.runs())
        if (run.color == Palette::actionBlue()) {
            blue += run.range.length;
            from = run.range.location;
        }
    EXPECT_EQ(blue, 4u);
    EXPECT_EQ(from, note.length() - 5);

    // Missing limits read "0"; a bank without card digits is no card.
    kit::Json bare = info("5000", "", "", "0.003");
    bare["data"].erase("perDay");
    bare["data"]["tail"] = "";
    openWith(bare);
    EXPECT_EQ(screen->limitNote()->text(), "单笔限额50000元，单日限额0元，当前可免手续费提现额度为0元");
    EXPECT_EQ(screen->cell(2)->detailTextLabel()->text(), "未绑定");
}

// Each check stops the withdrawal with its notice before the prompt shows.
TEST_F(WithdrawalTest, TheAmountIsCheckedBeforeThePromptInOrder) {
    struct Case {
        const char* available;
        const char* typed;
        const char* notice;  // nullptr: the prompt shows
    };
    const Case cases[] = {
        {"0", "100", "可提现金额为0元"},     {"-5", "", "可提现金额为0元"},
        {"5000", "", "请输入提现金额"},      {"5000", "0", "请输入正确的提现金额"},
        {"5000", "0.00", "请输入正确的提现金额"}, {"5000", ".", "请输入正确的提现金额"},
        {"5000", "1.", nullptr},               {"5000", ".5", nullptr},
        {"5000", "0.01", nullptr},             {"5000", "100.5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.available) + " '" + c.typed + "'");
        openWith(info(c.available, "8000", "0", "0.003"));
        if (*c.typed) typeAmount(c.typed);
        tapNext();
        settle(0.5);
        if (c.notice) {
            EXPECT_EQ(noticeText(), c.notice);
            EXPECT_FALSE(prompt());
            EXPECT_EQ(amount(), c.typed);
        } else {
            EXPECT_TRUE(prompt());
            EXPECT_FALSE(screen->amountField()->isFirstResponder());
        }
        settle(3);
        if (auto p = prompt()) p->removeTheView();
        settle(1);
    }
    EXPECT_EQ(requestsTo("POST", "trade/withdraw"), 0u);
}

TEST_F(WithdrawalTest, AnAcceptedWithdrawalShowsTheCheckedAmountOnItsDetail) {
    open();
    ASSERT_EQ(screen->cell(0)->detailTextLabel()->text(), "8,000.00");
    typeAmount("1200.5");
    withdrawWith(kTradePassword);

    const auto sent = world->server.requestsTo("POST", "trade/withdraw");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("amount"), "1200.50");
    EXPECT_EQ(sent[0].param("tradePass"), kTradePassword);
    auto detail = world->top<MVRechargeResultController>();
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->isRechargeType());
    EXPECT_FALSE(detail->fromFundDetail());
    driver().expect("提现详情");
    driver().expect("提现申请已提交");
    driver().expect("预计到账时间：1-3个工作日");
    EXPECT_EQ(detail->withdrawalsResultView()->amountLabel()->text(), "1,200.50元");
    EXPECT_EQ(detail->withdrawalsResultView()->cardLabel()->text(), bankName() + " 尾号6789");
    EXPECT_TRUE(detail->finishBtn());
    // No loan, so no fee-free quota: 0.3 % of 1200.50, cut to 3.60, comes from the balance too.
    EXPECT_EQ(world->demo->account(kToken).availableMoney, "6795.90");
}

// An amount typed with its point last or first ("100.", ".5") is the sum the
// preview shows, and that sum is what is sent.
TEST_F(WithdrawalTest, AnAmountIsSentAsThePreviewReadsIt) {
    struct Case {
        const char* typed;
        const char* line;
        const char* sent;
    };
    const Case cases[] = {
        {"100.", "预计到账100.00元，收取手续费0.30元", "100.00"},
        {".5", "预计到账0.50元，收取手续费0.00元", "0.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        world->server.clearLog();
        open();
        typeAmount(c.typed);
        settle(MVEnchashmentController::kPreviewDelay);
        EXPECT_EQ(preview(), c.line);
        withdrawWith(kTradePassword);
        EXPECT_NE(noticeText(), "请输入正确的提现金额");
        const auto sent = world->server.requestsTo("POST", "trade/withdraw");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].param("amount"), c.sent);
        EXPECT_TRUE(world->top<MVRechargeResultController>());
    }
}

// The service asks for the password again: a fresh, empty prompt, and the next
// six digits send the withdrawal again; any other refusal only says why.
TEST_F(WithdrawalTest, APasswordRefusalAsksAgainWithAFreshPrompt) {
    struct Case {
        long long code;
        bool asksAgain;
    };
    const Case cases[] = {{12000, true}, {12002, true}, {12001, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        world->server.clearLog();
        openWith(info("5000", "5000", "0", "0.003"));
        kit::Json refusal = {{"success", false}, {"message", "交易密码错误"}};
        if (c.code) refusal["code"] = c.code;
        world->server.route("POST", "trade/withdraw", StubReply::json(refusal));
        typeAmount("88");
        withdrawWith("111111");
        EXPECT_EQ(noticeText(), "交易密码错误");
        auto again = prompt();
        if (!c.asksAgain) {
            EXPECT_FALSE(again);
            EXPECT_EQ(amount(), "88");
            settle(3);
            continue;
        }
        ASSERT_TRUE(again);
        EXPECT_EQ(again->selectedCount(), 0);
        EXPECT_EQ(again->inputTextField()->text(), "");
        world->server.route("POST", "trade/withdraw", StubReply::json({{"success", true}, {"message", ""}}));
        driver().type("222222");
        settle(MVTradePwdAlertView::kHandOverDelay);
        settle(0.5);
        const auto sent = world->server.requestsTo("POST", "trade/withdraw");
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].param("tradePass"), "222222");
        EXPECT_EQ(sent[1].param("amount"), "88.00");
        EXPECT_TRUE(world->top<MVRechargeResultController>());
    }
}

TEST_F(WithdrawalTest, TheDemoServiceAsksForTheRightPassword) {
    open();
    typeAmount("100");
    withdrawWith("135790");
    EXPECT_EQ(noticeText(), "交易密码错误，请重新输入");
    ASSERT_TRUE(prompt());
    driver().type(kTradePassword);
    settle(MVTradePwdAlertView::kHandOverDelay);
    settle(0.5);
    EXPECT_TRUE(world->top<MVRechargeResultController>());
}

// 立即提现 asks for the trade password: the prompt fades in and the pad rises
// with its 2 where the button was. The second click of a double click 0.42 to
// 0.65 s after the first lands on a key that has not rested a double click's
// interval since the pad rose, and types nothing; nor does that of the
// slowest double clicks a desktop allows (0.8 s up to a second), on a key that
// came to rest after its first click: the six digits typed then are the password sent.
TEST_F(WithdrawalTest, ADoubleClickOnWithdrawTypesNothingIntoThePrompt) {
    for (const double gap : {0.42, 0.5, 0.65, 0.8, 0.85, 0.9, 0.99}) {
        SCOPED_TRACE(gap);
        world->server.clearLog();
        open();
        typeAmount("100");
        driver().tap("绑定银行卡");  // the keyboard goes down, as a person's click puts it
        settle(0.5);
        const kit::Point at = driver().centerOf(*screen->nextBtn());
        driver().tap("#nextBtn");
        settle(gap);
        ASSERT_TRUE(prompt());
        const auto& keys = kit::Keyboard::shared().systemKeyboard();
        const auto* two = keys->keyWithLabel("2");
        ASSERT_TRUE(two);
        ASSERT_TRUE(keys->convertRectTo(two->rect, nullptr).contains(at));
        clickNow(at);
        EXPECT_EQ(prompt()->selectedCount(), 0);
        driver().type(kTradePassword);
        expectOneWithdrawalWith(kTradePassword);
    }
}

TEST_F(WithdrawalTest, TheQuestionMarkOpensTheFeeHelpPage) {
    open();
    driver().tap("#withdrawals_question");
    settle();
    auto web = world->top<MVWebController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "关于提现手续费");
    EXPECT_EQ(web->url(), ZTHTTPClient::baseURL() + "mobile/about_withdraw_charge.html");
}

TEST_F(WithdrawalTest, MyAccountOpensTheWithdrawalAndItsCloseButtonEndsIt) {
    auto account = std::make_shared<MVMyAccountController>();
    world->show(account);
    settle();
    driver().tap("#withdrawals");
    settle();
    ASSERT_TRUE(world->top<MVEnchashmentController>());
    driver().expect("可提现金额(元)");
    driver().tap("#common_close_gray");
    settle();
    EXPECT_TRUE(world->top<MVMyAccountController>());
}

// A click on the form's amount lands once the form is in place and the click
// on 提现 that opened it is a double click's interval old: 0.6 s after it the
// amount takes the click and 100; the second click of a double click, under
// half a second after the first, lands on nothing.
TEST_F(WithdrawalTest, TheFormTakesAClickOnceThePressThatOpenedItIsADoubleClickOld) {
    struct Case {
        double after;
        bool lands;
    };
    for (const Case c : {Case{0.45, false}, Case{0.6, true}}) {
        SCOPED_TRACE(c.after);
        auto account = std::make_shared<MVMyAccountController>();
        world->show(account);
        settle();
        driver().tap("#withdrawals");
        settle(0);  // the form's information is in
        driver().advance(c.after);
        auto form = world->top<MVEnchashmentController>();
        ASSERT_TRUE(form);
        clickNow("#amountField");
        EXPECT_EQ(form->amountField()->isFirstResponder(), c.lands);
        if (c.lands) {
            driver().type("100");
            EXPECT_EQ(form->amountField()->text(), "100");
        }
        account->dismissViewControllerAnimated(false);
        settle();
    }
}

TEST(WithdrawModelTest, TheAmountCheckKnowsTheLimit) {
    MVWithdrawModel model;
    model.canWithdraw = "100.5";
    struct Case {
        const char* amount;
        MVWithdrawModel::AmountCheck check;
    };
    using C = MVWithdrawModel::AmountCheck;
    const Case cases[] = {{"100.5", C::Ok},       {"100.50", C::Ok},     {"100.51", C::OverLimit},
                          {"101", C::OverLimit},  {"0.01", C::Ok},       {"0", C::Malformed},
                          {"-1", C::Malformed},   {" 5", C::Malformed},  {"5.", C::Ok},
                          {".5", C::Ok},          {".", C::Malformed},   {"5.123", C::Malformed},
                          {".123", C::Malformed}, {"0.", C::Malformed},
                          {"1e2", C::Malformed},  {"１２", C::Malformed},
                          {"12abc", C::Malformed}, {"1.2.3", C::Malformed}};
    for (const auto& c : cases) EXPECT_EQ(model.checkAmount(c.amount), c.check) << c.amount;
}

// The withdrawal times out: it may have gone. The user is told so, the
// records are read, and the form does not send until they answer. They show
// no such withdrawal: the form shows what can be withdrawn now, the amount kept.
TEST_F(WithdrawalTest, AWithdrawalWithoutAReplyWaitsForTheRecords) {
    const apptest::ShortTimeout shortTimeout;
    open();
    std::promise<void> late, read;
    world->server.route("POST", "trade/withdraw",
                        StubReply::json({{"success", true}}).heldUntil(late.get_future().share()));
    // The records read just before the withdrawal answer; those read after its reply was lost wait.
    world->server.route("GET", "walletRecords",
                        [reads = std::make_shared<int>(0), held = read.get_future().share()](const standin::LoggedRequest&) {
                            auto reply = StubReply::json({{"success", true}, {"data", {{"data", kit::Json::array()}}}});
                            return ++*reads == 1 ? reply : std::move(reply).heldUntil(held);
                        });
    world->server.route("GET", "trade/show_withdraw", StubReply::json(info("7900.00", "7900.00", "0", "0.001")));
    typeAmount("100");
    tapNext();
    settle(0.5);
    ASSERT_EQ(preview(), "预计到账100.00元，收取手续费0.30元");
    ASSERT_TRUE(prompt());
    driver().type(kTradePassword);
    world->loop.advance(MVTradePwdAlertView::kHandOverDelay);
    ASSERT_TRUE(answerUntil([&] { return requestsTo("GET", "walletRecords") == 2; }));
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    world->loop.advance(0.5);
    EXPECT_FALSE(prompt());

    EXPECT_EQ(amount(), "100");
    driver().tap("#nextBtn");
    screen->nextBtnClick();
    screen->dealOrders();
    EXPECT_FALSE(prompt());
    read.set_value();
    settle(0);
    // Records without it are no verdict while the service may still be at it.
    EXPECT_EQ(amount(), "100");
    settle(InFlight::kConfirmAfter);
    EXPECT_EQ(requestsTo("POST", "trade/withdraw"), 1u);
    EXPECT_EQ(noticeText(), InFlight::kNotFoundNotice);
    EXPECT_EQ(screen->cell(0)->detailTextLabel()->text(), "7,900.00");
    // What was typed stays, within what may be withdrawn now, and the preview follows the new figures.
    EXPECT_EQ(amount(), "100");
    EXPECT_EQ(preview(), "预计到账100.00元，收取手续费0.10元");
    late.set_value();
}

// The records read before the withdrawal leaves are slow: the waiting
// indicator shows from the password through the read to the withdrawal's
// reply, and the form sends nothing else meanwhile.
TEST_F(WithdrawalTest, TheWaitingIndicatorShowsFromThePasswordToTheReply) {
    open();
    std::promise<void> read, replied;
    world->server.route("GET", "walletRecords",
                        StubReply::json({{"success", true}, {"data", {{"data", kit::Json::array()}}}})
                            .heldUntil(read.get_future().share()));
    world->server.route("POST", "trade/withdraw",
                        StubReply::json({{"success", true}, {"message", "提现申请已提交"}})
                            .heldUntil(replied.get_future().share()));
    typeAmount("100");
    tapNext();
    settle(0.5);
    ASSERT_TRUE(prompt());
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    driver().type(kTradePassword);
    world->loop.advance(MVTradePwdAlertView::kHandOverDelay);
    ASSERT_TRUE(answerUntil([&] { return requestsTo("GET", "walletRecords") == 1; }));
    for (int second = 0; second < 5; ++second) {
        EXPECT_TRUE(MVWaitingIndicator::isVisible()) << second;
        screen->nextBtnClick();
        screen->dealOrders();
        world->loop.advance(1);
    }
    EXPECT_FALSE(prompt());
    EXPECT_EQ(requestsTo("GET", "walletRecords"), 1u);
    EXPECT_EQ(requestsTo("POST", "trade/withdraw"), 0u);

    read.set_value();
    ASSERT_TRUE(answerUntil([&] { return requestsTo("POST", "trade/withdraw") == 1; }));
    world->loop.advance(1);
    EXPECT_TRUE(MVWaitingIndicator::isVisible());
    replied.set_value();
    settle();
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    EXPECT_TRUE(world->top<MVRechargeResultController>());
    EXPECT_EQ(requestsTo("POST", "trade/withdraw"), 1u);
}

// What may be withdrawn moves with the market: the most the form showed is
// refused a minute later, and the form then shows what may be withdrawn now.
// An amount above it is emptied (never cut to another number); one still
// within it stays.
TEST_F(WithdrawalTest, ARefusalShowsWhatMayBeWithdrawnNow) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {{"5000", ""}, {"4000", "4000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openWith(info("5000", "5000", "0", "0.003"));
        typeAmount(c.typed);
        world->server.route("GET", "trade/show_withdraw", StubReply::json(info("4800", "4800", "0", "0.003")));
        world->server.route("POST", "trade/withdraw", StubReply::json({{"success", false}, {"message", "可提现金额不足"}}));
        withdrawWith(kTradePassword);
        EXPECT_EQ(noticeText(), "可提现金额不足");
        EXPECT_EQ(screen->cell(0)->detailTextLabel()->text(), "4,800.00");
        EXPECT_EQ(amount(), c.kept);
        EXPECT_EQ(preview(), *c.kept ? "预计到账4000.00元，收取手续费12.00元" : "预计到账0.00元，收取手续费0.00元");
        settle(3);
    }
}

}  // namespace

// Enter (or a click) on 立即提现 in the second between the sixth digit and
// the hand-over: no second prompt, one withdrawal, and no keypad left behind
// on the detail or the screens after it.
TEST_F(WithdrawalTest, APressWhileTheDigitsAreHandedOverDoesNothing) {
    open();
    typeAmount("100");
    settle(kit::View::kDoubleClickInterval);  // 立即提现 has rested where the information put it
    kit::returnkey::press();
    settle(0.5);
    ASSERT_TRUE(prompt());
    driver().type(kTradePassword);
    settle(0.1);
    kit::returnkey::press();
    settle(MVTradePwdAlertView::kHideSeconds);
    EXPECT_TRUE(driver().findClass("MVTradePwdAlertView").empty());
    settle(MVTradePwdAlertView::kHandOverDelay);
    settle(1);
    EXPECT_EQ(world->server.requestsTo("POST", "trade/withdraw").size(), 1u);
    ASSERT_TRUE(world->top<MVRechargeResultController>());
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_EQ(kit::View::firstResponder(), nullptr);
}

// The prompt's boxes have no caret: the digits reach the service in the order
// they were typed, whatever key or click came between them.
TEST_F(WithdrawalTest, ThePromptsBoxesHaveNoCaret) {
    for (const auto& c : apptest::passwordBoxCases()) {
        SCOPED_TRACE(c.name);
        world->server.clearLog();
        auto asking = askForTheTradePassword();
        ASSERT_TRUE(asking);
        apptest::enterInBoxes(driver(), c, kTradePassword, apptest::boxesIn(asking->btns()));
        asking.reset();
        expectOneWithdrawalWith(kTradePassword);
    }
}

// The prompt takes the keys as it starts to fade in: a second Enter 0.1 s
// after the one that asked does nothing there, and the digits typed straight
// on from 0.22 s, 150 ms apart, are the password sent.
TEST_F(WithdrawalTest, DigitsTypedStraightOnAfterEnterAreThePasswords) {
    open();
    typeAmount("100");
    settle(kit::View::kDoubleClickInterval);  // 立即提现 has rested where the information put it
    ASSERT_TRUE(kit::returnkey::press());
    ASSERT_TRUE(prompt());
    driver().advance(0.1);
    kit::returnkey::press();
    EXPECT_EQ(prompt()->selectedCount(), 0);
    driver().advance(0.12);
    const std::string password = kTradePassword;
    for (std::size_t i = 0; i < password.size(); ++i) {
        if (i > 0) driver().advance(0.15);
        ASSERT_TRUE(kit::textinput::type(password.substr(i, 1))) << "digit " << i + 1;
        driver().settle();
    }
    EXPECT_TRUE(notices().empty());
    expectOneWithdrawalWith(kTradePassword);
}

// Six letters an input method composes at the prompt fill no box and send
// nothing; committed, they are refused whole and told, and the digits typed
// after are the password sent.
TEST_F(WithdrawalTest, SixLettersComposedAtThePromptSendNothing) {
    auto asking = askForTheTradePassword();
    ASSERT_TRUE(asking);
    driver().compose("abcdef");
    settle(MVTradePwdAlertView::kHandOverDelay + 1);
    EXPECT_EQ(asking->selectedCount(), 0);
    EXPECT_TRUE(asking->isShowing());
    EXPECT_EQ(world->server.requestsTo("POST", "trade/withdraw").size(), 0u);
    driver().commit();
    EXPECT_EQ(noticeText(), FieldPaste::kInputNotTakenNotice);
    EXPECT_EQ(asking->selectedCount(), 0);
    asking.reset();
    driver().type(kTradePassword);
    expectOneWithdrawalWith(kTradePassword);
}

// Digits after the sixth, typed while the prompt fades and hands the six
// over, are refused and told, never dropped in silence; the withdrawal goes
// on with the six.
TEST_F(WithdrawalTest, DigitsAfterTheSixthAreRefusedAndTold) {
    ASSERT_TRUE(askForTheTradePassword());
    driver().type(std::string(kTradePassword) + "7");
    EXPECT_EQ(noticeText(), "输入的内容超出可输入的长度");
    settle(0.1);
    driver().type("8");
    driver().backspace();
    expectOneWithdrawalWith(kTradePassword);
}
