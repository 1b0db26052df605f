#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "app/MVBaseTableViewController.h"
#include "app/MVIconCell.h"
#include "app/MVTextField.h"
#include "app/MVYellowBtn.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"

// Pieces the account-completion forms share (phone verification, identity
// check, real-name account): their icon rows, the fields on them, the next
// button under the table and the background tap.
namespace StepForm {

// Keeps the table screen's own leave steps and paints the gray ground at every appearance.
void paintOnAppear(MVBaseTableViewController& screen);

// Row height on the small grid.
constexpr double kRowHeight = 55.3;

struct RowLook {
    kit::Color ground;
    kit::Color divider;
    kit::Color text;
    int cellType = 1;
    const char* icon = "";
    const char* title = "";
};

// A settings row with the detail on the right. Its icon is drawn no larger
// than the input rows' icons (50 units of the large grid), whatever the
// picture's own size, so that the field laid beside it stays clear of it.
std::shared_ptr<MVIconCell> iconRow(const RowLook& look);

struct FieldLook {
    kit::Rect frame;  // on the small grid
    kit::KeyboardType keyboard = kit::KeyboardType::Default;
    kit::Color text;
    const char* placeholder = "";
    const char* identifier = "";
    bool rightAligned = false;
};

// A field laid on the row's content.
std::shared_ptr<MVTextField> addField(MVIconCell& row, const FieldLook& look);

// The rounded next button at (30, 52, 690, 102) of the large grid.
std::shared_ptr<MVYellowBtn> nextButton(const std::string& title, std::function<void()> action);

// A footer of the given frame holding `button`.
std::shared_ptr<kit::View> footerWith(kit::Rect frame, const std::shared_ptr<MVYellowBtn>& button);

// Ends editing in the view and takes away the notice shown.
void hideKeyboard(kit::View& view);
// A tap on the table runs `action` (the screen's own hideKeyboard).
std::shared_ptr<kit::TapGestureRecognizer> onBackgroundTap(kit::TableView& table, std::function<void()> action);

// The notice shown first, when there is one; true when none.
bool passes(std::initializer_list<std::pair<bool, const char*>> checks);

}  // namespace StepForm
