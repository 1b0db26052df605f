#pragma once
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"

// What the checks of a request without a reply share when they look for the
// record it would have made (an order, a wallet movement) in a list the
// service time-stamps: how far behind the press a record's stamp may read,
// and what tells one record of a list from another, so that a record listed
// just before the press is never taken for the press's own.
namespace RecordTruth {

// How much earlier than the press a record's stamp may read: the service may
// stamp to the whole second, and its clock may run behind this machine's.
inline constexpr long long kStampSlackMillis = 60'000;

// What tells the records of one list apart: the first of `numbers` a record
// carries (an id, an order's number), else its stamp (`createdAt`) with its
// `terms`. A status moves while the record stays the same: it is no term.
struct Identity {
    std::vector<std::string> numbers;
    std::vector<std::string> terms;
};

std::string keyOf(const kit::Json& record, const Identity& identity);
// The keys of the records of a list (anything else lists nothing).
std::set<std::string> listed(const kit::Json& records, const Identity& identity);
// Whether a record of the press's terms, read after it, may be the press's:
// stamped no earlier than kStampSlackMillis before `pressedAt` (this
// machine's clock, milliseconds since 1970) and not listed before it.
bool mayBeThePress(const kit::Json& record, long long pressedAt, const std::set<std::string>& listedBefore,
                   const Identity& identity);

}  // namespace RecordTruth
