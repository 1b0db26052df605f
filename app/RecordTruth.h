#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"

// What the checks of a request without a reply share when they look for the
// record it would have made (an order, a wallet movement) in a list the
// service time-stamps: what tells one record of a list from another, so that
// a record listed just before the press is never taken for the press's own.
// Stamps are only ever compared with the service's own: this machine's clock
// may run minutes or hours apart from it.
namespace RecordTruth {

// What tells the records of one list apart: the first of `numbers` a record
// carries (an id, an order's number), else its stamp (`createdAt`) with its
// `terms`. A status moves while the record stays the same: it is no term.
struct Identity {
    std::vector<std::string> numbers;
    std::vector<std::string> terms;
};

// A list as it stood just before the press: its records' keys, and the
// newest stamp among them (none for an empty list).
struct Listed {
    std::set<std::string> keys;
    std::optional<long long> newestStamp;
};

// The text of a record's field, "" for an empty value (kit::isEmptyValue).
std::string text(const kit::Json& record, const std::string& key);

// A list as the account's memory keeps it on disk, and back; what is not a
// list so kept lists nothing.
kit::Json toJson(const Listed& listed);
Listed listedFrom(const kit::Json& kept);

std::string keyOf(const kit::Json& record, const Identity& identity);
// The records of a list (anything else lists nothing).
Listed listed(const kit::Json& records, const Identity& identity);
// Whether a record of the press's terms, read after it, may be the press's:
// not listed before it, and, where it carries no number, stamped no earlier
// than the newest record listed then (the service stamps what it takes in order).
bool mayBeThePress(const kit::Json& record, const Listed& before, const Identity& identity);

}  // namespace RecordTruth
