#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/MVCheckCellFooterView.h"
#include "account/MVSmsCell.h"
#include "app/ScreenBase.h"
#include "kit/foundation/Json.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

// Pieces the sign-in screens share: their base options, their table, the
// code row, the footer, the checks of number and code, and the resend of the code.
namespace AccountForm {

// Seconds between a keystroke and the next button's new style.
constexpr double kRestyleDelay = 0.1;
// How far the form rises while its field is edited.
constexpr double kRiseWhileEditing = 60;

// The sign-in screens log no page, leave the indicator to their requests,
// end editing as they leave and show the gray ground.
ScreenOptions screenOptions();

// The table every sign-in screen shows, filling its view.
std::shared_ptr<kit::TableView> makeTable(kit::ViewController& screen);

// Moves a screen's view by dy points in 0.25 s (up while its field is edited).
void moveView(kit::View& view, double dy);
// The form rises while its field is edited and comes down after.
void riseWhileEditing(kit::View& view, bool editing);

// A sign-in form: one 130-unit row between its header (of the given height
// on the large grid) and the 500-unit footer.
kit::StaticTable::Section formSection(std::shared_ptr<kit::TableViewCell> row, std::shared_ptr<kit::View> header,
                                      double headerHeight6, std::shared_ptr<kit::View> footer);

// The next button is enabled while the field holds more than blanks.
void enableWhenFilled(MVCheckCellFooterView& footer, const kit::TextField& field);

// The number the gate handed on, as text.
std::string cellOf(const kit::Json& requestData);

// An identity-number field: at most `length` characters, and blanks are left
// out of what is typed or pasted, as the number pads of the phone and card
// fields leave them out.
void takeIdentityNumber(kit::TextField& field, int length);
// The SMS-code row: a six-digit code field that reads a pasted SMS for its
// code (FieldPaste), placeholder, icon, delegate.
std::shared_ptr<MVSmsCell> makeCodeCell(std::weak_ptr<MVSmsCellDelegate> delegate);

// The footer with its delegate; the button's title only when given.
std::shared_ptr<MVCheckCellFooterView> makeFooter(std::weak_ptr<MVCheckCellFooterViewDelegate> delegate,
                                                  std::optional<std::string> title, bool showAgreement);

// Shows the first problem with the number or the code; true when there is none.
bool checkNumberAndCode(const kit::Json& cell, const std::string& code);

// Asks for a new code for `number`; `done` runs when the reply is in, before
// `complete` learns whether it was sent.
void resendCode(MVSmsCell& cell, const std::string& number, const std::function<void()>& showWaiting,
                std::function<void()> done, std::function<void(bool)> complete);

}  // namespace AccountForm
