/*
 * Wraps the home screen's requests around MVToolSupport. The user index, overview and recent loans
 * go through cachedGet with fallbackToStored, so a refusal can still be answered from the cache.
 * The overview and recent loans first pass through publicHomeData, which serves data shipped with
 * the application while offline before anything was stored. The margin and warning requests go
 * through gated; the margin reply is reshaped by addBailFromData and kept in UserDefaults under
 * "addBail".
 */
#include "home/MVHomeTool.h"

#include "app/MVToolSupport.h"
#include "app/Service.h"
#include "financing/MVSafeMoneySupplementAssetModel.h"
#include "financing/MVSafeMoneySupplementModel.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"

namespace {
using M = MVToolSupport::Method;

// Options shared by the three cached requests: when the service refuses, fall back to the stored
// reply.
MVToolSupport::CacheOptions fallbackToStored() {
    MVToolSupport::CacheOptions options;
    options.fallbackOnRefusal = true;
    return options;
}

// Overview and recent loans: until one of them was stored, offline answers come from the
// data shipped with the application; a fresh reply marks that one was stored.
void publicHomeData(const char* path, const std::string& key, const kit::Json& param, MVHomeTool::Success success,
                    MVHomeTool::Failure failure) {
    auto& defaults = kit::UserDefaults::standard();
    // The "isFirstLogin" flag stays false until a successful reply arrives. Only a device that
    // never received one, and is offline, takes this path.
    if (!defaults.boolForKey("isFirstLogin") && !Service::isConnectionAvailable()) {
        const kit::Json shipped = kit::Bundle::loadJson(key);
        // If the shipped file is not a JSON object, neither handler runs. Otherwise success gets
        // the shipped data with a null operation.
        if (shipped.is_object() && success) success(nullptr, shipped);
        return;
    }
    MVToolSupport::cachedGet(
        MVToolSupport::url(path), param, key,
        [success = std::move(success)](const ZTHTTPClient::OperationPtr& op, const kit::Json& reply) {
            // Stored answers reach this handler with no operation, so only a successful network
            // reply sets the flag. The one flag then covers both the overview and recent loans.
            if (op && MVToolSupport::isSuccess(reply)) {
                auto& store = kit::UserDefaults::standard();
                store.set("isFirstLogin", true);
                store.synchronize();
            }
            if (success) success(op, reply);
        },
        std::move(failure), fallbackToStored());
}
}  // namespace

void MVHomeTool::getHomeInfoWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::cachedGet(MVToolSupport::url("userIndex"), param, "UserIndex", std::move(success),
                             std::move(andError), fallbackToStored());
}

void MVHomeTool::getHomeLoanOverviewWithParam(const kit::Json& param, Success success, Failure andError) {
    publicHomeData("loanOverview", "LoanOverview", param, std::move(success), std::move(andError));
}

void MVHomeTool::getHomeRecentLoansWithParam(const kit::Json& param, Success success, Failure andError) {
    publicHomeData("recentLoans", "RecentLoans", param, std::move(success), std::move(andError));
}

kit::Json MVHomeTool::addBailFromData(const kit::Json& data) {
    // The records are parsed into models and turned back into dictionaries, so the result holds
    // only the fields those models read.
    return {{"safeMoneySupplement", MVSafeMoneySupplementModel::fromDict(data).toDict()},
            {"safeMoneySupplementAsset", MVSafeMoneySupplementAssetModel::dictsFromArray(
                                             MVSafeMoneySupplementAssetModel::arrayFromDicts(
                                                 kit::valueForKey(data, "closeList")))}};
}

void MVHomeTool::getAddBailWithParam(const kit::Json& param, Success success, Failure andError) {
    // success is called here, before the move below empties it. Offline, the screen gets the
    // stored dictionary at once, or an empty object if none was stored.
    if (!Service::isConnectionAvailable() && success) {
        const kit::Json stored = MVToolSupport::storedReply("addBail");
        success(nullptr, stored.is_null() ? kit::Json::object() : stored);
    }
    MVToolSupport::gated(
        M::GET, MVToolSupport::url("safeMoney2Supplement"), param,
        [success = std::move(success)](const ZTHTTPClient::OperationPtr& op, const kit::Json& reply) {
            // Reshaped from the reply's "data" and saved under the same key read back offline
            // above. The reshaped data is then handed on in place of the raw reply.
            kit::Json reshaped = addBailFromData(kit::valueForKey(reply, "data"));
            auto& defaults = kit::UserDefaults::standard();
            defaults.set("addBail", reshaped);
            defaults.synchronize();
            if (success) success(op, reshaped);
        },
        std::move(andError));
}

void MVHomeTool::getWarnInfoWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::GET, MVToolSupport::url("warn"), param, std::move(success), std::move(andError));
}
