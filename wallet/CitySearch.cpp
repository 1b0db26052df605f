/*
 * Indexes a shipped list of city sections and filters it by typed text. For each well-formed
 * section, the constructor keeps the section and, for each city object in it, six search texts
 * along with the city's section and position. sectionsMatching walks those entries in order and
 * rebuilds only the sections that have a match, so sections and cities keep their shipped order.
 * The longest search text, counted in UTF-8 characters, is measured once at construction.
 */
#include "wallet/CitySearch.h"

#include <algorithm>

#include "kit/foundation/Bundle.h"
#include "kit/foundation/Values.h"

namespace {

std::string textAt(const kit::Json& city, const char* key) {
    auto it = city.find(key);
    // A missing or non-string field reads as "", which matches nothing non-empty.
    return it != city.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only ASCII letters change; the bytes of multi-byte UTF-8 characters are left as they are.
std::string asciiCase(std::string s, bool upper) {
    for (char& c : s) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// This is a case-sensitive substring test; the first letter is kept in both cases so that "b" and
// "B" both find it.
bool anyContains(const std::array<std::string, 6>& texts, std::string_view text) {
    for (const auto& t : texts)
        if (t.find(text) != std::string::npos) return true;
    return false;
}

// The single key of a section, or "" when it is not a one-key object of an array.
const kit::Json* sectionCities(const kit::Json& section, std::string& title) {
    // Only an object with exactly one key whose value is an array is taken, and `title` is written
    // only then.
    if (!section.is_object() || section.size() != 1) return nullptr;
    auto it = section.begin();
    if (!it->is_array()) return nullptr;
    title = it.key();
    return &*it;
}

}  // namespace

CitySearch::CitySearch(const kit::Json& sections) {
    if (!sections.is_array()) return;
    for (const auto& section : sections) {
        std::string title;
        const kit::Json* cities = sectionCities(section, title);
        if (!cities) continue;
        // `s` is the new section's index, which titles_ and all_ share because they are pushed
        // together.
        const std::size_t s = titles_.size();
        titles_.push_back(title);
        all_.push_back(section);
        for (std::size_t i = 0; i < cities->size(); ++i)
            if ((*cities)[i].is_object()) entries_.push_back({searchTexts((*cities)[i]), s, i});
    }
    for (const Entry& e : entries_)
        for (const std::string& t : e.texts) longest_ = std::max(longest_, kit::utf8Length(t));
}

CitySearch CitySearch::shipped() {
    const kit::Json list = kit::Bundle::loadJson("Cities");
    // A missing file, or one without the expected object, gives an empty search.
    return CitySearch(list.is_object() ? list.value("cities", kit::Json::array()) : kit::Json::array());
}

std::array<std::string, 6> CitySearch::searchTexts(const kit::Json& city) {
    const std::string letter = textAt(city, "firstLetter");
    return {asciiCase(letter, false), asciiCase(letter, true), textAt(city, "name"),
            textAt(city, "provinceName"), textAt(city, "spellFull"), textAt(city, "spellShort")};
}

bool CitySearch::matches(const kit::Json& city, std::string_view text) {
    return city.is_object() && anyContains(searchTexts(city), text);
}

kit::Json CitySearch::sectionsMatching(std::string_view text) const {
    if (text.empty()) return all_;
    kit::Json shown = kit::Json::array();
    // Starts out of range so that the first match always opens a section.
    std::size_t open = titles_.size();  // the section last added to `shown`
    for (const Entry& e : entries_) {
        if (!anyContains(e.texts, text)) continue;
        const std::string& title = titles_[e.section];
        // Entries are stored section by section, so each matching section is opened only once.
        if (open != e.section) {
            shown.push_back({{title, kit::Json::array()}});
            open = e.section;
        }
        // The shown city is taken from the kept section, in full, not rebuilt from its search
        // texts.
        shown.back()[title].push_back(all_[e.section][title][e.index]);
    }
    return shown;
}

// This works on any section list passed in, such as a filtered result, and skips the sections the
// constructor would skip.
std::vector<std::string> CitySearch::indexTitles(const kit::Json& sections) {
    std::vector<std::string> titles;
    if (!sections.is_array()) return titles;
    for (const auto& section : sections) {
        std::string title;
        if (sectionCities(section, title)) titles.push_back(title);
    }
    return titles;
}
