#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/InFlight.h"
#include "app/MVToolSupport.h"
#include "app/PendingRequests.h"

namespace apptest {

// A request "act" whose truth is GET "truth": data "done" or "not done";
// anything else says nothing. `onRead` hears each look; `what` names it.
inline void addActRoad(std::function<void()> onRead, std::function<std::string(const kit::Json& terms)> what) {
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
         .describe = std::move(what)});
}

}  // namespace apptest
