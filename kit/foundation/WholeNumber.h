#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// One edit of a field's text: `count` code points from `from` replaced by
// `replacement`, as it was typed or pasted (nothing left out yet).
struct TextEdit {
    std::string_view text;
    std::size_t from = 0;
    std::size_t count = 0;
    std::string_view replacement;
    // Nothing more is coming: a paste, or the end of editing (nothing replaced).
    bool finished = false;
    // The field's length, as the rule counts it (a number: the digits of its
    // whole part); npos for none.
    std::size_t maxLength = std::string_view::npos;
};

// What a rule keeps after an edit: the whole text, and where the caret then
// stands (code points): just after what the edit put in, as the rule read it
// ("1,000" pasted before "2" puts the caret after "1000").
struct KeptText {
    std::string text;
    std::size_t caret = 0;
    bool operator==(const KeptText&) const = default;
};

// Where an edit falls in its text, in bytes, and what it puts there (a paste
// as the number pastedNumber reads in it); none when a paste holds no number.
struct EditSpan {
    std::size_t from = 0;
    std::size_t to = 0;
    std::string replacement;
    // Where the caret stands after it. A number's digits and point: bytes are code points.
    std::size_t caret() const { return from + replacement.size(); }
};
std::optional<EditSpan> editSpan(const TextEdit& edit);

// What a field holding one whole number (yuan, shares) keeps after `edit`, or
// none to refuse it and leave the field as it was. A point followed only by
// zeros is no fraction. While the number is typed, "5000." and "5000.00" stand
// as typed and read as 5000, so zeros typed after the point never join the
// digits before it; a finished text keeps the whole number alone ("5000").
// Refused: a fraction that is not zero, a second point, anything but ASCII
// digits and the point, more digits before the point than the length (those
// after it are no digits of the number: a 1 typed before "5000.00" makes
// 15000). An edit that takes the point away takes what followed it too.
// Leading zeros stay. A paste is the number pastedNumber reads in it.
std::optional<KeptText> wholeNumberEdit(const TextEdit& edit);

// The whole number a field's text stands for: "5000.00" and "5000." give
// "5000", "." gives "0", "" gives ""; none when the text is no whole number.
std::optional<std::string> wholeNumberText(std::string_view text);

}  // namespace kit
