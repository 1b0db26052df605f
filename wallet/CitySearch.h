#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/Json.h"

// The city list's search: which cities of the shipped "Cities" list a typed
// text finds. A city is found when the text is contained, case-sensitively, in
// its index letter in lower or upper case, its name, its province, or its full
// or short pinyin. Sections keep their order and only their found cities;
// sections with none are left out. Pure: no screen, no state beyond the list.
class CitySearch {
public:
    // `sections`: the array under "cities": one-key objects, index title to
    // an array of city dictionaries. Entries of any other shape are skipped.
    explicit CitySearch(const kit::Json& sections);
    // The shipped list (resource "Cities"); empty when it is missing.
    static CitySearch shipped();

    // Every section, as given.
    const kit::Json& allSections() const { return all_; }
    // The sections as shown for `text`: all of them for an empty text.
    kit::Json sectionsMatching(std::string_view text) const;
    // The index titles of shown sections, in order.
    static std::vector<std::string> indexTitles(const kit::Json& sections);
    // Whether one city dictionary is found by `text`.
    static bool matches(const kit::Json& city, std::string_view text);
    // Characters of the longest text a city is searched by: a longer search finds nothing.
    std::size_t longestText() const { return longest_; }

private:
    struct Entry {
        std::array<std::string, 6> texts;
        std::size_t section = 0;
        std::size_t index = 0;
    };
    static std::array<std::string, 6> searchTexts(const kit::Json& city);

    kit::Json all_ = kit::Json::array();
    std::vector<std::string> titles_;
    std::vector<Entry> entries_;  // in list order
    std::size_t longest_ = 0;
};
