#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"
#include "trading/MVStockInfoModel.h"

// The local stock list: "stock.sqlite" in the documents folder, kept current
// from the service (the list version travels as the header info_version) and
// searched by code, name or pinyin.
class MVStockInfoTool {
public:
    using Success = ZTHTTPClient::Success;
    using Failure = ZTHTTPClient::Failure;

    // Opens the store (once; again when the documents folder changed).
    static void initialize();
    // Asks the service for a newer list; the parameters are not sent.
    static void getStockInfoWithParam(const kit::Json& param, Success success, Failure error);
    // Replaces the whole list in one transaction. False keeps the old list.
    static bool saveStockInfo(const std::vector<MVStockInfoModel>& stocks);
    // Every stock whose code, name or pinyin contains condition, literally.
    static std::vector<MVStockInfoModel> queryWithCondition(const std::string& condition);

    // The rows of a new list in a reply: a non-empty array of objects whose "c",
    // "n" and "s" are texts or numbers, "c" not empty. Anything else: none.
    static std::optional<std::vector<MVStockInfoModel>> stocksFromReply(const kit::Json& reply);
    // The reply's `code` when it can stand as a list version (a number or non-empty text).
    static std::optional<kit::Json> versionFromReply(const kit::Json& reply);

    static std::string databasePath();
    // Closes the store; the next call opens it again (tests, a new data folder).
    static void close();

    static constexpr const char* kVersionKey = "info_version";
};
