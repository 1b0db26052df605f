// Order entry: the form, the order book and the checks, against the demo market.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeFixture.h"
#include "app/FieldPaste.h"
#include "app/NumberField.h"
#include "app/Palette.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Pasteboard.h"
#include "trading/MVSelectStockController.h"
#include "trading/OrderForm.h"

namespace {

using standin::StubReply;

class OrderEntryTest : public TradeFixture {
protected:
    std::shared_ptr<MVBuyAndSellController> entry;

    std::vector<std::string> titles(const MVHandicapView& half) const {
        std::vector<std::string> out;
        for (int i = 0; i < MVHandicapView::kLevels; ++i) out.push_back(half.cell(i)->titleBtn()->currentTitle());
        return out;
    }
    std::string price(const MVHandicapView& half, int i) const { return half.cell(i)->priceBtn()->currentTitle(); }
    void typePrice(const std::string& text) {
        world->driver().tap("#priceField");
        world->driver().type(text);
    }
    void typeCount(const std::string& text) {
        world->driver().tap("#countField");
        world->driver().type(text);
    }
};

// The book is asked for at once and every 3 s, only while the form is shown.
TEST_F(OrderEntryTest, TheBookMovesEveryThreeSecondsWhileShown) {
    entry = openEntry(true, position("600000", "浦发银行"));
    EXPECT_EQ(requestsTo("GET", kBookPath), 1u);
    EXPECT_FALSE(entry->nextView()->isHidden());
    const std::string first = entry->currentPrice();
    settle(1);  // two seconds after it appeared
    EXPECT_EQ(requestsTo("GET", kBookPath), 1u);
    settle(1);
    EXPECT_EQ(requestsTo("GET", kBookPath), 2u);
    EXPECT_NE(entry->currentPrice(), first);  // the demo's price moved
    settle(3);
    EXPECT_EQ(requestsTo("GET", kBookPath), 3u);

    push(std::make_shared<kit::ViewController>());  // covered: no more asking
    settle(9);
    EXPECT_EQ(requestsTo("GET", kBookPath), 3u);
    EXPECT_FALSE(entry->isPolling());
    nav()->popViewControllerAnimated(false);
    settle(0);
    EXPECT_EQ(requestsTo("GET", kBookPath), 4u);
    settle(3);
    EXPECT_EQ(requestsTo("GET", kBookPath), 5u);
}

TEST_F(OrderEntryTest, BuyingWithoutAStockAsksNoBook) {
    entry = openEntry(true);
    settle(10);
    EXPECT_EQ(requestsTo("GET", kBookPath), 0u);
    EXPECT_TRUE(entry->nextView()->isHidden());
    world->driver().expect("请输入股票代码或拼音");
}

TEST_F(OrderEntryTest, TheBookShowsSellLevelsAboveBuyLevels) {
    world->server.route("GET", kBookPath, StubReply::json(book(10)));
    entry = openEntry(true, position("600000", "浦发银行"));
    EXPECT_EQ(titles(*entry->buyView()),
              (std::vector<std::string>{"买1", "买2", "买3", "买4", "买5", "买6", "买7", "买8", "买9", "买10"}));
    EXPECT_EQ(titles(*entry->sellView()),
              (std::vector<std::string>{"卖5", "卖4", "卖3", "卖2", "卖1", "卖10", "卖9", "卖8", "卖7", "卖6"}));
    EXPECT_EQ(price(*entry->buyView(), 0), "9.99");
    EXPECT_EQ(price(*entry->sellView(), 4), "10.01");
    EXPECT_EQ(entry->priceLabel()->text(), "现价10.00");
    EXPECT_EQ(entry->currentPrice(), "10");
}

// A price of four figures (贵州茅台's "1,673.00") is wider than its column at the
// book's size: it shrinks to fit and is never cut; a small price keeps the size.
TEST_F(OrderEntryTest, LargePricesShrinkToTheirColumnUncut) {
    const double bookSize = Fonts::grid(28).size();
    struct Case {
        double base;
        const char* best;  // the first buy level's price
        bool shrinks;
    };
    const Case cases[] = {{1673, "1,672.99", true}, {100000, "99,999.99", true}, {10, "9.99", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        world->server.route("GET", kBookPath, StubReply::json(book(c.base)));
        if (!entry) entry = openEntry(true, position("600519", "贵州茅台"));
        else settle(3);  // the next poll
        world->window().layoutIfNeeded();
        EXPECT_EQ(price(*entry->buyView(), 0), c.best);
        for (const auto* half : {entry->buyView().get(), entry->sellView().get()}) {
            for (int i = 0; i < MVHandicapView::kLevels; ++i) {
                const auto& label = half->cell(i)->priceBtn()->titleLabel();
                SCOPED_TRACE(label->text());
                const kit::Rect b = label->bounds();
                EXPECT_FALSE(label->layoutFor(b.width(), b.height())->isTruncated());
                EXPECT_LE(label->font().widthOfText(label->text()), half->cell(i)->priceBtn()->bounds().width());
                if (c.shrinks) {
                    EXPECT_LT(label->font().size(), bookSize);
                } else {
                    EXPECT_DOUBLE_EQ(label->font().size(), bookSize);
                }
            }
        }
    }
}

// What each kind of reply does to a book already shown.
TEST_F(OrderEntryTest, ARefusedOrPartialReplyKeepsWhatItCannotReplace) {
    world->server.route("GET", kBookPath, StubReply::json(book(10)));
    entry = openEntry(true, position("600000", "浦发银行"));
    ASSERT_EQ(price(*entry->buyView(), 0), "9.99");

    world->server.route("GET", kBookPath, StubReply::json(book(20, false)));
    settle(3);
    EXPECT_EQ(price(*entry->buyView(), 0), "9.99");
    EXPECT_FALSE(entry->nextView()->isHidden());

    kit::Json partial = book(30);
    partial["data"]["sellPankou"] = "closed";
    partial["data"]["buyPankou"] = kit::Json::array({{{"price", "29.99"}, {"volume", "123456"}},
                                                     {{"price", "1234.5"}, {"volume", "1234567"}}});
    world->server.route("GET", kBookPath, StubReply::json(partial));
    settle(3);
    EXPECT_TRUE(entry->nextView()->isHidden());
    EXPECT_EQ(price(*entry->sellView(), 4), "10.01");  // the old sell side stays
    EXPECT_EQ(price(*entry->buyView(), 0), "29.99");
    EXPECT_EQ(price(*entry->buyView(), 1), "1,234.50");
    EXPECT_EQ(price(*entry->buyView(), 2), "");  // fewer than ten levels: the rest are blank
    EXPECT_EQ(titles(*entry->buyView())[2], "");
    EXPECT_DOUBLE_EQ(entry->buyView()->cell(0)->countBtn()->titleLabel()->font().size(), 24.0 * 375 / 750);
    EXPECT_DOUBLE_EQ(entry->buyView()->cell(1)->countBtn()->titleLabel()->font().size(), 22.0 * 375 / 750);
}

// A tapped level's price goes into the field as a plain decimal.
TEST_F(OrderEntryTest, TappingALevelFillsThePriceAndTheBuyableCount) {
    kit::Json reply = book(10);
    reply["data"]["sellPankou"][0]["price"] = "1234.5";
    world->server.route("GET", kBookPath, StubReply::json(reply));
    entry = openEntry(true, position("600000", "浦发银行"));
    world->driver().tap("1,234.50");
    EXPECT_EQ(entry->priceField()->text(), "1234.50");
    EXPECT_EQ(entry->totalCount(), 8);
    EXPECT_EQ(entry->countLabel()->text(), "         当前可买入8股");
}

TEST_F(OrderEntryTest, TypingKeepsPricesToCentsAndQuantitiesToEightDigits) {
    entry = openEntry(true, position("600000", "浦发银行"));
    typePrice("12.345");
    EXPECT_EQ(entry->priceField()->text(), "12.34");
    typeCount("123456789");
    EXPECT_EQ(entry->countField()->text(), "12345678");
    EXPECT_EQ(entry->countLabel()->text(), "");  // not yet: the count follows 0.1 s later
    settle(0.1);
    EXPECT_EQ(entry->countLabel()->text(), "         当前可买入810股");
}

// A paste is judged on what the field would hold (the selection replaced),
// and what does not fit is refused, never cut to another number: 1 MB of
// "12" lines are no number in either field and leave both as they were, and
// an input method's 20,000 digits are no price: the price stays as it was.
TEST_F(OrderEntryTest, PastesAreJudgedOnWhatTheFieldWouldHoldAndNeverCut) {
    entry = openEntry(true, position("600000", "浦发银行"));
    typePrice("12.34");
    kit::Pasteboard::general().setString(std::string("35.5"));
    world->driver().key("select-all");
    world->driver().key("paste");
    EXPECT_EQ(entry->priceField()->text(), "35.5");

    std::string lines;
    while (lines.size() + 3 <= (1u << 20)) lines += "12\n";
    kit::Pasteboard::general().setString(lines);
    world->driver().key("select-all");
    world->driver().key("paste");
    EXPECT_EQ(entry->priceField()->text(), "35.5");
    EXPECT_EQ(noticeText(), NumberField::kNoNumberNotice);
    world->driver().tap("#countField");
    world->driver().type("300");
    world->driver().key("paste");
    EXPECT_EQ(entry->countField()->text(), "300");

    world->driver().tap("#priceField");
    world->driver().key("select-all");
    world->driver().compose(std::string(20000, '7'));
    world->driver().commit();
    // Refused over the selection, the price is as it was, still selected.
    EXPECT_EQ(entry->priceField()->text(), "35.5");
    EXPECT_EQ(entry->priceField()->selectedRange(), (kit::TextRange{0, 4}));
    world->driver().type(std::string(OrderForm::kPriceWholeDigits + 1, '7') + ".123");
    EXPECT_EQ(entry->priceField()->text(), std::string(OrderForm::kPriceWholeDigits, '7') + ".12");
}

// The same clipboard gives the same number in the price and the quantity:
// grouping and blanks between thousands and a unit around the number go; a
// paste that is no number, or one the field cannot hold, is refused with a
// notice and leaves the field as it was.
TEST_F(OrderEntryTest, APastedNumberReadsAlikeInThePriceAndTheQuantity) {
    struct Case {
        const char* clipboard;
        const char* price;     // what the price field then holds
        const char* quantity;  // and the quantity
        const char* notice;    // for a refusal (the field as it was)
    };
    const Case cases[] = {
        {"1,000", "1000", "1000", nullptr},
        {"500股", "500", "500", nullptr},
        {" 2 000 ", "2000", "2000", nullptr},
        {"1,000.00", "1000.00", "1000", nullptr},
        {"12.5", "12.5", "200", NumberField::kRefusedNumberNotice},  // no fraction of a share
        {"1,5", "9.99", "200", NumberField::kNoNumberNotice},
        {"-300", "9.99", "200", NumberField::kNoNumberNotice},
        {"1e5", "9.99", "200", NumberField::kNoNumberNotice},
        {"123,456,789,0", "9.99", "200", NumberField::kNoNumberNotice},
        {"1,234,567,890", "9.99", "200", FieldPaste::kInputTooLongNotice},  // past either field's digits, as a key
    };
    entry = openEntry(true, position("600000", "浦发银行"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        for (const bool priceField : {true, false}) {
            SCOPED_TRACE(priceField ? "price" : "quantity");
            const auto& field = priceField ? entry->priceField() : entry->countField();
            world->driver().tap(priceField ? "#priceField" : "#countField");
            field->setText(priceField ? "9.99" : "200");
            kit::Pasteboard::general().setString(std::string(c.clipboard));
            world->driver().key("select-all");
            world->driver().key("paste");
            const bool refused = std::string(priceField ? c.price : c.quantity) == (priceField ? "9.99" : "200");
            EXPECT_EQ(field->text(), priceField ? c.price : c.quantity);
            if (refused) EXPECT_EQ(noticeText(), c.notice);
            else EXPECT_TRUE(notices().empty());
            settle(4);  // the notice goes
        }
    }
    kit::Pasteboard::general().clear();
}

// The quantity is the number typed, never its digits joined across the
// point: "500.00" is 500 shares, kept as typed until the field is left, or
// made whole at once when pasted; a fraction is refused.
TEST_F(OrderEntryTest, AQuantityWithZeroCentsIsThatManyShares) {
    entry = openEntry(true, position("600000", "浦发银行"));
    typePrice("10.00");
    struct Case {
        bool paste;
        const char* input;
        const char* shown;
        const char* left;  // once the price is tapped
    };
    const Case cases[] = {
        {false, "500.00", "500.00", "500"}, {true, "500.00", "500", "500"}, {false, "300.5", "300.", "300"},
        {true, "300.5", "", ""},            {true, "1.2.3", "", ""},        {false, "1.2.3", "1.", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paste ? "pasted " : "typed ") + c.input);
        world->driver().tap("#countField");
        world->driver().key("select-all");
        world->driver().backspace();
        if (c.paste) {
            kit::Pasteboard::general().setString(std::string(c.input));
            world->driver().key("paste");
        } else {
            world->driver().type(c.input);
        }
        EXPECT_EQ(entry->countField()->text(), c.shown);
        world->driver().tap("#priceField");
        EXPECT_EQ(entry->countField()->text(), c.left);
    }
    // Ordered with the caret still in the quantity: the shares it reads as.
    world->driver().tap("#countField");
    world->driver().key("select-all");
    world->driver().type("500.00");
    settle(0.1);
    world->driver().tap("#nextBtn");
    settle();
    const auto sent = world->server.requestsTo("POST", "entrust/createBuy");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("entrustShares"), "500");
    EXPECT_EQ(sent[0].param("entrustPrice"), "10.00");
}

TEST_F(OrderEntryTest, QuickQuantitiesAreWholeLotsOfTheBuyableCount) {
    entry = openEntry(true, position("600000", "浦发银行"));
    for (const char* id : {"#quick0", "#quick1", "#quick2"}) {
        world->driver().tap(id);
        EXPECT_EQ(entry->countField()->text(), "0");
        for (const auto& b : entry->quickButtons()) EXPECT_FALSE(b->isSelected());
    }
    world->driver().tap("#nextBtn");
    EXPECT_EQ(noticeText(), "请输入买入价格");

    typePrice("9.99");
    settle(0.1);
    EXPECT_EQ(entry->totalCount(), 1001);
    const std::vector<std::pair<const char*, const char*>> cases = {{"#quick0", "200"}, {"#quick1", "500"}, {"#quick2", "1000"}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        world->driver().tap(cases[i].first);
        EXPECT_EQ(entry->countField()->text(), cases[i].second);
        for (std::size_t j = 0; j < entry->quickButtons().size(); ++j)
            EXPECT_EQ(entry->quickButtons()[j]->isSelected(), i == j);
    }
}

// The usable amount arriving after the price still sets the limit.
TEST_F(OrderEntryTest, TheLimitFollowsTheUsableAmountAndThePrice) {
    entry = openEntry(true, position("600000", "浦发银行"));
    typePrice("10");
    settle(0.1);
    EXPECT_EQ(entry->totalCount(), 1000);
    setMoney("500");
    push(std::make_shared<kit::ViewController>());
    nav()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(entry->totalCount(), 50);
    world->driver().tap("#priceField");
    world->driver().backspace();
    world->driver().backspace();
    settle(0.1);
    EXPECT_EQ(entry->totalCount(), 0);
    EXPECT_EQ(entry->countLabel()->text(), "");
}

TEST_F(OrderEntryTest, TheOrderButtonStopsAtTheFirstFailingCheck) {
    struct Case {
        const char* price;
        const char* count;
        const char* notice;
    };
    const Case cases[] = {
        {"", "100", "请输入买入价格"},      {"9.99", "", "请输入买入数量"},
        {"9.99", "50", "买入数量须为100的整数倍"}, {"9.99", "150", "买入数量须为100的整数倍"},
        {"9.99", "0", "买入数量须为100的整数倍"},  {"9.99", "1100", "超过交易数量上限"},
        {".", "100", "请输入买入价格"},     {"0", "100", "请输入买入价格"},
    };
    entry = openEntry(true);
    world->driver().tap("#nextBtn");
    EXPECT_EQ(noticeText(), "请输入股票代码");
    settle(5);
    entry->chooseStock(MVStockInfoModel::fromDict({{"c", "600000"}, {"n", "浦发银行"}, {"s", "PFYH"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " x " + c.count);
        entry->priceField()->setText(c.price);
        entry->countField()->setText(c.count);
        world->driver().tap("#nextBtn");
        EXPECT_EQ(noticeText(), c.notice);
        settle(5);
    }
    EXPECT_EQ(requestsTo("POST", "entrust/createBuy"), 0u);
}

TEST_F(OrderEntryTest, SellingIsBoundByTheAvailableShares) {
    entry = openEntry(false, position("000001", "平安银行", "1050"));
    world->driver().expect("平安银行(000001)");
    EXPECT_EQ(world->driver().findId("stockSelect"), nullptr);  // the stock cannot be changed
    EXPECT_EQ(entry->countLabel()->text(), "         当前可卖出1050股");
    const std::vector<std::pair<const char*, const char*>> cases = {{"#quick0", "200"}, {"#quick1", "500"}, {"#quick2", "1000"}};
    for (const auto& [id, shares] : cases) {
        world->driver().tap(id);
        EXPECT_EQ(entry->countField()->text(), shares);
    }
    entry->priceField()->setText("9.99");
    entry->countField()->setText("1100");
    world->driver().tap("#nextBtn");
    EXPECT_EQ(noticeText(), "超过交易数量上限");
}

// Choosing a stock on the choice screen: new stock, empty form, one poll that starts
// once the form is back on screen (not while the choice still covers it).
TEST_F(OrderEntryTest, ChoosingAStockStartsOverWithOnePoll) {
    entry = openEntry(true);
    entry->priceField()->setText("9.99");
    entry->countField()->setText("300");
    world->driver().tap("#stockSelect");
    settle();
    world->driver().expectScreen("MVSelectStockController");
    for (char d : std::string("600000")) world->driver().tap("#key" + std::string(d == '0' ? "11" : std::string(1, d)));
    world->driver().tap("#stock_600000");
    settle();
    world->driver().expectScreen("MVBuyAndSellController");
    EXPECT_EQ(entry->stockField()->text(), "浦发银行(600000)");
    EXPECT_EQ(entry->priceField()->text(), "");
    EXPECT_EQ(entry->countField()->text(), "");
    EXPECT_EQ(entry->countLabel()->text(), "");
    EXPECT_TRUE(entry->canGotoStockSelect());
    EXPECT_EQ(requestsTo("GET", kBookPath), 1u);
    settle(3);
    EXPECT_EQ(requestsTo("GET", kBookPath), 2u);  // one timer, not two
    EXPECT_FALSE(entry->nextView()->isHidden());
}

}  // namespace
