/*
 * Exercises kit::Model, a CRTP base whose macros declare text fields and map them to and from JSON
 * dictionaries. Keys are either the field's own name or a string given beside it. The tests show
 * every value read as text, non-object input leaving every field empty, and toDict writing exactly
 * the declared keys. They also cover arrays of models in both directions and two hooks that let a
 * model map a nested array by hand.
 */
#include <gtest/gtest.h>

#include "kit/foundation/Model.h"

using kit::Json;

namespace {

// Each name listed in the macro becomes a text field read from and written to the key of the same
// name.
class UserModel : public kit::Model<UserModel> {
public:
    KIT_MODEL_FIELDS(UserModel, api_token, has_register, cell, name, nick, inviteCode)
};

// Declares a whole model type in one line, with fields c, n and s.
KIT_MODEL(StockModel, c, n, s);

// Thirty fields, to show that the field macro takes a list this long.
KIT_MODEL(WideModel, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30);

// Keys that are not C++ names, and a nested record mapped by hand.
class LoanModel : public kit::Model<LoanModel> {
public:
    // Each pair gives a member and its JSON key, so keys that are C++ keywords, like "class", or
    // that differ from the member's name can be mapped.
    KIT_MODEL_KEYED_FIELDS(LoanModel, (loanId, "id"), (klass, "class"), (amount, "amount"))
    std::vector<StockModel> stocks;
    // Fills the nested array that the declared fields do not cover; the last test shows fromDict
    // filling stocks this way.
    void didMapDict(const Json& d) { stocks = StockModel::arrayFromDicts(kit::valueForKey(d, "stocks")); }
    // Adds the nested array to what toDict writes.
    void willWriteDict(Json& out) const { out["stocks"] = StockModel::dictsFromArray(stocks); }
};

// true reads as "1", and a large integer keeps all its digits. Null and a missing key both give
// "", and the undeclared "extra" is dropped.
TEST(Model, FromDictReadsEveryDeclaredKeyAsText) {
    const Json d = {{"api_token", "tok"}, {"has_register", true}, {"cell", 13800000000LL}, {"name", nullptr},
                    {"nick", 1.5},        {"extra", "ignored"}};
    const UserModel u = UserModel::fromDict(d);
    EXPECT_EQ(u.api_token, "tok");
    EXPECT_EQ(u.has_register, "1");
    EXPECT_EQ(u.cell, "13800000000");
    EXPECT_EQ(u.name, "") << "null gives empty";
    EXPECT_EQ(u.nick, "1.5");
    EXPECT_EQ(u.inviteCode, "") << "missing gives empty";
}

TEST(Model, NonObjectInputGivesAnEmptyModel) {
    for (const Json& bad : {Json(nullptr), Json("x"), Json::array({1}), Json(5), kit::absentValue()}) {
        const UserModel u = UserModel::fromDict(bad);
        EXPECT_EQ(u.toDict(), (Json{{"api_token", ""}, {"has_register", ""}, {"cell", ""}, {"name", ""},
                                    {"nick", ""}, {"inviteCode", ""}}));
    }
    // Refilling resets every field first, so "nick" from the first dictionary does not survive.
    UserModel reused = UserModel::fromDict(Json{{"nick", "a"}});
    reused.setValuesFromDict(Json{{"cell", "1"}});
    EXPECT_EQ(reused.nick, "") << "refilling clears fields the new dictionary lacks";
    EXPECT_EQ(reused.cell, "1");
}

// The undeclared "x" is dropped, and mapping the result again changes nothing.
TEST(Model, ToDictRoundTripsExactlyTheDeclaredFields) {
    const Json d = {{"c", "600000"}, {"n", "浦发银行"}, {"s", "PFYH"}, {"x", 1}};
    const StockModel m = StockModel::fromDict(d);
    EXPECT_EQ(m.toDict(), (Json{{"c", "600000"}, {"n", "浦发银行"}, {"s", "PFYH"}}));
    EXPECT_EQ(StockModel::fromDict(m.toDict()).toDict(), m.toDict());
}

// There is one model per element, so "junk" and null still take slots 1 and 2. An object where an
// array is expected gives no models. Writing back fills every declared field, with "" for s.
TEST(Model, ArraysOfModelsAndDictionaries) {
    const Json rows = Json::array({{{"c", "1"}}, "junk", nullptr, {{"c", 2}, {"n", "b"}}});
    const auto models = StockModel::arrayFromDicts(rows);
    ASSERT_EQ(models.size(), 4u);
    EXPECT_EQ(models[0].c, "1");
    EXPECT_EQ(models[1].c, "") << "non-object elements become empty models";
    EXPECT_EQ(models[3].c, "2");
    EXPECT_TRUE(StockModel::arrayFromDicts(Json{{"c", "1"}}).empty());
    const Json back = StockModel::dictsFromArray(models);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[3], (Json{{"c", "2"}, {"n", "b"}, {"s", ""}}));
}

TEST(Model, ThirtyFieldsAllMapped) {
    Json d = Json::object();
    for (int i = 1; i <= 30; ++i) d[std::string("f").append(std::to_string(i))] = i;
    const WideModel m = WideModel::fromDict(d);
    EXPECT_EQ(m.f1, "1");
    EXPECT_EQ(m.f30, "30");
    EXPECT_EQ(m.toDict(), WideModel::fromDict(m.toDict()).toDict());
    EXPECT_EQ(m.toDict().size(), 30u);
    EXPECT_EQ(m.toDict()["f17"], "17");
}

// The integer id 17 is read as "17" and written back under "id", not under the member's name.
TEST(Model, KeyedFieldsAndNestedRecords) {
    const Json d = {{"id", 17}, {"class", "A"}, {"amount", "100.5"}, {"stocks", {{{"c", "600000"}}}}};
    const LoanModel m = LoanModel::fromDict(d);
    EXPECT_EQ(m.loanId, "17");
    EXPECT_EQ(m.klass, "A");
    ASSERT_EQ(m.stocks.size(), 1u);
    EXPECT_EQ(m.stocks[0].c, "600000");
    const Json out = m.toDict();
    EXPECT_EQ(out["id"], "17");
    EXPECT_EQ(out["stocks"][0]["c"], "600000");
}

}  // namespace
