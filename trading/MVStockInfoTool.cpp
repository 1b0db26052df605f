#include "trading/MVStockInfoTool.h"

#include <memory>

#include "app/MVToolSupport.h"
#include "app/Service.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "trading/MVStockDatabase.h"

namespace {

std::unique_ptr<MVStockDatabase>& database() {
    static std::unique_ptr<MVStockDatabase> db;
    return db;
}

MVStockDatabase& store() {
    auto& db = database();
    const std::string path = MVStockInfoTool::databasePath();
    if (!db || db->path() != path) {
        db = std::make_unique<MVStockDatabase>();
        const auto result = db->open(path);
        // A new or rebuilt file holds no list: forget the version so the whole list comes again.
        if (result == MVStockDatabase::OpenResult::Created || result == MVStockDatabase::OpenResult::Rebuilt) {
            auto& defaults = kit::UserDefaults::standard();
            if (defaults.has(MVStockInfoTool::kVersionKey)) {
                defaults.remove(MVStockInfoTool::kVersionKey);
                defaults.synchronize();
            }
        }
    }
    return *db;
}

}  // namespace

std::string MVStockInfoTool::databasePath() { return kit::Paths::documentsDir() + "/stock.sqlite"; }

void MVStockInfoTool::initialize() { store(); }

void MVStockInfoTool::close() { database().reset(); }

bool MVStockInfoTool::saveStockInfo(const std::vector<MVStockInfoModel>& stocks) { return store().replace(stocks); }

std::vector<MVStockInfoModel> MVStockInfoTool::queryWithCondition(const std::string& condition) {
    return store().query(condition);
}

void MVStockInfoTool::getStockInfoWithParam(const kit::Json&, Success success, Failure error) {
    initialize();
    ZTHTTPClient::get(
        MVToolSupport::url("info"), nullptr,
        [success = std::move(success)](const ZTHTTPClient::OperationPtr& op, const kit::Json& reply) {
            if (MVToolSupport::isSuccess(reply)) {
                // The stored list is current.
                Service::hideWaitingProgressView();
                if (success) success(op, reply);
                return;
            }
            // A new list. A refused, empty or malformed one keeps the old list and its
            // version; the version moves only once the new rows are committed.
            // A version no header could carry refuses the whole reply.
            if (const auto code = reply.find("code");
                code != reply.end() && !kit::isEmptyValue(*code) && !isAcceptableVersion(*code))
                return;
            auto stocks = stocksFromReply(reply);
            if (!stocks) return;
            if (saveStockInfo(*stocks)) {
                if (auto version = versionFromReply(reply)) {
                    auto& defaults = kit::UserDefaults::standard();
                    defaults.set(kVersionKey, *version);
                    defaults.synchronize();
                }
            }
            if (success) success(op, reply);
        },
        [error = std::move(error)](const ZTHTTPClient::OperationPtr& op, const ZTHTTPClient::Error& err) {
            if (error) error(op, err);
        });
}
