// The stock list's reply read without the store or the service: its own unit, so
// the list's fuzz target builds only this.
#include <cmath>

#include "kit/foundation/Values.h"
#include "trading/MVStockInfoTool.h"

namespace {

// Numbers pass as well as texts, so a code sent as a JSON number is kept; null, booleans, arrays
// and objects fail.
bool isCellText(const kit::Json& v) { return v.is_string() || v.is_number(); }

}  // namespace

std::optional<std::vector<MVStockInfoModel>> MVStockInfoTool::stocksFromReply(const kit::Json& reply) {
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_array()) return std::nullopt;
    std::vector<MVStockInfoModel> stocks;
    // Room for every row; rows that are skipped only leave spare capacity.
    stocks.reserve(data->size());
    for (const auto& row : *data) {
        // One broken row must not cost the whole list.
        if (!row.is_object()) continue;
        const auto c = row.find("c"), n = row.find("n"), s = row.find("s");
        if (c == row.end() || n == row.end() || s == row.end()) continue;
        // Only "c" must also not count as empty by kit::isEmptyValue; an empty name or pinyin is
        // still kept.
        if (!isCellText(*c) || !isCellText(*n) || !isCellText(*s) || kit::isEmptyValue(*c)) continue;
        stocks.push_back(MVStockInfoModel::fromDict(row));
    }
    // A non-empty array whose rows are all malformed gives none, the same as a missing array.
    if (stocks.empty()) return std::nullopt;
    return stocks;
}

bool MVStockInfoTool::isAcceptableVersion(const kit::Json& code) {
    if (code.is_number()) {
        const double value = code.get<double>();
        // NaN and infinity are refused; otherwise the number's text from kit::textOfValue must fit
        // in kMaxVersionLength.
        return std::isfinite(value) && kit::textOfValue(code).size() <= kMaxVersionLength;
    }
    if (!code.is_string() || kit::isEmptyValue(code)) return false;
    const auto& text = code.get_ref<const std::string&>();
    // Characters, not bytes, are counted: 32 Chinese characters, 96 bytes in UTF-8, still pass.
    if (kit::utf8Length(text) > kMaxVersionLength) return false;
    // Bytes of multibyte UTF-8 characters are all 0x80 or above, so only ASCII control bytes and
    // DEL are refused here.
    for (const unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7f) return false;
    return true;
}

std::optional<kit::Json> MVStockInfoTool::versionFromReply(const kit::Json& reply) {
    const auto code = reply.find("code");
    if (code == reply.end() || !isAcceptableVersion(*code)) return std::nullopt;
    return *code;
}
