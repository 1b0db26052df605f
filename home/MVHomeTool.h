#pragma once
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"

// Endpoint wrapper of the home data.
class MVHomeTool {
public:
    using Success = ZTHTTPClient::Success;
    using Failure = ZTHTTPClient::Failure;

    // GET userIndex, cached under "UserIndex": offline, or when the service refuses,
    // the stored reply (if any) reaches success with no operation.
    static void getHomeInfoWithParam(const kit::Json& param, Success success, Failure andError);
    // GET loanOverview, cached under "LoanOverview" as the user index is. Offline before any
    // overview or recent-loans reply was stored, the shipped "LoanOverview" data answer.
    static void getHomeLoanOverviewWithParam(const kit::Json& param, Success success, Failure andError);
    // GET recentLoans, as the overview, with "RecentLoans".
    static void getHomeRecentLoansWithParam(const kit::Json& param, Success success, Failure andError);
    // GET safeMoney2Supplement, reshaped to {"safeMoneySupplement": {...}, "safeMoneySupplementAsset": [...]}
    // and stored under "addBail". Offline the stored (or an empty) dictionary answers at once,
    // and the request is sent all the same.
    static void getAddBailWithParam(const kit::Json& param, Success success, Failure andError);
    // GET warn: the warning screen's data. Gated.
    static void getWarnInfoWithParam(const kit::Json& param, Success success, Failure andError);

    // The added-margin reply's data as the add-margin screen reads it: only the records' fields.
    static kit::Json addBailFromData(const kit::Json& data);
};
