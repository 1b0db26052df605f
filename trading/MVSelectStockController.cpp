/*
 * Runs the stock-picking screen. Under a search field with a custom numeric keypad sits a "recent
 * searches" band and a list. An empty field lists the stored history, and typing lists
 * MVStockInfoTool matches with the typed part highlighted. Choosing a row tells the delegate, adds
 * the stock to the history in user defaults, and pops the screen. placeList moves the list up when
 * the history band is hidden, and the list source is switched between history and matches together
 * with the band.
 */
#include "trading/MVSelectStockController.h"

#include "app/FieldPaste.h"
#include "app/MVIconCell.h"
#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "trading/MVStockInfoTool.h"

namespace {

constexpr double kNavigationBarHeight = 64;
constexpr double kSearchHeight = 130;
constexpr double kHistoryHeight = 72;

// A 0.5-high divider along the bottom edge of the given band.
std::shared_ptr<kit::View> bottomLine(const kit::View& band) {
    auto line = std::make_shared<kit::View>(kit::Rect(0, band.frame().height() - 0.5, band.frame().width(), 0.5));
    line->setBackgroundColor(Palette::darkRowDivider());
    return line;
}

}  // namespace

MVSelectStockController::MVSelectStockController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::tradeGround()}) {}

void MVSelectStockController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("选择股票");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");

    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Plain);
    tableView_->setBackgroundColor(Palette::tradeGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);

    // The headers are added after the table, so they sit above it in the view.
    setupSearchHeader();
    setupHistoryHeader();

    stockArr_ = history();
    historyHeaderView_->setHidden(stockArr_.empty());
    // With no history, the band is hidden and the list starts right under the search field.
    placeList(!stockArr_.empty());

    // The waiting view stays up until the request succeeds or fails.
    getStockInfoRequest();
}

void MVSelectStockController::viewDidAppear(bool animated) {
    ZTBaseController::viewDidAppear(animated);
    // The keypad is up as soon as the screen is: the field needs a window first.
    if (!focused_) {
        focused_ = true;
        stockField_->becomeFirstResponder();
    }
}

void MVSelectStockController::setupSearchHeader() {
    const double W = scaleScreenWidth();
    searchHeaderView_ = std::make_shared<kit::View>(kit::Rect(0, 0, W, scaleHeight6(kSearchHeight)));
    searchHeaderView_->setBackgroundColor(Palette::tradeGround());
    auto icon = std::make_shared<kit::ImageView>(scaleFrame6({30, 40, 50, 50}));
    icon->setImage(kit::Image::named("buy_stock"));
    searchHeaderView_->addSubview(icon);

    stockField_ = std::make_shared<MVTextField>(scaleFrame6({88, 0, 574, kSearchHeight}));
    stockField_->setTextColor(kit::Color::white());
    stockField_->setFont(kit::Font::system(15));
    stockField_->setPlaceholder("请输入股票代码或拼音");
    stockField_->setPlaceholderColor(Palette::hint());
    stockField_->setKeyboardType(kit::KeyboardType::NamePhonePad);
    stockField_->setAccessibilityIdentifier("stockField");
    // The same kCodeLength limit is applied again in textFieldDidChange.
    stockField_->setMaxLength(kCodeLength);
    // A code copied from a chat or a quote page comes with the blanks and line breaks around it.
    FieldPaste::trimPastes(*stockField_);
    // The custom keypad replaces the system keyboard and reports its keys back to this screen as
    // its delegate.
    keyboard_ = std::make_shared<AFFNumericKeyboard>(kit::Rect(0, 200, W, AFFNumericKeyboard::kHeight));
    keyboard_->setDelegate(kit::weakOf(this));
    stockField_->setInputView(keyboard_);
    // The screen's own field.
    stockField_->addAction(kit::ControlEventEditingChanged, [this](kit::Control&) { textFieldDidChange(); });
    searchHeaderView_->addSubview(stockField_);
    searchHeaderView_->addSubview(bottomLine(*searchHeaderView_));
    view()->addSubview(searchHeaderView_);
}

void MVSelectStockController::setupHistoryHeader() {
    historyHeaderView_ =
        std::make_shared<kit::View>(kit::Rect(0, scaleHeight6(kSearchHeight), scaleScreenWidth(), scaleHeight6(kHistoryHeight)));
    historyHeaderView_->setBackgroundColor(Palette::tradeGround());
    auto title = std::make_shared<kit::Label>(scaleFrame6({30, 0, 345, kHistoryHeight}));
    title->setText("最近搜索记录");
    title->setTextColor(Palette::hint());
    title->setFont(Fonts::grid(26));
    historyHeaderView_->addSubview(title);

    clearBtn_ = std::make_shared<kit::Button>(scaleFrame6({375, 0, 345, kHistoryHeight}));
    clearBtn_->setTitle(std::string("清除记录"));
    clearBtn_->setTitleColor(Palette::headerText());
    clearBtn_->setTitleFont(Fonts::grid(30));
    clearBtn_->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    clearBtn_->setAccessibilityIdentifier("clearHistory");
    // The screen's own button.
    clearBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { clearResearseRecord(); });
    historyHeaderView_->addSubview(clearBtn_);
    historyHeaderView_->addSubview(bottomLine(*historyHeaderView_));
    view()->addSubview(historyHeaderView_);
}

