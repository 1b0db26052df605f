#pragma once
#include <cstddef>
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

    // The well-formed rows of a new list in a reply: objects whose "c", "n" and
    // "s" are texts or numbers, "c" not empty; other rows are skipped. None when
    // "data" is no array or no row is well-formed.
    static std::optional<std::vector<MVStockInfoModel>> stocksFromReply(const kit::Json& reply);
    // A `code` that can travel as the info_version header: a finite number or a
    // non-empty text, at most kMaxVersionLength characters, no control characters.
    static bool isAcceptableVersion(const kit::Json& code);
    // The reply's `code` when it is an acceptable version.
    static std::optional<kit::Json> versionFromReply(const kit::Json& reply);

    static std::string databasePath();
    // Closes the store; the next call opens it again (tests, a new data folder).
    static void close();

    static constexpr const char* kVersionKey = "info_version";
    static constexpr std::size_t kMaxVersionLength = 32;
};
