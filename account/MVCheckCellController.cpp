#include "account/MVCheckCellController.h"

#include "account/AccountForm.h"
#include "account/MVLoginController.h"
#include "account/MVRegisterController.h"
#include "account/MVUserTool.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Values.h"
#include "kit/ui/NavigationController.h"

namespace {
constexpr const char* kRestyle = "changeNextBtnStyle";
}  // namespace

MVCheckCellController::MVCheckCellController() = default;

MVCheckCellController::~MVCheckCellController() {
    if (kit::RunLoop::hasMain()) kit::RunLoop::main().cancelAll(this);
}

std::shared_ptr<MVCheckCellController> MVCheckCellController::presentFrom(kit::ViewController& from,
                                                                           std::function<void()> toSomeController) {
    auto gate = std::make_shared<MVCheckCellController>();
    auto nav = std::make_shared<kit::NavigationController>(gate);
    from.presentViewController(nav, true);
    gate->setToSomeController(std::move(toSomeController));
    return gate;
}

void MVCheckCellController::moveView(kit::View& view, double dy) {
    kit::View::animate(0.25, [&view, dy] {
        kit::AffineTransform t = view.transform();
        t.ty += dy;
        view.setTransform(t);
    });
}

std::shared_ptr<kit::TableView> MVCheckCellController::makeTable(kit::ViewController& screen) {
    const auto& v = screen.view();
    auto table = std::make_shared<kit::TableView>(v->bounds(), kit::TableViewStyle::Plain);
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    table->setBackgroundColor(kit::Color::clear());
    table->setAllowsSelection(false);
    v->addSubview(table);
    return table;
}

void MVCheckCellController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("验证手机号");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    checkCellTableView_ = makeTable(*this);
    auto self = std::static_pointer_cast<MVCheckCellController>(shared_from_this());
    checkCellTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    checkCellTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    const auto& field = inputWithImgCell()->inputTextField();
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification, field.get(),
                                   [this](const kit::Notification&) { textDidChange(); });
}

// In place of the base class's steps: no page log, the indicator stays.
void MVCheckCellController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    changeNavStyle();
    changeGrayBgColor();
}

void MVCheckCellController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    Service::hideAlertView();
    view()->endEditing(true);
}

void MVCheckCellController::leftItemClick() { dismissViewControllerAnimated(true); }

// --- table --------------------------------------------------------------------------

int MVCheckCellController::numberOfRowsInSection(kit::TableView&, int) { return 1; }

std::shared_ptr<kit::TableViewCell> MVCheckCellController::cellForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return inputWithImgCell();
}

double MVCheckCellController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(130); }
double MVCheckCellController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight6(320); }
double MVCheckCellController::heightForFooterInSection(kit::TableView&, int) { return scaleHeight6(500); }

std::shared_ptr<kit::View> MVCheckCellController::viewForHeaderInSection(kit::TableView&, int) {
    return checkCellHeaderView();
}

std::shared_ptr<kit::View> MVCheckCellController::viewForFooterInSection(kit::TableView&, int) {
    return checkCellFooterView();
}

const std::shared_ptr<MVCheckCellHeaderView>& MVCheckCellController::checkCellHeaderView() {
    if (!checkCellHeaderView_) {
        checkCellHeaderView_ = MVCheckCellHeaderView::checkCellHeaderView();
        checkCellHeaderView_->setFrame({0, 0, scaleScreenWidth(), scaleHeight6(320)});
        checkCellHeaderView_->cellNumberLabel()->setHidden(true);
        checkCellHeaderView_->setDelegate(
            std::static_pointer_cast<MVCheckCellController>(shared_from_this()));
    }
    return checkCellHeaderView_;
}

const std::shared_ptr<MVCheckCellFooterView>& MVCheckCellController::checkCellFooterView() {
    if (!checkCellFooterView_) {
        checkCellFooterView_ = AccountForm::makeFooter(
            std::static_pointer_cast<MVCheckCellController>(shared_from_this()), std::nullopt, false);
    }
    return checkCellFooterView_;
}

