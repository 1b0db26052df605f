/*
 * Compiles PCRE2 patterns once into a process-wide, mutex-guarded cache, keyed by pattern text. It
 * tests whether a whole text matches, accepting std::string, C string or Json string input.
 */
#include "kit/foundation/Regex.h"

// This must come before including pcre2.h, because it selects the 8-bit API that works on UTF-8
// std::string data.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace kit {

namespace {

struct CodeDeleter {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
};
using Code = std::shared_ptr<pcre2_code>;

Code compiled(const std::string& pattern) {
    static std::mutex mutex;
    static std::unordered_map<std::string, Code> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(pattern);
    if (it != cache.end()) return it->second;
    int error = 0;
    PCRE2_SIZE offset = 0;
    // No PCRE2_UCP: \d, \w and \s stay ASCII, as the input checks intend.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF,
                                     &error, &offset, nullptr);
    Code shared(code, CodeDeleter());  // a failed pattern is cached as null
    cache.emplace(pattern, shared);
    return shared;
}

}  // namespace

bool matches(const std::string& pattern, const std::string& text) {
    Code code = compiled(pattern);
    // An invalid pattern, cached as null, gives false for every text and is never compiled again.
    if (!code) return false;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    if (!data) return false;
    // Anchored at both ends, the whole text must match: "\d+" matches "123" but not "123a".
    const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                               PCRE2_ANCHORED | PCRE2_ENDANCHORED, data.get(), nullptr);
    // Negative codes cover no match and errors alike, such as a subject that is not valid UTF-8
    // under PCRE2_UTF.
    return rc >= 0;
}

// A null C string gives false.
bool matches(const std::string& pattern, const char* text) { return text && matches(pattern, std::string(text)); }

bool matches(const std::string& pattern, const Json& value) {
    // A Json value that is not a string gives false.
    return value.is_string() && matches(pattern, value.get_ref<const std::string&>());
}

}  // namespace kit
