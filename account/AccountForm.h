#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/MVCheckCellFooterView.h"
#include "account/MVSmsCell.h"
#include "kit/foundation/Json.h"
#include "kit/ui/TextField.h"

// Pieces the sign-in screens share: the code row, the footer, the checks of
// number and code, and the resend of the code.
namespace AccountForm {

// The number the gate handed on, as text.
std::string cellOf(const kit::Json& requestData);

// Cuts the field's text to at most maxLength characters.
void clampText(kit::TextField& field, int maxLength);

// The SMS-code row: number pad, placeholder, icon, delegate.
std::shared_ptr<MVSmsCell> makeCodeCell(const std::shared_ptr<MVSmsCellDelegate>& delegate);

// The footer with its delegate; the button's title only when given.
std::shared_ptr<MVCheckCellFooterView> makeFooter(const std::shared_ptr<MVCheckCellFooterViewDelegate>& delegate,
                                                  std::optional<std::string> title, bool showAgreement);

// Shows the first problem with the number or the code; true when there is none.
bool checkNumberAndCode(const kit::Json& cell, const std::string& code);

// Asks for a new code for `number`; `done` runs when the reply is in, before
// `complete` learns whether it was sent.
void resendCode(MVSmsCell& cell, const std::string& number, const std::function<void()>& showWaiting,
                std::function<void()> done, std::function<void(bool)> complete);

}  // namespace AccountForm
