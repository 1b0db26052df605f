/*
 * Maps the service's numeric order status to its text, and that text to the colour its row uses;
 * the table of texts is built once and shared.
 */
#include "trading/OrderStatus.h"

#include "app/Palette.h"
#include "kit/foundation/Values.h"

namespace OrderStatus {

const std::vector<std::string>& statusArr() {
    static const std::vector<std::string> texts = {"委托中", "委托中", "委托中", "撤单中", "撤单中",
                                                   "已撤单", "已撤单", "部分成交", "已成交", "废单"};
    return texts;
}

std::string textOf(const std::string& status) {
    const long long code = kit::integerValue(status);
    const auto& texts = statusArr();
    // Negative or too-large codes give "", which colorOf paints in the fallback colour.
    if (code < 0 || code >= static_cast<long long>(texts.size())) return "";
    return texts[static_cast<std::size_t>(code)];
}

kit::Color colorOf(const std::string& text) {
    if (text == "委托中") return Palette::orderWaiting();
    if (text == "撤单中" || text == "已撤单" || text == "废单") return Palette::orderWithdrawn();
    if (text == "部分成交" || text == "已成交") return Palette::orderDealt();
    return Palette::even();
}

}  // namespace OrderStatus
