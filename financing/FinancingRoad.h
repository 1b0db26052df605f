#pragma once
#include <memory>
#include <string>

#include <cstddef>
#include <functional>
#include <optional>

#include "app/MVEnsureAlertViewModel.h"
#include "app/MVIconCell.h"
#include "app/MVNextButton.h"
#include "app/MVTextField.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/Json.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Color.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/ViewController.h"

// What the financing screens share on the road that creates a loan.
namespace FinancingRoad {

// Posted when a financing was created or paid; my financing reloads.
constexpr const char* kReloadList = "myCapitalPageReloadData";
// My financing read before a new loan leaves could not be read: it did not leave.
constexpr const char* kLoanNotSentNotice = "配资未提交，请重试";
// The end of a loan's recharge comes from the recharge screens: RechargeEnd (wallet/RechargeEnd.h).

// The month count of a period text: what stands before "个月" ("3个月(90天)" gives "3").
std::string deadlineOf(const std::string& period);
// The first period the service offers ("3,6" gives "3个月(90天)"), or one month when it names none.
std::string firstPeriod(const std::string& months);
// A monthly rate as a fraction shown in per cent with one decimal: "0.016" gives "1.6%".
std::string rateText(const std::string& rate);

// A row of the dark financing forms: black ground, a divider of "333333",
// the detail in gray.
std::shared_ptr<MVIconCell> darkRow(const std::string& reuseIdentifier, const std::string& title,
                                    const std::string& image, kit::Color titleColor);

// The gray note under a tall row's title line, with the arrow pointing up at it
// and a hairline above; returns the note's label.
std::shared_ptr<kit::Label> addNoteBand(kit::TableViewCell& cell, const std::string& text);

// The bar of a financing form: its title, back on the left ("common_back_gray"),
// an optional titled button on the right, both titles gray.
void setupFormBar(ZTBaseController& screen, const std::string& title, std::optional<std::string> right = {});
// The grouped table of a dark financing form, over the whole of `parent`
// (bottom inset for the next button, no separators).
std::shared_ptr<kit::TableView> addFormTable(kit::View& parent);
// A tap anywhere on the form runs `hide` (the field and rows under the finger
// still get their touches). `hide` belongs to the form.
void hideKeyboardOnTap(kit::TableView& table, std::function<void()> hide);
// The red next button laid over `parent` 64 points above the bottom; `action`
// belongs to the screen that owns parent.
std::shared_ptr<MVNextButton> addNextButton(kit::View& parent, const std::string& title,
                                            std::function<void()> action);
// The amount entry of a form: whole yuan of at most `digits` digits on the
// number pad, right-aligned, light on dark. A point typed or pasted with
// zeros after it is no fraction ("5000.00" is 5000); any other fraction is
// refused. A paste is read as every number field reads one.
std::shared_ptr<MVTextField> amountField(kit::Rect frame, const std::string& placeholder, std::size_t digits);
// A checked amount of whole yuan as it is sent: "005000" and "5000.00" go as "5000".
std::string wholeYuan(const std::string& digits);
// Pushes the web page over `from`.
void openPage(kit::ViewController& from, const std::string& title, const std::string& url);

// Back to the list the road started from (the screen just above the root,
// or the root in a shorter stack), asking it to reload first.
void returnToList(kit::ViewController& from);

// What the user is told when a loan's recharge ended short of its sum (the
// user info of RechargeEnd's notification): what arrived of one that went
// through in part, and that a loan waiting for its money (`loanWaits`) still
// waits, also after a refused one. Nothing for a success, a recharge left to
// the service or one given up, nor for a refusal its own screen told of.
std::optional<MVEnsureAlertViewModel> rechargeShortfallNotice(const kit::Json& info, bool loanWaits);
// Shows that notice, if there is one, in an alert over the window.
void tellRechargeShortfall(const kit::Json& info, bool loanWaits);

}  // namespace FinancingRoad
