/*
 * Checks an edit to an amount field by building the text it would leave and measuring it. shapeOf
 * counts the digits on each side of the point, and decimalNumberEdit refuses the edit when that
 * text holds anything else, too many decimals, or too many whole digits.
 */
#include "kit/foundation/DecimalNumber.h"

namespace kit {

namespace {

struct Shape {
    std::size_t whole = 0;
    std::size_t decimals = 0;
};

// Digits before and after the point of a text of digits and at most one point.
std::optional<Shape> shapeOf(std::string_view text) {
    Shape shape;
    bool point = false;
    for (const char c : text) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            // Digits before the point count as whole, those after as decimals: "12.5" gives 2 and
            // 1.
            ++(point ? shape.decimals : shape.whole);
        } else {
            return std::nullopt;
        }
    }
    return shape;
}

}  // namespace

std::optional<KeptText> decimalNumberEdit(const TextEdit& edit, std::size_t decimals) {
    auto span = editSpan(edit);
    if (!span) return std::nullopt;
    const auto& [from, to, replacement] = *span;
    std::string proposed;
    proposed.reserve(edit.text.size() + replacement.size());
    proposed.append(edit.text.substr(0, from)).append(replacement).append(edit.text.substr(to));
    const auto shape = shapeOf(proposed);
    if (!shape || shape->decimals > decimals) return std::nullopt;
    const auto before = shapeOf(edit.text);
    // Too many whole digits is refused only when the count also grows. With maxLength 3 and
    // "12345" before, an edit leaving "1245" is kept.
    if (shape->whole > edit.maxLength && shape->whole > (before ? before->whole : 0)) return std::nullopt;
    return KeptText{std::move(proposed), span->caret()};
}

}  // namespace kit
