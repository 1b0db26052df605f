#include "app/RecordTruth.h"

#include "kit/foundation/Values.h"

namespace RecordTruth {

namespace {

std::string text(const kit::Json& record, const std::string& key) {
    const kit::Json value = kit::valueForKey(record, key);
    return kit::isEmptyValue(value) ? std::string() : kit::textOfValue(value);
}

}  // namespace

std::string keyOf(const kit::Json& record, const Identity& identity) {
    for (const auto& number : identity.numbers)
        if (std::string value = text(record, number); !value.empty()) {
            std::string key = number;
            key += ':';
            key += value;
            return key;
        }
    std::string key = "at:";
    key += text(record, "createdAt");
    for (const auto& term : identity.terms) {
        key += '|';
        key += text(record, term);
    }
    return key;
}

std::set<std::string> listed(const kit::Json& records, const Identity& identity) {
    std::set<std::string> keys;
    if (records.is_array())
        for (const auto& record : records) keys.insert(keyOf(record, identity));
    return keys;
}

bool mayBeThePress(const kit::Json& record, long long pressedAt, const std::set<std::string>& listedBefore,
                   const Identity& identity) {
    if (kit::integerValue(kit::valueForKey(record, "createdAt")) < pressedAt - kStampSlackMillis) return false;
    return !listedBefore.contains(keyOf(record, identity));
}

}  // namespace RecordTruth