const std::shared_ptr<MVInputWithImgCell>& MVCheckCellController::inputWithImgCell() {
    if (!inputWithImgCell_) {
        inputWithImgCell_ = std::make_shared<MVInputWithImgCell>();
        inputWithImgCell_->setInputWithImgCellModel({"login_cell", "请输入手机号码"});
        const auto& field = inputWithImgCell_->inputTextField();
        field->setKeyboardType(kit::KeyboardType::NumberPad);
        field->setAccessibilityIdentifier("phoneField");
        field->setDelegate(std::static_pointer_cast<MVCheckCellController>(shared_from_this()));
    }
    return inputWithImgCell_;
}

// --- typing -----------------------------------------------------------------------------

void MVCheckCellController::textDidChange() {
    const auto& field = inputWithImgCell()->inputTextField();
    AccountForm::clampText(*field, kPhoneLength);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::RunLoop::main().postDelayed(
        0.1,
        [weak] {
            if (auto s = weak.lock()) static_cast<MVCheckCellController&>(*s).updateNextButton();
        },
        this, kRestyle);
}

void MVCheckCellController::updateNextButton() {
    const bool empty = Service::removeSpacesFromString(inputWithImgCell()->inputTextField()->text()).empty();
    checkCellFooterView()->nextStepBtn()->changeNextBtnStyleWithIndex(empty ? 0 : 1);
}

void MVCheckCellController::textFieldDidBeginEditing(kit::TextField&) { moveView(*view(), -60); }
void MVCheckCellController::textFieldDidEndEditing(kit::TextField&) { moveView(*view(), 60); }

void MVCheckCellController::clickRemoveKeyboardBtn(MVCheckCellHeaderView&) {
    inputWithImgCell()->inputTextField()->resignFirstResponder();
}

void MVCheckCellController::clickRemoveKeyBoardBtn(MVCheckCellFooterView&) { view()->endEditing(true); }

// --- next step ----------------------------------------------------------------------------

void MVCheckCellController::clickNextStepBtn(MVCheckCellFooterView&) {
    // One start request at a time: a second would send a second SMS.
    if (checking_) return;
    const std::string cell = inputWithImgCell()->inputTextField()->text();
    if (Service::whetherAnEmptyString(cell)) {
        Service::showErrorWithMsg("请输入手机号");
        return;
    }
    if (!Service::determineThePhoneNumberFormat(cell)) {
        Service::showErrorWithMsg("手机号格式不正确，请重新输入");
        return;
    }
    checking_ = true;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    MVUserTool::checkCellWithCell(
        cell,
        [weak, cell](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
            auto s = weak.lock();
            if (!s) return;
            auto& gate = static_cast<MVCheckCellController&>(*s);
            gate.checking_ = false;
            gate.routeStartReply(reply, cell);
        },
        [weak](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {
            if (auto s = weak.lock()) static_cast<MVCheckCellController&>(*s).checking_ = false;
        });
}

// Routed by bizCode whatever `success` says. The number handed on is the one
// the code was sent to, not what the field holds by now.
void MVCheckCellController::routeStartReply(const kit::Json& reply, const std::string& cell) {
    const kit::Json bizCode = kit::valueForKey(reply, "bizCode");
    const long long route = kit::integerValue(bizCode);
    if (route != kBizCodeRegistered && route != kBizCodeNew) return;
    auto nav = navigationController();
    if (!nav) return;
    kit::Json requestData = kit::Json::object();
    requestData["bizCode"] = kit::isAbsent(bizCode) ? kit::Json() : bizCode;
    requestData["cell"] = cell;
    if (route == kBizCodeRegistered) {
        auto login = std::make_shared<MVLoginController>();
        login->setRequestData(requestData);
        login->setToSomeController(toSomeController_);
        nav->pushViewController(login, true);
    } else {
        auto registration = std::make_shared<MVRegisterController>();
        registration->setRequestData(requestData);
        registration->setToSomeController(toSomeController_);
        nav->pushViewController(registration, true);
    }
}
