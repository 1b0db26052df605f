/*
 * Tests the bank and city choice screens reached from the bind-card form, against a stubbed bank
 * list and the bundled city data. The fixture signs in, routes index/bank_list to three banks and
 * shows the bind-card screen; openBanks and openCities tap the form's rows and return whichever
 * chooser was pushed on top, or null. A choice returns to the form, which is then checked for its
 * label text, the stored model and the remembered row or index path, and a reopened bank list
 * marks the remembered row. The remaining tests cover failing bank replies, the hot-city grid,
 * search filtering, room for the keyboard, and a short hot-city file read from a temporary
 * resource directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MVWaitingIndicator.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/Bundle.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "support/AppWorld.h"
#include "wallet/MVBankListCell.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVChooseBankController.h"
#include "wallet/MVChooseCityController.h"

namespace {

using standin::StubReply;

// Three banks in a fixed order. The first test taps 中国建设银行 and expects bankIndex 2 and channelCode
// CCB, so this order and the pairing of names with codes are what those checks rest on.
kit::Json bankList() {
    kit::Json list = kit::Json::array();
    for (const auto& [name, code] : std::vector<std::pair<const char*, const char*>>{
             {"中国工商银行", "ICBC"}, {"招商银行", "CMB"}, {"中国建设银行", "CCB"}}) {
        list.push_back({{"bankName", name}, {"channelName", name}, {"image", ""}, {"channelCode", code}});
    }
    return {{"success", true}, {"data", list}};
}

using Sections = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Each shown section is an object with one key, a letter mapped to an array of cities. Only the
// first key is read, and the result is a list of (letter, city names) pairs, so a whole search
// result can be compared to a literal with EXPECT_EQ.
Sections sectionsOf(const kit::Json& shown) {
    Sections out;
    for (const auto& section : shown) {
        std::vector<std::string> names;
        for (const auto& city : section.begin().value()) names.push_back(city["name"].get<std::string>());
        out.emplace_back(section.begin().key(), names);
    }
    return out;
}

// The bind-card screen in its stack; the choice screens are pushed from it.
class ChoiceTest : public apptest::AppTest {
protected:
    // A new form for each test object. SetUp shows it and TearDown drops it.
    std::shared_ptr<MVBindingCardController> screen = std::make_shared<MVBindingCardController>();

    void SetUp() override {
        world->signIn();
        world->server.route("GET", "index/bank_list", StubReply::json(bankList()));
        world->show(screen);
        settle();
    }
    void TearDown() override { screen.reset(); }

    kit::Driver& driver() { return world->driver(); }
    // Taps the form's bank row by its visible text and returns the chooser on top of the stack. If
    // nothing was pushed the cast yields null, so callers ASSERT on the result before using it.
    std::shared_ptr<MVChooseBankController> openBanks() {
        driver().tap("开户银行");
        settle();
        return world->top<MVChooseBankController>();
    }
    std::shared_ptr<MVChooseCityController> openCities() {
        driver().tap("开户城市");
        settle();
        return world->top<MVChooseCityController>();
    }
    // Which rows of the list show as chosen.
    static std::vector<int> markedRows(MVChooseBankController& banks) {
        std::vector<int> marked;
        // Walks every row of section 0. Only cells that cast to MVBankListCell and report
        // showSelected are counted.
        for (int row = 0; row < banks.tableView()->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<MVBankListCell>(
                banks.tableView()->cellForRowAtIndexPath(kit::IndexPath(row, 0)));
            if (cell && cell->showSelected()) marked.push_back(row);
        }
        return marked;
    }
};

// --- banks -----------------------------------------------------------------------------------------

TEST_F(ChoiceTest, TheChosenBankFillsTheRowAndIsMarkedNextTime) {
    auto banks = openBanks();
    ASSERT_TRUE(banks);
    driver().expect("选择开户银行");
    driver().expect("CMB");
    banks->tableView()->visibleCells();
    EXPECT_EQ(markedRows(*banks), std::vector<int>{0});  // nothing chosen yet: the first row

    driver().tap("中国建设银行");
    settle();
    driver().expectScreen("MVBindingCardController");
    EXPECT_EQ(screen->bankLabel()->text(), "中国建设银行");
    // The whole name shows: the row made room for it, not the width of "请选择".
    screen->view()->layoutIfNeeded();
    // The label must be at least as wide as the size it asks to fit its text. The 0.5 allows for
    // rounding.
    EXPECT_GE(screen->bankLabel()->frame().width(), screen->bankLabel()->sizeThatFits({0, 0}).width - 0.5);
    EXPECT_EQ(screen->bankIndex(), 2);
    ASSERT_TRUE(screen->bankInfoModel());
    EXPECT_EQ(screen->bankInfoModel()->channelCode, "CCB");

    // Opening the list again shows the choice: only row 2 is marked now, where row 0 was marked
    // while nothing was chosen.
    banks = openBanks();
    banks->tableView()->visibleCells();
    EXPECT_EQ(markedRows(*banks), std::vector<int>{2});
    auto marked = std::dynamic_pointer_cast<MVBankListCell>(banks->tableView()->cellForRowAtIndexPath({2, 0}));
    // The marked row's left label turns white.
    EXPECT_EQ(marked->leftLabel()->textColor(), kit::Color::white());
}

TEST_F(ChoiceTest, AnUnansweredBankListStaysEmpty) {
    struct Case {
        const char* what;
        StubReply reply;
        const char* notice;
    };
    // A refused reply shows the server's own message, and a dropped one shows 加载失败. In both cases
    // the table has no rows and the waiting indicator is gone.
    const Case cases[] = {
        {"refused", StubReply::json({{"success", false}, {"message", "请先登录"}}), "请先登录"},
        {"dropped", StubReply::dropped(), "加载失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->server.route("GET", "index/bank_list", c.reply);
        auto banks = openBanks();
        ASSERT_TRUE(banks);
        EXPECT_EQ(banks->tableView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(noticeText(), c.notice);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        // Pops back to the form so the next case's openBanks pushes a new chooser. settle(5) lets
        // the pop and any late reply finish first.
        banks->navigationController()->popViewControllerAnimated(false);
        settle(5);
    }
}

// --- cities ----------------------------------------------------------------------------------------

TEST_F(ChoiceTest, ACityFromTheListComesBackWithWhereItStood) {
    auto cities = openCities();
    ASSERT_TRUE(cities);
    driver().expect("选择开户城市");
    // Taps a city by name in the full list. It comes back with index path (0,0) and province 四川省.
    driver().tap("阿坝藏族羌族自治州");
    settle();
    EXPECT_EQ(screen->cityLabel()->text(), "阿坝藏族羌族自治州");
    EXPECT_EQ(screen->indexPath(), std::optional<kit::IndexPath>(kit::IndexPath(0, 0)));
    EXPECT_EQ(screen->cityInfoModel()->provinceName, "四川省");

    // Found by a search, the city stands where the shown list had it.
    cities = openCities();
    // The reopened chooser preselects the (0,0) chosen before.
    EXPECT_EQ(cities->selectedIndexPath(), std::optional<kit::IndexPath>(kit::IndexPath(0, 0)));
    driver().tap("#citySearch");
    driver().type("舟山");
    settle();
    driver().tap("舟山市");
    settle();
    EXPECT_EQ(screen->cityLabel()->text(), "舟山市");
    // Searching 舟山 leaves a single match, so its place in the filtered list is row 0 of section 0.
    // spellShort zs shows that the whole model came back, not only its name.
    EXPECT_EQ(screen->indexPath(), std::optional<kit::IndexPath>(kit::IndexPath(0, 0)));
    EXPECT_EQ(screen->cityInfoModel()->spellShort, "zs");
}

TEST_F(ChoiceTest, AHotCityComesBackWithoutAPlace) {
    auto cities = openCities();
    ASSERT_TRUE(cities);
    driver().expect("热门城市");
    std::vector<std::string> titles;
    // A button with no title counts as "", so a missing title shows up as a mismatch rather than a
    // crash.
    for (const auto& button : cities->hotCityButtons()) titles.push_back(button->title().value_or(""));
    // The shipped list holds more; the grid takes the first twelve.
    EXPECT_EQ(titles, (std::vector<std::string>{"北京市", "上海市", "广州市", "深圳市", "杭州市", "南京市", "天津市",
                                                "重庆市", "成都市", "武汉市", "西安市", "苏州市"}));
    // With twelve buttons, index 11 sits in a later row than index 7, and its x lies three column
    // steps past the first button. Worked: 3 × 187 × 375 / 750 = 280.5 points.
    const kit::Rect last = cities->hotCityButtons()[11]->frame();
    const kit::Rect first = cities->hotCityButtons()[0]->frame();
    EXPECT_NEAR(last.x() - first.x(), 3 * 187 * 375.0 / 750, 0.01);  // column 3
    EXPECT_GT(last.y(), cities->hotCityButtons()[7]->frame().y());    // row 2

    // hotCity4 is the fifth title, 杭州市.
    driver().tap("#hotCity4");
    settle();
    EXPECT_EQ(screen->cityLabel()->text(), "杭州市");
    // A hot city has no place in the list, so the form keeps no index path.
    EXPECT_EQ(screen->indexPath(), std::nullopt);
    EXPECT_EQ(screen->cityInfoModel()->provinceName, "浙江省");
}

TEST_F(ChoiceTest, TheSearchFindsByNameProvinceAndPinyinAsItIsTyped) {
    struct Case {
        const char* typed;
        Sections found;
    };
    // 杭州 matches by name. 浙江 matches by province and gives nine sections. hangzhou matches by full
    // pinyin, and that includes changzhou and zhangzhou, which contain it. hz matches six cities
    // by short pinyin. HZ finds nothing, so the match is case-sensitive, and xyz finds nothing.
    const Case cases[] = {
        {"杭州", {{"H", {"杭州市"}}}},
        {"浙江",
         {{"H", {"杭州市", "湖州市"}}, {"J", {"嘉兴市", "金华市"}}, {"L", {"丽水市"}}, {"N", {"宁波市"}},
          {"Q", {"衢州市"}}, {"S", {"绍兴市"}}, {"T", {"台州市"}}, {"W", {"温州市"}}, {"Z", {"舟山市"}}}},
        {"hangzhou", {{"C", {"常州市"}}, {"H", {"杭州市"}}, {"Z", {"漳州市"}}}},
        {"hz", {{"H", {"杭州市", "汉中市", "菏泽市", "贺州市", "惠州市", "湖州市"}}}},
        {"HZ", {}},
        {"xyz", {}},
    };
    auto cities = openCities();
    ASSERT_TRUE(cities);
    // Keeps the header (the hot-city grid) so each case can check that searching never replaces
    // it.
    const auto grid = cities->tableView()->tableHeaderView();
    const auto everything = sectionsOf(cities->shownSections());
    driver().tap("#citySearch");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears the field so each typed text is searched alone, not appended to the last one.
        cities->searchBar()->setText("");
        driver().type(c.typed);
        EXPECT_EQ(sectionsOf(cities->shownSections()), c.found);
        std::vector<std::string> titles;
        for (const auto& s : c.found) titles.push_back(s.first);
        // The index titles follow the found sections exactly. An empty result gives no sections
        // and no titles.
        EXPECT_EQ(cities->tableView()->sectionIndexTitles(), titles);
        EXPECT_EQ(cities->tableView()->numberOfSections(), static_cast<int>(c.found.size()));
        EXPECT_EQ(cities->tableView()->tableHeaderView(), grid);
    }
    // Clearing the field brings every section back.
    for (std::size_t i = 0; i < 3; ++i) driver().backspace();
    EXPECT_EQ(sectionsOf(cities->shownSections()), everything);
    EXPECT_EQ(cities->tableView()->sectionIndexTitles().size(), everything.size());
    EXPECT_EQ(cities->tableView()->tableHeaderView(), grid);
}

// Whatever the search finds can be scrolled above the keyboard, and the
// room made for it goes with the keyboard.
TEST_F(ChoiceTest, TheSearchResultsScrollAboveTheKeyboard) {
    auto cities = openCities();
    ASSERT_TRUE(cities);
    driver().tap("#citySearch");
    driver().type("z");
    settle(1);
    const auto table = cities->tableView();
    // The keyboard is up, so the table records an overlap.
    ASSERT_GT(table->keyboardOverlap(), 0);
    // Scrolled as far as it goes, the last found row must end exactly at the keyboard's top edge.
    // That holds only if the extra room equals the part of the table the keyboard covers.
    table->setContentOffset(table->maxContentOffset());
    const int section = table->numberOfSections() - 1;
    ASSERT_GE(section, 0);
    const kit::IndexPath last(table->numberOfRowsInSection(section) - 1, section);
    const kit::Rect row = table->convertRectTo(table->rectForRowAtIndexPath(last), nullptr);
    EXPECT_NEAR(row.maxY(), kit::Keyboard::shared().frame().y(), 1e-6);

    cities->view()->endEditing(true);
    settle(1);
    // With the keyboard gone, the overlap is zero and the offset fits inside the smaller scroll
    // range.
    EXPECT_EQ(table->keyboardOverlap(), 0);
    EXPECT_LE(table->contentOffset().y, table->maxContentOffset().y);
}

// A shorter popular list than the grid has places gets a button for each.
TEST(ChooseCityGrid, AShortPopularListFillsOnlyItsPlaces) {
    // The process id in the name keeps concurrent runs from sharing the directory.
    const auto dir = std::filesystem::temp_directory_path() / ("marvolt-hot-cities-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    kit::Json hot = kit::Json::array();
    // Three hot cities, fewer than the twelve places in the grid.
    for (const char* name : {"北京市", "上海市", "广州市"})
        hot.push_back({{"name", name}, {"firstLetter", "B"}, {"provinceName", name}, {"spellFull", ""}, {"spellShort", ""}});
    std::ofstream(dir / "HotCities.json") << hot.dump();
    // A city file with a single section, B.
    std::ofstream(dir / "Cities.json") << R"({"cities": [{"B": [{"name": "北京市", "firstLetter": "B",
        "provinceName": "北京市", "spellFull": "beijing", "spellShort": "bj"}]}]})";

    apptest::AppWorld world;
    // The resource directory is switched before the chooser is made and shown, so it reads these
    // two files. It is set back to "" right after, before the assertions.
    kit::Bundle::setResourceDir(dir.string());
    auto cities = std::make_shared<MVChooseCityController>();
    world.show(cities);
    world.settle();
    kit::Bundle::setResourceDir("");
    // Three buttons, not twelve.
    ASSERT_EQ(cities->hotCityButtons().size(), 3u);
    EXPECT_EQ(cities->hotCityButtons()[2]->title().value_or(""), "广州市");
    // The index titles come from Cities.json, so only B appears.
    EXPECT_EQ(cities->indexTitles(), std::vector<std::string>{"B"});
    std::filesystem::remove_all(dir);
}

}  // namespace
