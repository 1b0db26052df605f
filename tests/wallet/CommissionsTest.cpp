/*
 * Drives MVCommissionsController inside WalletFixture's world: a stub server answers GET
 * "commissions", the screen is shown and time is settled until replies land. Records are grouped
 * into sections by createdAt and shown after a header section of totals and the invite code. The
 * tests cover grouping, number formatting, paging, a refused refresh, offline fallback to the
 * stored first page, code copying, the first-visit rules page and the demo route. SetUp marks the
 * first visit as done, so the rules page stays closed unless a test removes that key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MVWebController.h"
#include "app/Routes.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/ui/NavigationController.h"
#include "standin/DemoWallet.h"
#include "wallet/MVCommissionsController.h"
#include "WalletFixture.h"

namespace {

using standin::StubReply;

// A null date leaves createdAt out, and such records land in a section keyed by the empty string.
kit::Json commission(const char* date, int type = 2, const char* share = "1.5") {
    kit::Json c = {{"shareAmount", share}, {"totalAmount", "3000"}, {"type", type}};
    if (date) c["createdAt"] = date;
    return c;
}

// A null page omits the page field, so the case where the reply lacks its page number can be
// tested.
kit::Json reply(kit::Json records, kit::Json page, const char* total = "88.8") {
    kit::Json data = {{"totalMoney", total},
                      {"currWeekTotalMoney", "12"},
                      {"currMonthTotalMoney", "40.5"},
                      {"commissionDetails", std::move(records)}};
    if (!page.is_null()) data["page"] = page;
    return {{"success", true}, {"data", data}};
}

class CommissionsTest : public WalletFixture {
protected:
    std::shared_ptr<MVCommissionsController> screen;

    void SetUp() override {
        WalletFixture::SetUp();
        // Without this key the rules page would open on top of the screen in every test.
        defaults().set(MVCommissionsController::kFirstEnterKey, true);
    }
    // Drops the controller before the fixture's world is torn down.
    void TearDown() override { screen.reset(); }

    // Builds a new controller each time, so looped cases never share state. The first settle
    // passes the delay before the first refresh, and the second delivers the reply.
    void open() {
        screen = std::make_shared<MVCommissionsController>();
        world->show(screen);
        settle(PagedLoading::kFirstRefreshDelay);
        settle(0);
    }
    // Each call replaces the previous route, so the next request gets the new reply.
    void serve(kit::Json r) { world->server.route("GET", "commissions", StubReply::json(std::move(r))); }
    // Pairs each section key, in display order, with its record count from resultDict.
    std::vector<std::pair<std::string, std::size_t>> sections() const {
        std::vector<std::pair<std::string, std::size_t>> out;
        for (const auto& key : screen->keyMArr()) out.emplace_back(key, screen->resultDict().at(key).size());
        return out;
    }
    std::vector<std::string> pagesAsked() const { return WalletFixture::pagesAsked("commissions"); }
};

// Each date makes one section, in the order the dates first appear.
TEST_F(CommissionsTest, RecordsAreGroupedByDate) {
    using Sections = std::vector<std::pair<std::string, std::size_t>>;
    struct Case {
        std::vector<const char*> dates;
        Sections sections;
    };
    // "A", "B", "A" gives {A 2, B 1}, so grouping is by key and not by runs. Null dates gather
    // under "" at the place the first null appears.
    const Case cases[] = {
        {{"A", "A", "B", "B", "B"}, {{"A", 2}, {"B", 3}}},
        {{"A", "B", "A"}, {{"A", 2}, {"B", 1}}},
        {{"2024-05-02", nullptr, "2024-05-01", nullptr}, {{"2024-05-02", 1}, {"", 2}, {"2024-05-01", 1}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        kit::Json records = kit::Json::array();
        for (const char* d : c.dates) records.push_back(commission(d));
        serve(reply(records, 1));
        open();
        EXPECT_EQ(sections(), c.sections);
        auto& table = *screen->commissionsTableView();
        // The extra section is the header, which always has one row.
        EXPECT_EQ(screen->numberOfSections(table), static_cast<int>(c.sections.size()) + 1);
        EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 1);
        // The no-data view exists only when the reply carried no records.
        EXPECT_EQ(static_cast<bool>(screen->activityNoDataView()), c.dates.empty());
    }
}

TEST_F(CommissionsTest, TheHeaderAndRowsShowTotalsAndKinds) {
    // Type 2 reads 股票交易 and type 1 配资, while type 5 gets an empty label. Amounts get thousands
    // separators and two decimals, so "12345.6" shows as "12,345.60".
    serve(reply({commission("D", 2, "12345.6"), commission("D", 1), commission("D", 5)}, 1));
    open();
    auto& header = *screen->commissionsHeaderCell();
    EXPECT_EQ(header.totalInterestContent()->text(), "88.80");
    EXPECT_EQ(header.weekInterestContent()->text(), "12.00");
    EXPECT_EQ(header.monthInterestContent()->text(), "40.50");
    EXPECT_EQ(header.codeContent()->text(), "");  // the saved user has no code
    const std::pair<const char*, const char*> rows[] = {{"股票交易", "12,345.60"}, {"配资", "1.50"}, {"", "1.50"}};
    for (int i = 0; i < 3; ++i) {
        auto cell = std::dynamic_pointer_cast<MVCommissionCell>(
            screen->commissionsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(i, 1)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->typeContent()->text(), rows[i].first);
        EXPECT_EQ(cell->interestContent()->text(), rows[i].second);
        EXPECT_EQ(cell->amountContent()->text(), "3,000.00");
    }
}

// Load-more asks for the page after the last one that came; an empty page says
// so and the same page is asked for next time; a reply without its page
// number keeps the page asked for.
TEST_F(CommissionsTest, PagingAdvancesOnlyOnRecords) {
    // Step 1: a reply without a page number keeps the page asked, 2. Step 2: page "3" sets it to
    // 3. Steps 3 and 4: empty pages leave it at 3, show the notice, and ask for page 4 again.
    serve(reply({commission("A"), commission("A")}, 1));
    open();
    struct Step {
        kit::Json reply;
        const char* asked;
        std::size_t records;
        int currentPage;
        const char* notice;
    };
    const Step steps[] = {
        {reply(kit::Json::array({commission("B")}), nullptr), "2", 3, 2, ""},
        {reply(kit::Json::array({commission("A")}), "3"), "3", 4, 3, ""},
        {reply(kit::Json::array(), 4, "99"), "4", 4, 3, "已加载全部"},
        {reply(kit::Json::array(), 4), "4", 4, 3, "已加载全部"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.asked);
        serve(s.reply);
        driver().pullUp();
        settle(0);
        EXPECT_EQ(pagesAsked().back(), s.asked);
        EXPECT_EQ(screen->commissionsArray().size(), s.records);
        EXPECT_EQ(screen->currentPage(), s.currentPage);
        EXPECT_EQ(notices().empty() ? std::string() : noticeText(), s.notice);
        // Lets the notice clear before the next step checks for it.
        settle(5);
    }
    // Step 2's "A" record joins the existing A section rather than starting a new one.
    EXPECT_EQ(sections(), (std::vector<std::pair<std::string, std::size_t>>{{"A", 3}, {"B", 1}}));
    // Step 3's empty reply carried total "99", yet the header keeps 88.80, so totals from an empty
    // page are not applied.
    EXPECT_EQ(screen->commissionsHeaderCell()->totalInterestContent()->text(), "88.80");
    EXPECT_EQ(pagesAsked().front(), "1");
}

TEST_F(CommissionsTest, ARefusedRefreshKeepsTheList) {
    serve(reply(kit::Json::array({commission("A")}), 1));
    open();
    // A reply with success false shows its message and leaves the loaded records in place.
    world->server.route("GET", "commissions", StubReply::json({{"success", false}, {"message", "系统繁忙"}}));
    driver().pullDown();
    settle(0);
    EXPECT_EQ(noticeText(), "系统繁忙");
    EXPECT_EQ(screen->commissionsArray().size(), 1u);
    // After the safety interval the header's refreshing state must have ended by itself.
    settle(PagedLoading::kSafetySeconds);
    EXPECT_FALSE(screen->paging().header()->isRefreshing());
}

// Offline only the first page is there: it stands for the list, and load-more does nothing.
TEST_F(CommissionsTest, OfflineTheStoredFirstPageIsShownAndNothingMoreLoads) {
    serve(reply(kit::Json::array({commission("A")}), 1));
    open();
    // The second page carries a different total, "77", to show which reply the header later
    // reflects.
    serve(reply({commission("B"), commission("B")}, 2, "77"));
    driver().pullUp();
    settle(3);
    ASSERT_EQ(screen->commissionsArray().size(), 3u);

    // Both the network driver and the stored networkStatus flag are set offline.
    world->driver().setNetwork(false);
    defaults().set("networkStatus", false);
    const auto asked = pagesAsked().size();
    driver().pullDown();
    settle(3);
    // Only the first page's record and totals come back, not the later page's "77".
    EXPECT_EQ(screen->commissionsArray().size(), 1u);
    EXPECT_EQ(sections(), (std::vector<std::pair<std::string, std::size_t>>{{"A", 1}}));
    EXPECT_EQ(screen->commissionsHeaderCell()->totalInterestContent()->text(), "88.80");
    driver().pullUp();
    settle(3);
    EXPECT_EQ(screen->commissionsArray().size(), 1u);
    // Load-more while offline sends no request and ends its footer spinner.
    EXPECT_EQ(pagesAsked().size(), asked);
    EXPECT_FALSE(screen->paging().footer()->isRefreshing());
}

TEST_F(CommissionsTest, TheInviteCodeIsCopied) {
    struct Case {
        const char* code;
        const char* notice;
    };
    // Empty and blank codes both fail, and the pasteboard stays empty.
    const Case cases[] = {{"K7M2Q9", "复制成功"}, {"", "复制邀请码失败"}, {" ", "复制邀请码失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        kit::Pasteboard::general().clear();
        kit::Json user = defaults().get("user");
        // The saved user is changed before open, so the header reads the new code.
        user["inviteCode"] = c.code;
        defaults().set("user", user);
        open();
        driver().tap("#copyCode");
        settle();
        EXPECT_EQ(noticeText(), c.notice);
        if (std::string(c.notice) == "复制成功") {
            EXPECT_EQ(kit::Pasteboard::general().string(), std::optional<std::string>(c.code));
            EXPECT_EQ(screen->commissionsHeaderCell()->codeContent()->text(), c.code);
        } else {
            EXPECT_FALSE(kit::Pasteboard::general().string());
        }
        settle(3);
    }
}

TEST_F(CommissionsTest, TheRulesOpenByThemselvesOnTheFirstVisitOnly) {
    // With the key gone the first open counts as a first visit. The second open then finds the key
    // set again, so the rules page stays shut.
    defaults().remove(MVCommissionsController::kFirstEnterKey);
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        open();
        auto rules = world->top<MVWebController>();
        ASSERT_EQ(static_cast<bool>(rules), first);
        if (rules) {
            EXPECT_EQ(rules->webTitle(), "规则说明");
            EXPECT_EQ(rules->fromController(), "close");
            rules->dismissViewControllerAnimated(false);
            settle();
        }
    }
    // The rules button still opens the page after the first visit.
    driver().tap("#rules");
    settle();
    ASSERT_TRUE(world->top<MVWebController>());
}

TEST_F(CommissionsTest, TheMenuRowOpensTheDemoPartnerProgramme) {
    // The route builds the screen on the demo wallet, which serves kDemoCommissionsPerPage records
    // a page up to kDemoCommissions in total.
    auto made = Routes::make(Routes::Screen::commissions);
    ASSERT_TRUE(std::dynamic_pointer_cast<MVCommissionsController>(made));
    screen = std::dynamic_pointer_cast<MVCommissionsController>(made);
    world->show(screen);
    settle();
    EXPECT_EQ(screen->commissionsArray().size(), static_cast<std::size_t>(standin::kDemoCommissionsPerPage));
    while (screen->commissionsArray().size() < static_cast<std::size_t>(standin::kDemoCommissions)) {
        const auto before = screen->commissionsArray().size();
        driver().pullUp();
        settle(3);
        // Each pull must add records, or the loop would never end.
        ASSERT_GT(screen->commissionsArray().size(), before);
    }
    driver().pullUp();
    settle(0);
    EXPECT_EQ(noticeText(), "已加载全部");
    EXPECT_EQ(screen->commissionsArray().size(), static_cast<std::size_t>(standin::kDemoCommissions));
}

}  // namespace
