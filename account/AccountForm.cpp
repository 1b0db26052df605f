/*
 * Builds the pieces the sign-in screens share and checks what the user types. screenOptions and
 * makeTable set up a screen, and formSection, makeCodeCell and makeFooter build its single-row
 * form. enableWhenFilled, checkNumberAndCode and resendCode then act on the field's input. The
 * functions keep no state of their own: the view, field and footer a caller passes are changed in
 * place, and resendCode reports back only through the callbacks it is given.
 */
#include "account/AccountForm.h"

#include "account/MVUserTool.h"
#include "app/FieldPaste.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"

namespace AccountForm {

ScreenOptions screenOptions() {
    ScreenOptions options;
    options.logsPage = false;
    options.indicatorOnLeave = ScreenOptions::Indicator::Keep;
    options.endsEditingOnLeave = true;
    options.backgroundOnAppear = Palette::screenGray();
    return options;
}

std::shared_ptr<kit::TableView> makeTable(kit::ViewController& screen) {
    const auto& v = screen.view();
    // The table is sized from the view's bounds as they are at the call, so call this once the
    // view exists, as the gate does from viewDidLoad.
    auto table = std::make_shared<kit::TableView>(v->bounds(), kit::TableViewStyle::Plain);
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    table->setBackgroundColor(kit::Color::clear());
    // Selection is off because the rows are forms; taps go to their fields and buttons instead.
    table->setAllowsSelection(false);
    v->addSubview(table);
    return table;
}

void moveView(kit::View& view, double dy) {
    // Adds dy to the current ty rather than setting it, so moves add up. A rise of -60 followed by
    // +60 brings ty back to its start, but two rises with no end between them leave the view 120
    // up.
    kit::View::animate(0.25, [&view, dy] {
        kit::AffineTransform t = view.transform();
        t.ty += dy;
        view.setTransform(t);
    });
}

void riseWhileEditing(kit::View& view, bool editing) {
    // Begin and end calls must pair for the view to return to where it began.
    moveView(view, editing ? -kRiseWhileEditing : kRiseWhileEditing);
}

kit::StaticTable::Section formSection(std::shared_ptr<kit::TableViewCell> row, std::shared_ptr<kit::View> header,
                                      double headerHeight6, std::shared_ptr<kit::View> footer) {
    // Every height goes through scaleHeight6, so 130, 500 and the given header height are all
    // large-grid units; the gate, for example, passes 320 to match its 320-unit header frame.
    return {.rows = {{.cell = std::move(row), .height = scaleHeight6(130)}},
            .header = std::move(header),
            .headerHeight = scaleHeight6(headerHeight6),
            .footer = std::move(footer),
            .footerHeight = scaleHeight6(500)};
}

void enableWhenFilled(MVCheckCellFooterView& footer, const kit::TextField& field) {
    // Spaces are stripped before the test, so a field holding only spaces counts as empty and the
    // button stays in style 0.
    const bool empty = Service::removeSpacesFromString(field.text()).empty();
    footer.nextStepBtn()->changeNextBtnStyleWithIndex(empty ? 0 : 1);
}

// Reads the top-level `cell` key that MVCheckCellController::routeStartReply puts into the request
// data.
std::string cellOf(const kit::Json& requestData) { return kit::textOfValue(kit::valueForKey(requestData, "cell")); }

void takeIdentityNumber(kit::TextField& field, int length) {
    field.setMaxLength(static_cast<std::size_t>(length));
    // A character is kept only when trimming blanks leaves something of it, so spaces are dropped.
    field.setCharacterFilter([](std::string_view ch) { return !kit::trimBlanks(ch).empty(); });
}

std::shared_ptr<MVSmsCell> makeCodeCell(std::weak_ptr<MVSmsCellDelegate> delegate) {
    auto cell = std::make_shared<MVSmsCell>();
    const auto& field = cell->inputTextField();
    FieldPaste::holdSmsCode(*field);
    field->setPlaceholder("请输入短信验证码");
    cell->iconImageView()->setImage(kit::Image::named("login_code"));
    cell->setDelegate(std::move(delegate));
    return cell;
}

std::shared_ptr<MVCheckCellFooterView> makeFooter(std::weak_ptr<MVCheckCellFooterViewDelegate> delegate,
                                                  std::optional<std::string> title, bool showAgreement) {
    auto footer = MVCheckCellFooterView::checkCellFooterView();
    footer->setDelegate(std::move(delegate));
    // Without a title, the button keeps the footer's default next-step title.
    if (title) footer->nextStepBtn()->setTitle(std::move(*title), kit::ControlStateNormal);
    footer->agreementBtn()->setHidden(!showAgreement);
    return footer;
}

// The checks run in a fixed order (empty number, empty code, number format, code format) and stop
// at the first failure with one message. So an empty code with a badly formed number reports the
// empty code.
bool checkNumberAndCode(const kit::Json& cell, const std::string& code) {
    if (Service::whetherAnEmptyString(kit::textOfValue(cell))) {
        Service::showErrorWithMsg("请输入手机号");
        return false;
    }
    if (Service::whetherAnEmptyString(code)) {
        Service::showErrorWithMsg("请输入手机验证码");
        return false;
    }
    if (!Service::determineThePhoneNumberFormat(cell)) {
        Service::showErrorWithMsg("手机号格式不正确，请重新输入");
        return false;
    }
    if (!Service::isRightFormatPhoneCaptcha(code)) {
        Service::showErrorWithMsg("手机验证码格式不正确，请重新输入");
        return false;
    }
    return true;
}

void resendCode(MVSmsCell& cell, const std::string& number, const std::function<void()>& showWaiting,
                std::function<void()> done, std::function<void(bool)> complete) {
    if (Service::whetherAnEmptyString(number)) {
        Service::showErrorWithMsg("手机号格式不正确，请重新输入");
        // No request goes out, so the cell's time button is turned back on for another try.
        cell.timeBtn()->setUserInteractionEnabled(true);
        return;
    }
    if (showWaiting) showWaiting();
    // Both outcomes run done first, then complete. Success passes the reply's `success` flag and
    // failure passes false. Both callbacks are copied into the handlers, so they outlive this
    // call.
    MVUserTool::checkCellWithCell(
        number,
        [done, complete](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
            if (done) done();
            if (complete) complete(kit::boolValue(kit::valueForKey(reply, "success")));
        },
        [done, complete](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {
            if (done) done();
            if (complete) complete(false);
        });
}

}  // namespace AccountForm
