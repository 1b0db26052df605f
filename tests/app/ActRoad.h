#pragma once
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "app/InFlight.h"
#include "app/MVToolSupport.h"
#include "app/PendingRequests.h"

namespace apptest {

// A request "act" whose truth is GET "truth": data "done" or "not done";
// anything else says nothing. `onRead` hears each look; `what` names it;
// `confusable`, when given, tells requests of other terms apart.
inline void addActRoad(std::function<void()> onRead, std::function<std::string(const kit::Json& terms)> what,
                       std::function<bool(const kit::Json&, const kit::Json&)> confusable = {}) {
    PendingRequests::addRoad(
        {.name = "act",
         .read = [onRead = std::move(onRead)](const kit::Json&) {
             if (onRead) onRead();
             MVToolSupport::gated(MVToolSupport::Method::GET, MVToolSupport::url("truth"), {}, nullptr, nullptr,
                                  MVToolSupport::Indicator::Silent);
         },
         .judge = [](const kit::Json&, const kit::Json&, const std::string& path, const kit::Json&,
                     const kit::Json& reply) -> std::optional<PendingRequests::Judgement> {
             const kit::Json data = reply.value("data", kit::Json());
             if (path != "truth") return std::nullopt;
             if (data == "done") return PendingRequests::Judgement{InFlight::Verdict::Done, data};
             if (data == "not done") return PendingRequests::Judgement{InFlight::Verdict::NotDone, data};
             return std::nullopt;
         },
         .describe = std::move(what),
         .confusable = std::move(confusable)});
}

// A request "tally" that leaves a record: its truth is GET "records", whose
// data lists records {"sum", "n"}; a request's own are those of its sum whose
// "n" its list before it (a list of n) did not hold. It reads what tells one
// from another as a withdrawal or an order does.
inline void addTallyRoad() {
    PendingRequests::addRoad(
        {.name = "tally",
         .read = [](const kit::Json&) {
             MVToolSupport::gated(MVToolSupport::Method::GET, MVToolSupport::url("records"), {}, nullptr, nullptr,
                                  MVToolSupport::Indicator::Silent);
         },
         .find = [](const kit::Json& terms, const kit::Json& before, const std::string& path, const kit::Json&,
                    const kit::Json& reply) -> std::optional<PendingRequests::Records> {
             const kit::Json data = reply.value("data", kit::Json());
             if (path != "records" || !data.is_array()) return std::nullopt;
             PendingRequests::Records found;
             for (const auto& record : data) {
                 const bool listed = before.is_array() &&
                                     std::find(before.begin(), before.end(), record.value("n", 0)) != before.end();
                 if (!listed && record.value("sum", std::string()) == terms.value("sum", std::string()))
                     found.push_back(record);
             }
             return found;
         },
         .describe = [](const kit::Json& terms) { return "记账" + terms.value("sum", std::string()) + "元"; },
         .whereToLook = "账本"});
}

}  // namespace apptest
