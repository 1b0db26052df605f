/*
 * Checks the record models against the service's key names and their conversion to text. keysOf
 * lists each model's field keys in the order modelFields yields them, and the first test compares
 * those lists exactly. The other tests read dictionaries through fromDict, where any JSON value
 * becomes a string and missing, null or unknown keys give empty fields or are dropped. They also
 * round-trip a user through the standard defaults store. The saved-user test installs a fresh
 * store first and resets it to null at the end, so it relies on nothing left by other tests.
 */
#include <gtest/gtest.h>

#include "account/MVUserModel.h"
#include "home/MVMessageModel.h"
#include "home/MVUserIndexAssetModel.h"
#include "home/MVUserIndexModel.h"
#include "kit/foundation/UserDefaults.h"
#include "trading/MVEntrustsTodayModel.h"
#include "trading/MVStockInfoModel.h"

namespace {

// Collects the key of every entry Model::modelFields yields, keeping its order, so the comparisons
// below check order as well as names.
template <class Model>
std::vector<std::string> keysOf() {
    std::vector<std::string> out;
    for (const auto& f : Model::modelFields()) out.emplace_back(f.key);
    return out;
}

TEST(ModelsRecords, FieldNamesAreTheServiceKeys) {
    EXPECT_EQ(keysOf<MVUserModel>(),
              (std::vector<std::string>{"api_token", "has_register", "cell", "name", "nick", "inviteCode"}));
    EXPECT_EQ(keysOf<MVUserIndexModel>(), (std::vector<std::string>{"userAccountStatus"}));
    EXPECT_EQ(keysOf<MVUserIndexAssetModel>(),
              (std::vector<std::string>{"availableMoney", "stockValue", "totalAsset", "profitMoney", "profitRate",
                                        "accountStatus", "borrowMoney", "frozenMoney", "id", "nick", "totalMoney"}));
    EXPECT_EQ(keysOf<MVMessageModel>(),
              (std::vector<std::string>{"id", "title", "content", "url", "source", "type", "canReply", "sendDate",
                                        "read", "shareImg", "shareTitle", "shareUrl", "shareDescription",
                                        "summary"}));
    EXPECT_EQ(keysOf<MVEntrustsTodayModel>(),
              (std::vector<std::string>{"id", "userId", "stockCode", "stockName", "entrustNo", "entrustPrice",
                                        "frozenMoney", "withdrawEntrustNos", "entrustTime", "businessPrice", "type",
                                        "status", "businessShares", "entrustShares", "exchangeType", "kidEntrustNo",
                                        "rootEntrustNo", "iinitDate", "errorCode", "errorMsg", "isForced",
                                        "isTempWithdrawed", "createdAt", "updatedAt"}));
    // Spellings are compared exactly, so a renamed or reordered key in any model fails here.
    EXPECT_EQ(keysOf<MVStockInfoModel>(), (std::vector<std::string>{"c", "n", "s"}));
}

TEST(ModelsRecords, ValuesReadAsText) {
    // Numbers become their decimal text (12 → "12", 10.5 → "10.5"), true becomes "1", JSON null
    // becomes empty and the unknown "extra" key is ignored. Fields absent from the dictionary,
    // such as updatedAt, stay empty.
    auto order = MVEntrustsTodayModel::fromDict(
        {{"id", 12}, {"entrustPrice", 10.5}, {"isForced", true}, {"stockName", nullptr}, {"extra", "x"}});
    EXPECT_EQ(order.id, "12");
    EXPECT_EQ(order.entrustPrice, "10.5");
    EXPECT_EQ(order.isForced, "1");
    EXPECT_EQ(order.stockName, "");
    EXPECT_EQ(order.updatedAt, "");
    auto message = MVMessageModel::fromDict(kit::Json::array({1}));  // not a dictionary: an empty record
    EXPECT_EQ(message.title, "");
}

TEST(ModelsRecords, SavedUserRoundTrip) {
    // With a fresh store nothing is saved yet, and savedUser then returns a record with empty
    // fields rather than failing.
    kit::UserDefaults::setStandard(std::make_shared<kit::UserDefaults>());
    EXPECT_FALSE(MVUserModel::hasSavedUser());
    EXPECT_EQ(MVUserModel::savedUser().api_token, "");

    auto user = MVUserModel::fromDict({{"api_token", "t1"}, {"cell", "13800138000"}, {"nick", "小明"},
                                       {"unknown", "dropped"}, {"has_register", true}});
    // saveUser stores toDict under "user": every one of the six model keys, absent ones as empty
    // strings, has_register as "1", and the unknown key gone.
    MVUserModel::saveUser(user);
    const kit::Json stored = kit::UserDefaults::standard().get("user");
    EXPECT_EQ(stored, (kit::Json{{"api_token", "t1"},
                                 {"has_register", "1"},
                                 {"cell", "13800138000"},
                                 {"name", ""},
                                 {"nick", "小明"},
                                 {"inviteCode", ""}}));
    EXPECT_TRUE(MVUserModel::hasSavedUser());
    EXPECT_EQ(MVUserModel::savedUser().toDict(), stored);

    // Keys the model does not name are ignored when rebuilding.
    kit::UserDefaults::standard().set("user", {{"api_token", "t2"}, {"secret", "x"}});
    // Rebuilding from an object with one known and one unknown key still gives all six fields,
    // with "secret" dropped.
    EXPECT_EQ(MVUserModel::savedUser().toDict().size(), 6u);
    EXPECT_EQ(MVUserModel::savedUser().api_token, "t2");
    // Resetting the standard store to null keeps this test's store from reaching later tests.
    kit::UserDefaults::setStandard(nullptr);
}

}  // namespace
