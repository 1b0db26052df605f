/*
 * Tests that CitySearch filters a city list, given as an array of one-key sections that map an
 * index letter to city records, by one text. Results must keep list order and drop sections left
 * with no match. The tests also check the bundled city list and hot-city list against that search.
 * Helpers build records in the list's shape and flatten a result back to names, so each case
 * compares plain name and title vectors.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Bundle.h"
#include "wallet/CitySearch.h"

namespace {

// Fills exactly the five text fields the search compares; a case matches when its text hits any
// one of them.
kit::Json city(const std::string& name, const std::string& letter, const std::string& province,
               const std::string& full, const std::string& shortForm) {
    return {{"name", name}, {"firstLetter", letter}, {"provinceName", province}, {"spellFull", full},
            {"spellShort", shortForm}};
}

// A small list in the shipped shape.
kit::Json smallList() {
    // Each element is an object with a single key, the index letter, whose value is that letter's
    // city array.
    return kit::Json::array({
        {{"B", {city("北京市", "B", "北京市", "beijing", "bj"), city("保定市", "B", "河北省", "baoding", "bd")}}},
        {{"H", {city("杭州市", "H", "浙江省", "hangzhou", "hz"), city("邯郸市", "H", "河北省", "handan", "hd")}}},
        {{"S", {city("上海市", "S", "上海市", "shanghai", "sh")}}},
        {{"Z", {city("舟山市", "Z", "浙江省", "zhoushan", "zs")}}},
    });
}

// Reads each section through begin(), so it sees only the first key and assumes the one-key shape.
std::vector<std::string> namesOf(const kit::Json& sections) {
    std::vector<std::string> names;
    for (const auto& s : sections)
        for (const auto& c : s.begin().value()) names.push_back(c["name"].get<std::string>());
    return names;
}

using Names = std::vector<std::string>;
using Titles = std::vector<std::string>;

struct SearchCase {
    const char* text;
    Names names;
    Titles titles;
};

// Trace for "h": 杭州 and 邯郸 match by letter, 上海 and 舟山 by the "h" inside "shanghai" and "zhoushan",
// giving titles H, S and Z.
TEST(CitySearch, FindsByEachOfTheSixTextsInListOrder) {
    const CitySearch search(smallList());
    const SearchCase cases[] = {
        {"", {"北京市", "保定市", "杭州市", "邯郸市", "上海市", "舟山市"}, {"B", "H", "S", "Z"}},
        {"b", {"北京市", "保定市"}, {"B"}},                 // index letter in lower case
        {"B", {"北京市", "保定市"}, {"B"}},                 // and in upper case
        {"h", {"杭州市", "邯郸市", "上海市", "舟山市"}, {"H", "S", "Z"}},
        {"杭", {"杭州市"}, {"H"}},                          // name
        {"河北", {"保定市", "邯郸市"}, {"B", "H"}},          // province
        {"浙江省", {"杭州市", "舟山市"}, {"H", "Z"}},
        {"hangz", {"杭州市"}, {"H"}},                       // full pinyin, from its start
        {"zhou", {"杭州市", "舟山市"}, {"H", "Z"}},          // and inside it
        {"hz", {"杭州市"}, {"H"}},                          // short pinyin
        {"HZ", {}, {}},                                     // upper-case initials match nothing
        {"Hangzhou", {}, {}},                               // case-sensitive
        {"xyz", {}, {}},
        {" ", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Titles are taken from the filtered result, so a section with no match must be dropped
        // and not kept empty.
        const kit::Json shown = search.sectionsMatching(c.text);
        EXPECT_EQ(namesOf(shown), c.names);
        EXPECT_EQ(CitySearch::indexTitles(shown), c.titles);
    }
}

// "bd" hits only 保定's spellShort, so its section holds just that city, with every field unchanged.
TEST(CitySearch, ShownSectionsCarryOnlyTheirFoundCitiesWhole) {
    const CitySearch search(smallList());
    const kit::Json shown = search.sectionsMatching("bd");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 1u);
    EXPECT_EQ(shown[0]["B"], kit::Json::array({city("保定市", "B", "河北省", "baoding", "bd")}));
    // The full list is untouched by a search and comes back for an empty text.
    EXPECT_EQ(search.sectionsMatching(""), smallList());
    // allSections returns the constructed list as given, with no filtering applied.
    EXPECT_EQ(search.allSections(), smallList());
}

// Sections that are not objects, have a non-array value, or hold two keys are dropped. A section
// that survives still holds stray non-object items.
TEST(CitySearch, OddEntriesAreSkippedAndMissingTextsMatchNothing) {
    kit::Json list = smallList();
    list.push_back("not a section");
    list.push_back({{"X", "no array"}});
    list.push_back({{"Y", kit::Json::array()}, {"Z", kit::Json::array()}});  // two keys
    list.push_back({{"Q", {42, {{"name", "青岛市"}, {"spellFull", nullptr}}}}});
    const CitySearch search(list);
    // Q keeps its place after the list sections; X and the two-key entry leave no title behind.
    EXPECT_EQ(CitySearch::indexTitles(search.allSections()), (Titles{"B", "H", "S", "Z", "Q"}));
    // 青岛 matches by name even though its spellFull is null, and the stray 42 beside it is not
    // shown.
    EXPECT_EQ(namesOf(search.sectionsMatching("青岛")), (Names{"青岛市"}));
    // A null field is not read as the text "null".
    EXPECT_TRUE(search.sectionsMatching("null").empty());
    EXPECT_FALSE(CitySearch::matches(42, "4"));
    // A list that is not an array yields no sections at all, even for the empty text.
    EXPECT_TRUE(CitySearch(kit::Json("oops")).sectionsMatching("").empty());
}

// --- the shipped lists --------------------------------------------------------------

TEST(ShippedCities, EveryPrefectureOnceUnderItsLetterWithPinyin) {
    // Uses the bundled list, so these checks hold for the data that ships.
    const CitySearch search = CitySearch::shipped();
    std::set<std::string> names, provinces;
    std::size_t count = 0;
    for (const auto& section : search.allSections()) {
        const std::string title = section.begin().key();
        for (const auto& c : section.begin().value()) {
            ++count;
            const std::string name = c.value("name", "");
            SCOPED_TRACE(name);
            EXPECT_TRUE(names.insert(name).second) << "twice";
            provinces.insert(c.value("provinceName", ""));
            const std::string full = c.value("spellFull", ""), shortForm = c.value("spellShort", "");
            EXPECT_EQ(c.value("firstLetter", ""), title);
            ASSERT_FALSE(full.empty());
            // Uppercases the first pinyin letter by ASCII offset. This is valid only for 'a' to
            // 'z', which the loop below asserts for every character.
            EXPECT_EQ(std::string(1, static_cast<char>(full[0] - 'a' + 'A')), title);
            EXPECT_EQ(shortForm[0], full[0]);
            EXPECT_LE(shortForm.size(), full.size());
            for (char ch : full + shortForm) EXPECT_TRUE(ch >= 'a' && ch <= 'z') << full;
        }
    }
    EXPECT_EQ(count, 337u);           // 333 prefectures and the 4 municipalities
    EXPECT_EQ(provinces.size(), 31u);
    // Each of these names must be present in the bundled list.
    for (const char* known : {"北京市", "重庆市", "厦门市", "蚌埠市", "三沙市", "延边朝鲜族自治州", "阿里地区", "兴安盟"})
        EXPECT_TRUE(names.count(known)) << known;
    // Each of these names must be absent from the list.
    for (const char* gone : {"巢湖市", "莱芜市", "襄樊市", "仙桃市"}) EXPECT_FALSE(names.count(gone)) << gone;
}

TEST(ShippedCities, PolyphonicPlaceNamesReadAsPlaceNames) {
    const CitySearch search = CitySearch::shipped();
    const std::pair<const char*, const char*> readings[] = {
        {"chongqing", "重庆市"}, {"changsha", "长沙市"}, {"xiamen", "厦门市"}, {"bengbu", "蚌埠市"},
        {"luan", "六安市"},      {"liupanshui", "六盘水市"}, {"foshan", "佛山市"}, {"chengdu", "成都市"},
        {"kashi", "喀什地区"},   {"lvliang", "吕梁市"},
    };
    // Other cities may match the same pinyin, so only the presence of the expected name is
    // checked.
    for (const auto& [pinyin, name] : readings) {
        SCOPED_TRACE(pinyin);
        const Names found = namesOf(search.sectionsMatching(pinyin));
        EXPECT_NE(std::find(found.begin(), found.end(), name), found.end());
    }
}

// Each hot city's name search must yield that exact record first. Hot entries must therefore equal
// list records field for field, and no earlier city in list order may contain that name.
TEST(ShippedCities, HotCitiesAreTwelveOrMoreOfTheList) {
    const kit::Json hot = kit::Bundle::loadJson("HotCities");
    ASSERT_TRUE(hot.is_array());
    EXPECT_GE(hot.size(), 12u);
    const CitySearch search = CitySearch::shipped();
    for (const auto& c : hot) {
        const kit::Json shown = search.sectionsMatching(c.value("name", "?"));
        ASSERT_FALSE(shown.empty()) << c.dump();
        EXPECT_EQ(shown[0].begin().value()[0], c);
    }
}

}  // namespace
