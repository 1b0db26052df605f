/*
 * Snapshots a service list before a press as identity keys plus its newest stamp, stores that
 * snapshot as JSON and restores it, then judges whether a record read afterwards may be the
 * press's own. keyOf is the one source of keys for both listed and mayBeThePress, so the snapshot
 * and the later check agree only while both are given the same Identity.
 */
#include "app/RecordTruth.h"

#include <algorithm>

#include "kit/foundation/Values.h"

namespace RecordTruth {

namespace {

long long stampOf(const kit::Json& record) { return kit::integerValue(kit::valueForKey(record, "createdAt")); }

// True when any of the identity's number fields holds non-empty text; such a record skips the
// stamp test.
bool carriesNumber(const kit::Json& record, const Identity& identity) {
    return std::any_of(identity.numbers.begin(), identity.numbers.end(),
                       [&](const std::string& number) { return !text(record, number).empty(); });
}

}  // namespace

std::string text(const kit::Json& record, const std::string& key) {
    const kit::Json value = kit::valueForKey(record, key);
    return kit::isEmptyValue(value) ? std::string() : kit::textOfValue(value);
}

kit::Json toJson(const Listed& listed) {
    return {{"keys", listed.keys}, {"newest", listed.newestStamp ? kit::Json(*listed.newestStamp) : kit::Json()}};
}

// Tolerant of what disk holds: non-string keys are skipped, and a newest that is not an integer
// leaves newestStamp unset.
Listed listedFrom(const kit::Json& kept) {
    Listed listed;
    if (!kept.is_object()) return listed;
    if (const auto keys = kept.find("keys"); keys != kept.end() && keys->is_array())
        for (const auto& key : *keys)
            if (key.is_string()) listed.keys.insert(key.get<std::string>());
    if (const auto newest = kept.find("newest"); newest != kept.end() && newest->is_number_integer())
        listed.newestStamp = newest->get<long long>();
    return listed;
}

// The field name prefixes the value, so equal values under different number fields stay distinct.
// With numbers {id, orderNo} and a record with only orderNo A7, the key is "orderNo:A7". With no
// number set, createdAt 5000 and terms {amount, side} give "at:5000|<amount>|<side>".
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

Listed listed(const kit::Json& records, const Identity& identity) {
    Listed list;
    if (!records.is_array()) return list;
    for (const auto& record : records) {
        list.keys.insert(keyOf(record, identity));
        const long long stamp = stampOf(record);
        // newestStamp is the maximum over every record, so the list's order does not matter.
        list.newestStamp = list.newestStamp ? std::max(*list.newestStamp, stamp) : stamp;
    }
    return list;
}

bool mayBeThePress(const kit::Json& record, const Listed& before, const Identity& identity) {
    // A record the service numbers is told apart by its number alone: its
    // stamp may come from a server whose clock runs behind another's.
    if (!carriesNumber(record, identity) && before.newestStamp && stampOf(record) < *before.newestStamp)
        return false;
    // Example: the newest stamp listed is 900. A numberless record stamped 850 is refused above,
    // while one stamped 900 or later reaches this key test.
    return !before.keys.contains(keyOf(record, identity));
}

}  // namespace RecordTruth
