/*
 * Tests the bind-card form, shown as the root of a navigation stack presented over a plain base
 * screen, against stubbed user/bind_card (the code request) and user/verify_bind (the
 * confirmation) routes. The fixture counts refreshAccount notifications, fills the form as a user
 * would, requests codes and reopens a new form. mark() records each path's request count, so
 * sent() returns only the requests made after it. Tests cover the form's texts and notice, field
 * limits, scrolling for the keypad, the order of checks before a code is sent and before Next, the
 * parameters sent, why a code stops counting, where the confirmation reply leads, and leaving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/MVSetPasswordController.h"
#include "app/MVInfoAlertView.h"
#include "app/MVWaitingIndicator.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "support/AppWorld.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVRechargeController.h"
#include "wallet/MVRechargeFailController.h"
#include "wallet/MVRechargeResultController.h"
#include "wallet/MVRechargingController.h"

namespace {

using standin::StubReply;

// Sixteen digits passes Next's card check. A fifteen-digit card fails it, as NextChecks shows.
constexpr const char* kCard = "6225880112345678";  // 16 digits
// Eleven digits starting with 1. Ten digits, or a leading 2, is refused.
constexpr const char* kPhone = "13912345678";

// Fills only the fields the form checks, with the channel name set equal to the bank name.
MVBankInfoModel bank(const char* name, const char* code) {
    MVBankInfoModel b;
    b.bankName = name;
    b.channelName = name;
    b.channelCode = code;
    return b;
}

MVCityInfoModel city(const char* name, const char* province) {
    MVCityInfoModel c;
    c.name = name;
    c.provinceName = province;
    c.firstLetter = "H";
    return c;
}

// The default reply names order B1001 and echoes kPhone. Cases pass other order ids and an empty
// cell to see what the confirmation then sends.
kit::Json sentReply(const char* orderId = "B1001", const char* cell = kPhone) {
    return {{"success", true}, {"message", "验证码已发送"}, {"data", {{"order_id", orderId}, {"cell", cell}}}};
}

// The bind-card screen as the chain shows it: the root of a stack presented
// over a plain screen, on a stub service.
class BindingCardTest : public apptest::AppTest {
protected:
    // A plain screen in the window that presents the bind-card stack. The tests read its
    // presentedViewController to see whether the whole stack has closed.
    std::shared_ptr<ZTBaseController> root = std::make_shared<ZTBaseController>();
    std::shared_ptr<MVBindingCardController> screen = std::make_shared<MVBindingCardController>();
    int refreshAccountCount = 0;
    // Reset first in TearDown, so the count stops changing before the screens it could observe are
    // released.
    kit::Observation refreshAccount{this, "refreshAccount", nullptr,
                                    [this](const kit::Notification&) { ++refreshAccountCount; }};

    void SetUp() override {
        world->signIn();
        world->server.route("POST", "user/bind_card", StubReply::json(sentReply()));
        world->server.route("POST", "user/verify_bind", StubReply::json({{"success", true}, {"next_step", 6}}));
        world->show(root);
        root->presentViewController(std::make_shared<kit::NavigationController>(screen), false);
        settle();
    }
    void TearDown() override {
        refreshAccount.reset();
        screen.reset();
        root.reset();
    }

    kit::Driver& driver() { return world->driver(); }
    // As a user does: the keyboard goes (a drag of the form ends editing), then the field is tapped.
    void typeInto(const char* field, const std::string& text) {
        screen->view()->endEditing(true);
        driver().tap(std::string("#") + field);
        driver().type(text);
    }
    void chooseBankAndCity() {
        // These exact arguments are repeated in the "same bank again" case, which expects the sent
        // code to stay valid.
        screen->chooseBankInfo(bank("招商银行", "CMB"), 3);
        screen->chooseCityInfo(city("杭州市", "浙江省"), kit::IndexPath(0, 1));
    }
    // Bank, city, card and number filled in, then the code asked for.
    void askForCode(const std::string& card = kCard) {
        chooseBankAndCity();
        // Focuses the empty card field and then sets its text directly. That lets
        // askForCode("6225abc") put in letters the pad could not type.
        typeInto("cardNoField", "");
        screen->bankCardField()->setText(card);  // the number pad types digits only
        typeInto("smsField", kPhone);
        driver().tap("#smsButton");
        // settle(0) lets the reply arrive while the countdown still reads 60秒后重发, as
        // TheCodeRequestCarriesTheFormAsTyped expects.
        settle(0);
    }
    // The requests to `path` since the last mark().
    std::vector<standin::LoggedRequest> sent(const char* path) const {
        auto all = world->server.requestsTo("POST", path);
        auto it = marks_.find(path);
        // Starts after the marked count, clamped to the log's size. Worked: with a mark of 2 and
        // three logged requests, only the third is returned. With no mark, everything is returned.
        const std::size_t from = it == marks_.end() ? 0 : std::min(it->second, all.size());
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
    void mark() {
        for (const char* path : {"user/bind_card", "user/verify_bind"})
            marks_[path] = world->server.requestsTo("POST", path).size();
    }
    // A fresh screen in place of the last one, as the chain would open it again.
    std::shared_ptr<kit::NavigationController> reopen() {
        // Dismisses the old stack and presents a new form in its own stack. The marks are taken
        // last, so sent() ignores the earlier cases' requests.
        root->dismissViewControllerAnimated(false);
        settle(3);
        screen = std::make_shared<MVBindingCardController>();
        auto nav = std::make_shared<kit::NavigationController>(screen);
        root->presentViewController(nav, false);
        settle(3);
        mark();
        return nav;
    }
    std::map<std::string, std::size_t> marks_;
    // The title of the code cell's timer button, or "" when it has none.
    std::string buttonTitle() const { return screen->smsCell()->timeBtn()->title().value_or(""); }
    bool buttonTakesTouches() const { return screen->smsCell()->timeBtn()->isUserInteractionEnabled(); }
    void next() {
        // Ends editing before tapping Next, then settles without advancing time.
        screen->view()->endEditing(true);
        driver().tap("#bindingNext");
        settle(0);
    }
};

// --- the form ------------------------------------------------------------------------------------

TEST_F(BindingCardTest, ShowsTheFormAndAsksMyAccountToReload) {
    for (const char* text : {"绑定银行卡", "绑定成功后，该卡将成为您唯一用于充值和提现的银行卡。", "开户银行", "开户城市",
                             "银行卡号", "请输入银行卡号", "如银行预留手机号不是您现在的号码，", "点击这里",
                             "请输入银行预留手机号", "请输入收到的短信验证码", "获取验证码", "下一步"}) {
        driver().expect(text);
    }
    EXPECT_EQ(screen->bankLabel()->text(), "请选择");
    EXPECT_EQ(screen->cityLabel()->text(), "请选择");
    EXPECT_EQ(screen->noticeLabel()->text(), "");
    // Showing the form posted refreshAccount once.
    EXPECT_EQ(refreshAccountCount, 1);

    driver().tap("点击这里");
    settle();
    driver().expectScreen("MVAboutPhoneController");
    driver().expect("关于银行预留手机号");
    driver().expect("3.更改另一张银行卡进行绑定。");
    // Every text of the page is whole, the two-line first sentence too.
    std::vector<std::string> cut;
    // Visits the whole view tree of the pushed page and collects every non-empty label whose text
    // would be truncated in its own bounds. The list must come out empty.
    std::function<void(const kit::View&)> walk = [&](const kit::View& v) {
        if (const auto* label = dynamic_cast<const kit::Label*>(&v); label && !label->text().empty()) {
            const kit::Rect b = label->bounds();
            if (label->layoutFor(b.width(), b.height())->isTruncated()) cut.push_back(label->text());
        }
        for (const auto& child : v.subviews()) walk(*child);
    };
    walk(*driver().topViewController()->view());
    EXPECT_EQ(cut, std::vector<std::string>{});
}

TEST_F(BindingCardTest, TheNoticeIsShownWhenItArrivesBeforeOrAfterLoading) {
    struct Case {
        const char* notice;
        const char* shown;
    };
    // "<null>" and "(null)" are shown as empty, just like "".
    const Case cases[] = {{"请绑定本人名下的银行卡", "请绑定本人名下的银行卡"}, {"", ""}, {"<null>", ""}, {"(null)", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        // Covers both orders: a notice set on a screen already loaded, and one set before the view
        // exists. early->view() forces that view to load.
        screen->setNoticeString(c.notice);  // already loaded
        EXPECT_EQ(screen->noticeLabel()->text(), c.shown);

        auto early = std::make_shared<MVBindingCardController>();
        early->setNoticeString(c.notice);
        early->view();
        EXPECT_EQ(early->noticeLabel()->text(), c.shown);
    }
}

// The service's notice is read above "下一步", not under it.
TEST_F(BindingCardTest, TheNoticeStandsAboveTheNextButton) {
    screen->setNoticeString("请绑定本人名下的银行卡");
    settle(0);
    const auto& notice = screen->noticeLabel();
    const auto& next = screen->nextButton();
    const kit::Rect noticeFrame = notice->convertRectTo(notice->bounds(), nullptr);
    const kit::Rect nextFrame = next->convertRectTo(next->bounds(), nullptr);
    // Next starts no higher than the notice ends and spans the window's width. A touch at the
    // notice's middle does not land on Next. Tapping Next with an empty form still gives 请输入银行卡号,
    // so the button still takes taps.
    EXPECT_GE(nextFrame.minY(), noticeFrame.maxY());
    EXPECT_DOUBLE_EQ(nextFrame.width(), world->window().bounds().width());
    const kit::Point middle{noticeFrame.midX(), noticeFrame.midY()};
    EXPECT_NE(world->window().hitTest(middle), next);
    driver().tap("#bindingNext");
    settle(0);
    EXPECT_EQ(noticeText(), "请输入银行卡号");
}

TEST_F(BindingCardTest, ACharacterPastEachFieldsLimitIsDropped) {
    struct Case {
        const char* field;
        std::string typed;
        std::string kept;
    };
    // Limits: the card keeps 19 of 20 typed digits, the phone 11 of 12, and the code 6 of 7.
    const Case cases[] = {
        {"cardNoField", "62258801123456789012", "6225880112345678901"},
        {"smsField", "139123456789", "13912345678"},
        {"inputField", "1234567", "123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        typeInto(c.field, c.typed);
        auto field = std::dynamic_pointer_cast<kit::TextField>(kit::View::firstResponder());
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), c.kept);
    }
}

// Each field, once tapped, stands above the keypad: nothing is typed blind.
TEST_F(BindingCardTest, TheFieldBeingEditedStandsAboveTheKeypad) {
    struct Step {
        const char* id;
        bool keypadUp;  // tapped while the keypad is up (the field shows above it)
    };
    // The false steps go through typeInto, which closes the keypad first. The true steps tap while
    // the keypad is still up from the previous field.
    for (const Step& step : {Step{"cardNoField", false}, Step{"inputField", false}, Step{"smsField", true},
                             Step{"inputField", true}, Step{"cardNoField", false}}) {
        const char* id = step.id;
        SCOPED_TRACE(id);
        if (step.keypadUp) driver().tap(std::string("#") + id);
        else typeInto(id, "");
        settle(1);
        auto field = std::dynamic_pointer_cast<kit::TextField>(kit::View::firstResponder());
        ASSERT_TRUE(field);
        EXPECT_EQ(field->accessibilityIdentifier(), id);
        const kit::Rect shown = field->convertRectTo(field->bounds(), nullptr);
        // The field ends at or above the keypad's top edge and does not begin above y = 64. The
        // 1e-6 allows for rounding.
        EXPECT_LE(shown.maxY(), kit::Keyboard::shared().frame().y() + 1e-6);
        EXPECT_GE(shown.minY(), 64 - 1e-6);
    }
    // When the keypad goes, so does the room made for it.
    screen->view()->endEditing(true);
    settle(1);
    const auto table = screen->tableView();
    // Once the keypad is gone, the table's overlap is zero and its offset lies within range.
    EXPECT_EQ(table->keyboardOverlap(), 0);
    EXPECT_LE(table->contentOffset().y, table->maxContentOffset().y);
}

// --- asking for the code -------------------------------------------------------------------------

TEST_F(BindingCardTest, TheCodeIsAskedForOnlyWhenBankCityCardAndNumberPassInOrder) {
    struct Case {
        const char* what;
        std::optional<MVBankInfoModel> bank;
        std::optional<MVCityInfoModel> city;
        const char* card;
        const char* phone;
        const char* message;
    };
    // The order of the cases shows the order of the checks: the bank code, then the city's
    // province, then its name, then the card, then the phone. With nothing chosen, the bank
    // message comes first. Only an empty card is refused here.
    const Case cases[] = {
        {"nothing chosen", std::nullopt, std::nullopt, kCard, kPhone, "银行编码错误"},
        {"bank without a code", bank("招商银行", ""), city("杭州市", "浙江省"), kCard, kPhone, "银行编码错误"},
        {"no city", bank("招商银行", "CMB"), std::nullopt, kCard, kPhone, "省份名错误"},
        {"city without a province", bank("招商银行", "CMB"), city("杭州市", ""), kCard, kPhone, "省份名错误"},
        {"city without a name", bank("招商银行", "CMB"), city("", "浙江省"), kCard, kPhone, "城市名错误"},
        {"no card", bank("招商银行", "CMB"), city("杭州市", "浙江省"), "", kPhone, "银行卡格式不正确，请重新输入"},
        {"no number", bank("招商银行", "CMB"), city("杭州市", "浙江省"), kCard, "", "手机号格式不正确，请重新输入"},
        {"short number", bank("招商银行", "CMB"), city("杭州市", "浙江省"), kCard, "1391234567",
         "手机号格式不正确，请重新输入"},
        {"not a mobile number", bank("招商银行", "CMB"), city("杭州市", "浙江省"), kCard, "23912345678",
         "手机号格式不正确，请重新输入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reopen();
        // The bank index and the city's index path are passed as 0 and nullopt, since no case here
        // depends on them.
        if (c.bank) screen->chooseBankInfo(*c.bank, 0);
        if (c.city) screen->chooseCityInfo(*c.city, std::nullopt);
        typeInto("cardNoField", c.card);
        typeInto("smsField", c.phone);
        screen->smsCell()->sendCode();  // the button itself is off while the number is empty
        settle(0);
        EXPECT_EQ(noticeText(), c.message);
        // A refused check sends nothing, keeps the button usable and starts no countdown.
        EXPECT_TRUE(sent("user/bind_card").empty());
        EXPECT_TRUE(buttonTakesTouches());
        EXPECT_FALSE(screen->smsCell()->isCountDown());
    }
}

TEST_F(BindingCardTest, TheCodeRequestCarriesTheFormAsTyped) {
    // A card that breaks the digit rule is not empty: it goes out, and Next refuses it.
    askForCode("6225abc");
    const auto requests = sent("user/bind_card");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].param("province"), "浙江省");
    EXPECT_EQ(requests[0].param("city"), "杭州市");
    // The card goes out exactly as typed, letters included. Only Next checks its digits.
    EXPECT_EQ(requests[0].param("cardNo"), "6225abc");
    EXPECT_EQ(requests[0].param("cell"), kPhone);
    EXPECT_EQ(requests[0].param("channelCode"), "CMB");
    EXPECT_EQ(buttonTitle(), "60秒后重发");
    // The order id and cell from the reply are kept on the screen.
    EXPECT_EQ(screen->orderId(), "B1001");
    EXPECT_EQ(screen->cell(), kPhone);
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
}

TEST_F(BindingCardTest, AnUnsentCodeLeavesTheButtonUsableAndKeepsNoOrder) {
    struct Case {
        const char* what;
        StubReply reply;
        const char* notice;
    };
    const Case cases[] = {
        {"refused", StubReply::json({{"success", false}, {"message", "银行卡号不正确，请核对后重新输入"}}),
         "银行卡号不正确，请核对后重新输入"},
        {"no order named", StubReply::json({{"success", true}, {"data", {{"cell", kPhone}}}}), ""},
        {"server error", StubReply::text("oops", "text/plain", 500), "加载失败"},
        {"dropped", StubReply::dropped(), "加载失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->server.route("POST", "user/bind_card", c.reply);
        askForCode();
        settle(0);
        // An empty notice in the case skips the message check.
        if (*c.notice) {
            EXPECT_EQ(noticeText(), c.notice);
        }
        EXPECT_EQ(screen->orderId(), "");
        EXPECT_EQ(buttonTitle(), "重发验证码");
        EXPECT_TRUE(buttonTakesTouches());
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        // Lets leftover replies and timers finish before the next case changes the route.
        settle(5);
    }
}

// --- Next --------------------------------------------------------------------------------------------

TEST_F(BindingCardTest, NextChecksCardThenCodeThenThatACodeWasSent) {
    struct Case {
        const char* what;
        const char* card;
        const char* code;
        bool codeSent;
        const char* message;
    };
    // Next checks in this order: an empty card, the card's format (fifteen digits or letters), an
    // empty code, and finally whether any code was sent. The last case has a valid card and code
    // but no request.
    const Case cases[] = {
        {"no card", "", "123456", true, "请输入银行卡号"},
        {"fifteen digits", "622588011234567", "123456", true, "银行卡格式不正确，请重新输入"},
        {"letters", "6225abc", "123456", true, "银行卡格式不正确，请重新输入"},
        {"no code", kCard, "", true, "请输入手机验证码"},
        {"no code asked for", kCard, "123456", false, "请重新获取验证码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reopen();
        if (c.codeSent) {
            // askForCode sends the request even with a bad card, so Next is reached with a code
            // already sent and must refuse the card itself.
            askForCode(c.card);
        } else {
            chooseBankAndCity();
            typeInto("cardNoField", c.card);
            typeInto("smsField", kPhone);
        }
        typeInto("inputField", c.code);
        settle(3);
        next();
        EXPECT_EQ(noticeText(), c.message);
        EXPECT_TRUE(sent("user/verify_bind").empty());
    }
}

TEST_F(BindingCardTest, TheConfirmationNamesTheLastSentOrder) {
    struct Case {
        const char* what;
        std::vector<StubReply> codeReplies;
        const char* orderId;
        const char* cell;  // "" for left out
    };
    // The confirmation sends the order and cell from the last successful reply. An empty cell in
    // the reply is sent as empty. A refused second request keeps B3, and a second success replaces
    // B4 with B5.
    const Case cases[] = {
        {"one code", {StubReply::json(sentReply("B1", "13700000000"))}, "B1", "13700000000"},
        {"no number in the reply", {StubReply::json(sentReply("B2", ""))}, "B2", ""},
        {"a refused second request",
         {StubReply::json(sentReply("B3")), StubReply::json({{"success", false}, {"message", "操作频繁"}})},
         "B3",
         kPhone},
        {"a second code", {StubReply::json(sentReply("B4")), StubReply::json(sentReply("B5"))}, "B5", kPhone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reopen();
        chooseBankAndCity();
        typeInto("cardNoField", kCard);
        typeInto("smsField", kPhone);
        for (const auto& reply : c.codeReplies) {
            // Each reply is routed just before its own request, so the replies are used in list
            // order.
            world->server.route("POST", "user/bind_card", reply);
            screen->smsCell()->sendCode();
            settle(0);
        }
        typeInto("inputField", "246810");
        next();
        const auto requests = sent("user/verify_bind");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].param("orderId"), c.orderId);
        EXPECT_EQ(requests[0].param("code"), "246810");
        EXPECT_EQ(requests[0].param("cell"), c.cell);
        // The card number is not sent in the confirmation's form.
        EXPECT_EQ(requests[0].formValue("cardNo"), "");  // the card is named by the order
        settle(3);
    }
}

// A code binds the bank, city, card and number it was sent for.
TEST_F(BindingCardTest, ChangingWhatTheCodeWasSentForNeedsANewCode) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool confirmed;
    };
    // Only a real difference from what was sent voids the code. Choosing the same bank with the
    // same arguments, or typing a digit and deleting it, keeps the code valid, so the comparison
    // is by value.
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"another card", [this] { typeInto("cardNoField", "9"); }, false},
        {"another number",
         [this] {
             // Replaces the number's last digit 8 with 0, so the number no longer matches the one
             // the code was sent for.
             driver().tap("#smsField");
             driver().backspace();
             driver().type("0");
         },
         false},
        {"another bank", [this] { screen->chooseBankInfo(bank("工商银行", "ICBC"), 0); }, false},
        {"another city",
         [this] { screen->chooseCityInfo(city("湖州市", "浙江省"), kit::IndexPath(1, 1)); },
         false},
        {"the same bank again", [this] { screen->chooseBankInfo(bank("招商银行", "CMB"), 3); },
         true},
        {"a card edited back",
         [this] {
             // Appends 1 to kCard, making seventeen digits, and then deletes it, which leaves the
             // card exactly as sent.
             typeInto("cardNoField", "1");
             driver().backspace();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reopen();
        askForCode();
        mark();
        c.change();
        typeInto("inputField", "246810");
        next();
        EXPECT_EQ(sent("user/verify_bind").size(), c.confirmed ? 1u : 0u);
        // A voided code gives the same notice as never having asked for one.
        if (!c.confirmed) {
            EXPECT_EQ(noticeText(), "请重新获取验证码");
        }
        settle(3);
    }
}

TEST_F(BindingCardTest, TheBindingReplyIsRoutedInsideTheStack) {
    struct Case {
        StubReply reply;
        const char* top;        // the stack's top screen afterwards
        const char* presented;  // what the binding screen presented, "" for nothing
    };
    // next_step 3 pushes the password screen. "5" as a string pushes a second bind form, whose
    // notice stays empty even though the reply carried "x". next_step 6, or no next_step, presents
    // a recharge stack from the form. A refused reply stays put even with next_step 3.
    const Case cases[] = {
        {StubReply::json({{"success", true}, {"next_step", 3}}), "MVSetPasswordController", ""},
        {StubReply::json({{"success", true}, {"next_step", "5"}, {"data", {{"notice", "x"}}}}),
         "MVBindingCardController", ""},
        {StubReply::json({{"success", true}, {"next_step", 6}}), "MVBindingCardController", "MVRechargeController"},
        {StubReply::json({{"success", true}}), "MVBindingCardController", "MVRechargeController"},
        {StubReply::json({{"success", false}, {"message", "验证码错误"}, {"next_step", 3}}), "MVBindingCardController",
         ""},
    };
    for (const auto& c : cases) {
        auto nav = reopen();
        world->server.route("POST", "user/verify_bind", c.reply);
        askForCode();
        typeInto("inputField", "246810");
        next();
        settle();
        SCOPED_TRACE(c.top);
        EXPECT_EQ(nav->topViewController()->className(), c.top);
        auto presented = std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
        EXPECT_EQ(presented ? presented->viewControllers().front()->className() : "", c.presented);
        // Anything pushed sits directly above the form, and a pushed bind form is the one the
        // first form keeps as bindingCardController.
        if (nav->viewControllers().size() > 1) {
            EXPECT_EQ(nav->topViewController(), nav->viewControllers()[1]);
            auto second = std::dynamic_pointer_cast<MVBindingCardController>(nav->topViewController());
            if (second) {
                EXPECT_EQ(second, screen->bindingCardController());
                EXPECT_EQ(second->noticeString(), "");
            }
        }
        // Closes a presented recharge stack so the next reopen starts clean.
        if (presented) screen->dismissViewControllerAnimated(false);
        settle(3);
    }
}

// Once the card is bound the chain is done: however the recharge it opened
// ends, its stack and the chain's close together, back to the screen that asked.
TEST_F(BindingCardTest, EndingTheRechargeAfterTheBindingGoesBackWhereTheChainBegan) {
    // Answers the recharge screen's request once the binding succeeds.
    world->server.route("GET", "trade/recharge",
                        StubReply::json({{"success", true}, {"data", {{"amount", "100.00"}, {"bankName", "招商银行"}}}}));
    struct Case {
        const char* name;
        // Screens pushed onto the recharge stack before tapping #finishBtn. Null means the
        // recharge form's own close button is tapped instead.
        std::function<std::shared_ptr<kit::ViewController>()> last;  // pushed over the form, or none
    };
    const Case cases[] = {
        {"the form's close", nullptr},
        {"the result's 完成",
         [] {
             auto result = std::make_shared<MVRechargeResultController>();
             result->setIsRechargeType(true);
             result->setRechargeModel(std::make_shared<MVRechargeModel>());
             return result;
         }},
        {"the failure's 完成", [] { return std::make_shared<MVRechargeFailController>(); }},
        {"the progress screen's 完成", [] { return std::make_shared<MVRechargingController>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        askForCode();
        typeInto("inputField", "246810");
        next();
        settle();
        auto stack = std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
        ASSERT_TRUE(stack);
        ASSERT_EQ(stack->viewControllers().front()->className(), "MVRechargeController");
        if (c.last) {
            stack->pushViewController(c.last(), false);
            settle();
            driver().tap("#finishBtn");
        } else {
            driver().tap("#common_close_gray");
        }
        settle();
        // Both stacks are gone and the base screen is on top again.
        EXPECT_FALSE(root->presentedViewController());
        EXPECT_EQ(driver().topViewController(), root);
    }
}

// --- leaving ---------------------------------------------------------------------------------------

TEST_F(BindingCardTest, BackAsksBeforeLeavingTheWholeStack) {
    // Back first asks for confirmation. 取消 keeps the form, and 退出 dismisses the whole presented
    // stack.
    driver().tap("#common_back_gray");
    settle();
    driver().expect("退出操作");
    driver().expect("是否放弃本次操作");
    driver().tap("取消");
    settle();
    EXPECT_TRUE(root->presentedViewController());
    driver().expectScreen("MVBindingCardController");

    driver().tap("#common_back_gray");
    settle();
    driver().tap("退出");
    settle();
    EXPECT_FALSE(root->presentedViewController());
}

}  // namespace
