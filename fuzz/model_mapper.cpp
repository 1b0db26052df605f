// Every record kind read from a reply dictionary: mapping what a record wrote
// gives the same record again, whatever the dictionary held.
#include <cstddef>
#include <cstdint>

#include "account/MVUserModel.h"
#include "financing/MVLoanInfoModel.h"
#include "financing/MVLoanInterestModel.h"
#include "financing/MVLoanResultModel.h"
#include "financing/MVLoansModel.h"
#include "financing/MVNewRechargeLoanLeversModel.h"
#include "financing/MVNewRechargeLoanModel.h"
#include "financing/MVNewRenewalInfoModel.h"
#include "financing/MVNewSmartLoanModel.h"
#include "financing/MVRealTradingHeadModel.h"
#include "financing/MVRepaymentInfoModel.h"
#include "financing/MVSafeMoneySupplementAssetModel.h"
#include "financing/MVSafeMoneySupplementModel.h"
#include "financing/MVWarnInfoModel.h"
#include "financing/MVWarningInfoModel.h"
#include "FuzzCheck.h"
#include "home/MVLoanOverviewModel.h"
#include "home/MVMessageModel.h"
#include "home/MVRecentLoansModel.h"
#include "home/MVUserIndexAssetModel.h"
#include "home/MVUserIndexModel.h"
#include "kit/foundation/Json.h"
#include "trading/MVCallBackPageModel.h"
#include "trading/MVDetailsTodayModel.h"
#include "trading/MVEntrustsTodayModel.h"
#include "trading/MVFryPageModel.h"
#include "trading/MVFryPageStocksModel.h"
#include "trading/MVHandicapModel.h"
#include "trading/MVStockInfoModel.h"
#include "wallet/MVFundDetailModel.h"
#include "wallet/MVRechargeModel.h"

namespace {

// For one record kind, reads the fuzzed dictionary, writes it back out, and checks that the
// written form is an object that reads back to the very same dictionary. Rows from arrayFromDicts
// are only written, not compared.
template <class M>
void roundTrip(const kit::Json& dict) {
    const M first = M::fromDict(dict);
    const kit::Json written = first.toDict();
    FUZZ_CHECK(written.is_object());
    // The comparison is between written dictionaries, not records. A first read may drop or
    // reshape fields, as long as the second pass is stable.
    FUZZ_CHECK(M::fromDict(written).toDict() == written);
    for (const auto& row : M::arrayFromDicts(dict)) (void)row.toDict();
}

// The fold expression runs roundTrip for each kind in list order, and every kind gets the same
// dictionary.
template <class... M>
void roundTripAll(const kit::Json& dict) {
    (roundTrip<M>(dict), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The last argument turns off exceptions, so malformed input comes back as a discarded value
    // and is skipped.
    const kit::Json dict = kit::Json::parse(data, data + size, nullptr, false);
    if (dict.is_discarded()) return 0;
    // Any parsed value, including non-object JSON, is handed to every listed kind.
    roundTripAll<MVUserModel, MVFundDetailModel, MVRechargeModel, MVRealTradingHeadModel, MVLoanInfoModel,
                 MVNewSmartLoanModel, MVNewRechargeLoanLeversModel, MVSafeMoneySupplementModel, MVWarningInfoModel,
                 MVLoanResultModel, MVWarnInfoModel, MVNewRechargeLoanModel, MVLoanInterestModel,
                 MVSafeMoneySupplementAssetModel, MVRepaymentInfoModel, MVLoansModel, MVNewRenewalInfoModel,
                 MVFryPageStocksModel, MVEntrustsTodayModel, MVDetailsTodayModel, MVStockInfoModel, MVHandicapModel,
                 MVFryPageModel, MVCallBackPageModel, MVMessageModel, MVLoanOverviewModel, MVRecentLoansModel,
                 MVUserIndexModel, MVUserIndexAssetModel>(dict);
    return 0;
}
