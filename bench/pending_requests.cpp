// What every fresh reply of the service pays while money requests are in
// doubt: the account's memory reads it for them before the screen does
// (PendingRequests::saw), here a first page of the records against lost
// withdrawals of other sums, the commonest list read. Goal: a reply with a
// few requests in doubt costs next to nothing, and even a damaged file's two
// thousand hold no reply up for long (a tenth of a second at most).
#include <benchmark/benchmark.h>

#include <string>

#include "account/MVUserTool.h"
#include "app/AppDelegate.h"
#include "app/PendingRequests.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/UserDefaults.h"
#include "wallet/WalletTruth.h"

namespace {

kit::Json recordsPage() {
    kit::Json records = kit::Json::array();
    for (int i = 0; i < 20; ++i)
        records.push_back({{"tradeType", 2}, {"tradeStatus", 0}, {"money", std::to_string(50'000 + i) + ".00"},
                           {"createdAt", 1'700'000'000'000LL + i}, {"bankCardTailNumber", "5678"}});
    return {{"success", true}, {"data", {{"data", records}, {"hasNext", false}, {"page", 1}}}};
}

// The signed-in account's memory holding `inDoubt` lost withdrawals, made once
// for each count (a benchmark's function runs several times).
PendingRequests& memoryWith(long long inDoubt, const kit::Json& listed) {
    static long long made = -1;
    if (made == inDoubt) return PendingRequests::shared();
    kit::UserDefaults::setStandard(nullptr);
    AppDelegate::connectSubsystems();
    kit::UserDefaults::standard().set("user", kit::Json{{"api_token", "tok-bench"}, {"cell", "13812345678"}});
    PendingRequests::reset();
    auto& memory = PendingRequests::shared();
    for (long long i = 0; i < inDoubt; ++i)
        memory.dropped(memory.remember(WalletTruth::kWithdrawalRoad,
                                       WalletTruth::withdrawal(kit::Decimal(100 + i), listed)));
    made = inDoubt;
    return memory;
}

void BM_ReplySeenWithRequestsInDoubt(benchmark::State& state) {
    const kit::Json page = recordsPage();
    auto& memory = memoryWith(state.range(0), *WalletTruth::recordsOf(page));
    if (memory.outstanding(WalletTruth::kWithdrawalRoad).size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the requests in doubt were not kept");
    const std::string path = MVUserTool::walletRecordsPath(1);
    for (auto _ : state) memory.saw(path, kit::Json::object(), page);
}
BENCHMARK(BM_ReplySeenWithRequestsInDoubt)->Arg(0)->Arg(1)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
