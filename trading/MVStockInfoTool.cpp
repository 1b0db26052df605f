#include "trading/MVStockInfoTool.h"

#include <cmath>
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

bool isCellText(const kit::Json& v) { return v.is_string() || v.is_number(); }

}  // namespace

std::string MVStockInfoTool::databasePath() { return kit::Paths::documentsDir() + "/stock.sqlite"; }

void MVStockInfoTool::initialize() { store(); }

void MVStockInfoTool::close() { database().reset(); }

bool MVStockInfoTool::saveStockInfo(const std::vector<MVStockInfoModel>& stocks) { return store().replace(stocks); }

std::vector<MVStockInfoModel> MVStockInfoTool::queryWithCondition(const std::string& condition) {
    return store().query(condition);
}

std::optional<std::vector<MVStockInfoModel>> MVStockInfoTool::stocksFromReply(const kit::Json& reply) {
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_array()) return std::nullopt;
    std::vector<MVStockInfoModel> stocks;
    stocks.reserve(data->size());
    for (const auto& row : *data) {
        // One broken row must not cost the whole list.
        if (!row.is_object()) continue;
        const auto c = row.find("c"), n = row.find("n"), s = row.find("s");
        if (c == row.end() || n == row.end() || s == row.end()) continue;
        if (!isCellText(*c) || !isCellText(*n) || !isCellText(*s) || kit::isEmptyValue(*c)) continue;
        stocks.push_back(MVStockInfoModel::fromDict(row));
    }
    if (stocks.empty()) return std::nullopt;
    return stocks;
}

bool MVStockInfoTool::isAcceptableVersion(const kit::Json& code) {
    if (code.is_number()) {
        const double value = code.get<double>();
        return std::isfinite(value) && kit::textOfValue(code).size() <= kMaxVersionLength;
    }
    if (!code.is_string() || kit::isEmptyValue(code)) return false;
    const auto& text = code.get_ref<const std::string&>();
    if (kit::utf8Length(text) > kMaxVersionLength) return false;
    for (const unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7f) return false;
    return true;
}

std::optional<kit::Json> MVStockInfoTool::versionFromReply(const kit::Json& reply) {
    const auto code = reply.find("code");
    if (code == reply.end() || !isAcceptableVersion(*code)) return std::nullopt;
    return *code;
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
