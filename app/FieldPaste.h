#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kit/ui/TextField.h"

// How the forms' text fields read a paste, and the one notice for what a
// field refuses whole (kit::TextFieldEditRefusedNotification), whatever the
// screen and whatever refused it (the keyboard type, the filter, the length
// or a number's rule): a field never cuts a paste or a committed word to fit,
// so the user learns why nothing went in.
namespace FieldPaste {

inline constexpr const char* kInputTooLongNotice = "输入的内容超出可输入的长度";
inline constexpr const char* kInputNotTakenNotice = "输入的内容不符合输入要求";

// From now on every refusal a field posts is told in a short notice, one
// wording a cause (kit::EditRefusal) however the edit came, typed, committed
// or pasted: too long is kInputTooLongNotice, a paste a number field reads
// no number in or one it cannot hold NumberField's, anything else
// kInputNotTakenNotice. Once per process; calling it again changes nothing.
void tellRefusals();

// The code in a pasted SMS text: a paste of digits (blanks and dashes
// between them go with the field's keyboard) as it is; else the one run of
// exactly six digits standing alone ("尾号0311用户，验证码123456，5分钟内有效"
// gives 123456); none when there is not exactly one such run.
std::optional<std::string> smsCode(std::string_view pasted);
// A pasted mobile number without the country code before it, when the rest
// is an eleven-digit mobile number: "+86 138 0013 8000", "+86-138…",
// "0086 138…", "(+86)138…" and "86 138…" (86 set apart by a blank or a
// dash). Anything else is the paste as it is: "8613800138000" could as well
// be a mistyped number, and stays too long for the field.
std::optional<std::string> mobileNumber(std::string_view pasted);

inline constexpr std::size_t kSmsCodeLength = 6;
inline constexpr std::size_t kMobileLength = 11;

// A six-digit SMS code field: the number pad, and a paste read by smsCode.
void holdSmsCode(kit::TextField& field);
// An eleven-digit mobile number field: the number pad, and a paste read by mobileNumber.
void holdMobileNumber(kit::TextField& field);
// A field whose paste loses the blanks and line breaks around it (a real name).
void trimPastes(kit::TextField& field);

}  // namespace FieldPaste
