#include "kit/foundation/WholeNumber.h"

#include <algorithm>

#include "kit/foundation/PastedNumber.h"
#include "kit/foundation/Values.h"

namespace kit {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes of the digits before the point (all of them without one), when `text`
// is digits, optionally followed by a point and zeros.
std::optional<std::size_t> wholeDigits(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == text.size()) return i;
    if (text[i] != '.') return std::nullopt;
    for (std::size_t j = i + 1; j < text.size(); ++j)
        if (text[j] != '0') return std::nullopt;
    return i;
}

}  // namespace

std::optional<std::string> wholeNumberText(std::string_view text) {
    const auto digits = wholeDigits(text);
    if (!digits) return std::nullopt;
    // ".00" is nought, as ".5" would be a half.
    if (*digits == 0 && !text.empty()) return "0";
    return std::string(text.substr(0, *digits));
}

std::optional<EditSpan> editSpan(const TextEdit& edit) {
    EditSpan span;
    span.from = utf8Offset(edit.text, edit.from);
    span.to = span.from + utf8Offset(edit.text.substr(span.from), edit.count);
    span.replacement = edit.replacement;
    if (edit.finished && !span.replacement.empty()) {
        auto pasted = pastedNumber(span.replacement);
        if (!pasted) return std::nullopt;
        span.replacement = std::move(*pasted);
    }
    return span;
}

std::optional<KeptText> wholeNumberEdit(const TextEdit& edit) {
    auto span = editSpan(edit);
    if (!span) return std::nullopt;
    const auto& [from, to, replacement] = *span;
    std::string_view rest = edit.text.substr(to);
    // What followed a point taken away was its fraction, never digits of the number.
    const std::size_t point = edit.text.find('.');
    if (point != std::string_view::npos && point >= from && point < to && replacement.find('.') == std::string::npos)
        rest = {};
    std::string proposed;
    proposed.reserve(from + replacement.size() + rest.size());
    proposed.append(edit.text.substr(0, from)).append(replacement).append(rest);
    const auto digits = wholeDigits(proposed);
    if (!digits) return std::nullopt;
    // A text set longer than the length may still lose digits.
    if (*digits > edit.maxLength && *digits > wholeDigits(edit.text).value_or(0)) return std::nullopt;
    const std::size_t caret = span->caret();
    if (!edit.finished) return KeptText{std::move(proposed), caret};
    std::string finished = wholeNumberText(proposed).value_or(proposed);
    const std::size_t end = finished.size();
    return KeptText{std::move(finished), std::min(caret, end)};
}

}  // namespace kit
