/*
 * Reads a preset owed sum, checks an amount against the per-recharge limits and writes the limit
 * notices. Values stay kit::Decimal throughout and become text only for the order or a message.
 */
#include "wallet/RechargeAmount.h"

#include "app/Service.h"
#include "kit/foundation/Values.h"

namespace RechargeAmount {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Only spaces and tabs are stripped, at both ends. An all-blank text becomes empty, which
    // isPlainNumber then refuses.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Digits, with a point and digits after it or none.
bool isPlainNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // The text is refused when it has no leading digit, as in ".5" or "", or more than
    // kMaxWholeDigits digits before the point.
    if (i == 0 || i > kMaxWholeDigits) return false;
    if (i == text.size()) return true;
    // A trailing point, as in "100.", is refused here, unlike in TypedAmount::read.
    if (text[i] != '.' || i + 1 == text.size()) return false;
    for (std::size_t j = i + 1; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return false;
    return true;
}

// The limit is rounded by halfEven to no decimals, so the notice names whole yuan.
std::string wholeYuan(const std::string& limit) { return kit::Decimal::parse(limit).halfEven(0).toString(0); }

}  // namespace

std::optional<kit::Decimal> owed(const std::string& preset) {
    const std::string t = trimmed(preset);
    if (!isPlainNumber(t)) return std::nullopt;
    const kit::Decimal value = kit::Decimal::parse(t);
    if (value.isZero()) return std::nullopt;
    // ceil(0) rounds up to whole yuan, so "1234.01" is ordered as 1235. Zero was refused just
    // above, so the result is always positive.
    return value.ceil(0);
}

std::string orderText(const kit::Decimal& value) { return value.toString(); }

std::string limitNotice(const kit::Decimal& value, const MVRechargeModel& model) {
    // The limits are parsed from the model's texts on every call, and the maximum is checked
    // before the minimum.
    if (value > kit::Decimal::parse(model.maxLimitPerTime))
        return "单笔充值不多于" + wholeYuan(model.maxLimitPerTime) + "元";
    if (value < kit::Decimal::parse(model.minRechargeLimit))
        return "单笔充值不少于" + wholeYuan(model.minRechargeLimit) + "元";
    return {};
}

std::string limitsText(const MVRechargeModel& model) {
    // The summary reads each limit through integerValue, while the notices round with halfEven, so
    // a fractional limit can show differently in the two texts.
    auto part = [](const std::string& limit) { return Service::formatTenThousandAmout(kit::integerValue(limit)); };
    return "单笔充值不小于" + part(model.minRechargeLimit) + "元，不多于" + part(model.maxLimitPerTime) + "元，单日上限" +
           part(model.maxLimitPerDay) + "元";
}

}  // namespace RechargeAmount