void MVSelectStockController::placeList(bool belowHistoryHeader) {
    // The list top is scaleHeight6(130) under the search field alone, or scaleHeight6(202) under
    // both bands.
    const double top = scaleHeight6(belowHistoryHeader ? kSearchHeight + kHistoryHeight : kSearchHeight);
    // The height excludes the 64-unit navigation bar and the top offset.
    tableView_->setFrame({0, top, scaleScreenWidth(), kit::Screen::size().height - kNavigationBarHeight - top});
}

void MVSelectStockController::getStockInfoRequest() {
    showWaitingView();
    // The same handler closes the waiting view on success and on failure.
    MVStockInfoTool::getStockInfoWithParam(nullptr, kit::weakBind(&MVSelectStockController::hidenWaitngView, this),
                                           kit::weakBind(&MVSelectStockController::hidenWaitngView, this));
}

// --- editing --------------------------------------------------------------------------

// The keypad's keys act as typed keys do: where the caret is, over the
// selection, a seventh digit refused and told. The field's change runs the search.
void MVSelectStockController::numberKeyboardInput(long number) { stockField_->insertText(std::to_string(number)); }

// On an empty field, or with the caret at the start, there is nothing to take: nothing changes.
void MVSelectStockController::numberKeyboardBackspace() { stockField_->deleteBackward(); }

void MVSelectStockController::changeKeyboardType() {
    // The field gives up focus, drops the custom keypad and takes focus again, so the system
    // keyboard comes up in its place.
    stockField_->resignFirstResponder();
    stockField_->setInputView(nullptr);
    stockField_->becomeFirstResponder();
}

void MVSelectStockController::textFieldDidChange() {
    // While Simplified Chinese input is still composing marked text, the text is not truncated, so
    // the composition is never cut short.
    const bool composing = stockField_->primaryLanguage() == "zh-Hans" && stockField_->hasMarkedText();
    if (!composing && kit::utf8Length(stockField_->text()) > kCodeLength)
        stockField_->setText(kit::utf8Prefix(stockField_->text(), kCodeLength));
    // The list is refreshed on every change, including after a cut.
    refreshList(stockField_->text());
}

void MVSelectStockController::refreshList(const std::string& text) {
    // Any text shows the matches, hides the history band and moves the list up. An empty field
    // restores the history and the band.
    if (!text.empty()) {
        placeList(false);
        stockArr_ = MVStockInfoTool::queryWithCondition(text);
        historyHeaderView_->setHidden(true);
    } else {
        placeList(true);
        historyHeaderView_->setHidden(false);
        stockArr_ = history();
    }
    tableView_->reloadData();
}

// --- history --------------------------------------------------------------------------

std::vector<MVStockInfoModel> MVSelectStockController::history() {
    return MVStockInfoModel::arrayFromDicts(kit::UserDefaults::standard().get(kHistoryKey));
}

void MVSelectStockController::remember(const MVStockInfoModel& stock) {
    auto& defaults = kit::UserDefaults::standard();
    kit::Json stored = defaults.get(kHistoryKey);
    const kit::Json entry = stock.toDict();
    // A missing or non-array stored value is replaced by an empty array before appending.
    if (!stored.is_array()) stored = kit::Json::array();
    for (const auto& each : stored)
        if (each == entry) return;
    // New stocks are appended at the end, so the history lists the oldest first.
    stored.push_back(entry);
    defaults.set(kHistoryKey, stored);
    defaults.synchronize();
}

void MVSelectStockController::clearResearseRecord() {
    historyHeaderView_->setHidden(true);
    auto& defaults = kit::UserDefaults::standard();
    // Removes the stored key and empties the shown list as well.
    defaults.remove(kHistoryKey);
    defaults.synchronize();
    stockArr_.clear();
    tableView_->reloadData();
}

// --- table ----------------------------------------------------------------------------

int MVSelectStockController::numberOfRowsInSection(kit::TableView&, int) { return static_cast<int>(stockArr_.size()); }

double MVSelectStockController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(131); }

std::shared_ptr<kit::TableViewCell> MVSelectStockController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                   kit::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCell<MVIconCell>("selectStock");
    // New cells are configured once here. Reused cells keep that setup, and only their text and
    // identifier change below.
    if (!cell) {
        cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "selectStock");
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Palette::tradeGround());
        cell->setDeviderLineColor(Palette::headerLine());
        cell->setCellType(1);
    }
    const auto& stock = stockArr_[static_cast<std::size_t>(indexPath.row)];
    const std::string text = stock.n + "(" + stock.c + ")";
    auto label = cell->textLabel();
    // The whole "name(code)" text starts in the hint colour.
    kit::AttributedString shown(text, label->font(), Palette::hint());
    const std::string& typed = stockField_->text();
    if (!typed.empty()) {
        const std::size_t at = kit::findText(text, typed);
        // Only the first occurrence of the typed text turns white. Typing "600" against
        // "name(600519)" highlights the first three digits of the code.
        if (at != std::string::npos) shown.setColor(kit::Color::white(), {at, kit::utf8Length(typed)});
    }
    label->setAttributedText(shown);
    cell->setAccessibilityIdentifier("stock_" + stock.c);
    return cell;
}

void MVSelectStockController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    // An index outside the current list is ignored.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= stockArr_.size()) return;
    const MVStockInfoModel stock = stockArr_[static_cast<std::size_t>(indexPath.row)];
    // The delegate is told first, then the stock is stored, and only then is the screen popped.
    if (auto d = delegate()) d->chooseStock(stock);
    remember(stock);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
