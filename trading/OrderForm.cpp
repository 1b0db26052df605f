/*
 * Checks and computes what the order form enters. validPrice splits typed text at its first dot
 * and accepts only digits, with at most two after the dot; buyableShares and checkOrder both rely
 * on it. quickLots turns a share count into lots, and plainPrice readies an order-book price for
 * the field. The functions keep no state, so they can be called in any order.
 */
#include "trading/OrderForm.h"

#include <algorithm>

#include "app/Service.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WholeNumber.h"

namespace OrderForm {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(const std::string& s) { return std::all_of(s.begin(), s.end(), isDigit); }

}  // namespace

std::optional<kit::Decimal> validPrice(const std::string& text) {
    // Only the first dot splits, so a second one lands in `cents` and fails allDigits: "12.3.4" is
    // refused, "12." passes with empty cents, and an empty text is refused at the next step.
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string cents = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    if (whole.empty() && cents.empty()) return std::nullopt;
    if (!allDigits(whole) || !allDigits(cents) || cents.size() > 2) return std::nullopt;
    // Prices beyond any stock's are typing slips, and stay clear of overflow.
    if (whole.size() > kPriceWholeDigits) return std::nullopt;
    const kit::Decimal price = kit::Decimal::parse(text);
    // "0" and "0.00" pass the digit checks and are refused only here.
    if (price <= kit::Decimal()) return std::nullopt;
    return price;
}

std::optional<long long> buyableShares(const kit::Decimal& usable, const std::string& price) {
    const auto p = validPrice(price);
    if (!p) return std::nullopt;
    // Non-positive money gives zero shares, but only once the price is valid; a bad price still
    // gives none.
    if (usable <= kit::Decimal()) return 0;
    // Whole shares, cut down: 1000.00 usable at 3.00 is 333.33, which becomes 333.
    return usable.divide(*p, 0, kit::Rounding::Down).toInteger();
}

long long quickLots(long long totalCount, int tag) {
    // Integer division at each step: 1050 shares with tag 0 gives 1050/4 = 262, then 262/100 = 2
    // lots. Any tag other than 0 and 1 takes all of them.
    if (totalCount <= 0) return 0;
    switch (tag) {
        case 0: return totalCount / 4 / kLot;
        case 1: return totalCount / 2 / kLot;
        default: return totalCount / kLot;
    }
}

std::string plainPrice(const kit::Json& price) {
    if (Service::whetherAnEmptyString(price)) return {};
    // The value is cut toward the floor to two decimals, so 12.349 shows as "12.34".
    return kit::Decimal::fromJson(price).floor(2).toString(2);
}

std::optional<std::string> checkOrder(bool buying, const std::string& stockCode, const std::string& price,
                                      const std::string& quantity, long long totalCount) {
    // The checks run as stock code, price, quantity, lot multiple and limit, and the first one
    // that fails gives the message.
    if (Service::whetherAnEmptyString(stockCode)) return buying ? "请输入股票代码" : "请输入正确的股票代码";
    if (Service::whetherAnEmptyString(price) || !validPrice(price))
        return buying ? "请输入买入价格" : "请输入卖出价格";
    if (Service::whetherAnEmptyString(quantity)) return buying ? "请输入买入数量" : "请输入卖出数量";
    // "500." and "500.00", as the field keeps them while they are typed, are 500.
    const auto whole = kit::wholeNumberText(quantity);
    const long long shares = whole ? kit::integerValue(*whole) : 0;
    // A quantity that is not a whole number reads as 0 and fails the lot check here.
    if (shares < kLot || !Service::isMultipleOfOneHundred(shares))
        return buying ? "买入数量须为100的整数倍" : "卖出数量须为100的整数倍";
    // totalCount is the ceiling the caller supplies; equal to it still passes.
    if (shares > totalCount) return "超过交易数量上限";
    return std::nullopt;
}

}  // namespace OrderForm
