/*
 * Runs one buy or sell order form: a stock row, a price row and a quantity row in a grouped table,
 * a footer with how many shares may be traded and the submit button, and a ten-level order book
 * polled while the screen shows. Editing a field restarts a delay after which updateBuyableCount
 * works the buy limit out from the price and the usable amount the service last returned.
 * Submitting checks the form, lets the ordering helper settle earlier orders, asks for the trade
 * password when the stored flag wants it, and otherwise places the order after a short delay.
 * placeOrder reads today's orders before sending, and the reply either reopens the password
 * prompt, clears the password flag, or reports the order placed and reloads the account.
 */
#include "trading/MVBuyAndSellController.h"

#include "app/MVInfoAlertView.h"
#include "app/MVToolSupport.h"
#include "app/NumberField.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIImageExtension.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ReturnKey.h"
#include "trading/MVTradeTool.h"
#include "trading/OrderForm.h"
#include "trading/OrderTruth.h"

namespace {

constexpr double kNavigationBarHeight = 64;
constexpr const char* kCountIndent = "         ";  // the count line's nine leading blanks

double rowHeight() { return scaleHeight(55.8); }

kit::Font fieldFont() { return Fonts::grid(32); }

void styleField(MVTextField& field, const std::string& placeholder, kit::KeyboardType keyboard) {
    field.setFont(fieldFont());
    field.setTextColor(Palette::lightText());
    field.setPlaceholder(placeholder);
    field.setPlaceholderColor(Palette::hint());
    field.setKeyboardType(keyboard);
}

std::shared_ptr<MVInputCell> inputRow(const char* image) {
    auto cell = std::make_shared<MVInputCell>(kit::TableViewCellStyle::Default, "buyAndSell");
    cell->iconView()->setImage(kit::Image::named(image));
    return cell;
}

std::string stockText(const std::string& name, const std::string& code) { return name + "(" + code + ")"; }

}  // namespace

// The base ends editing when the screen is left, so no keyboard stays up over the next screen.
MVBuyAndSellController::MVBuyAndSellController() : ZTBaseController(ScreenOptions{.endsEditingOnLeave = true}) {}

void MVBuyAndSellController::setFryPageStocksModel(MVFryPageStocksModel stock) {
    fryPageStocksModel_ = std::move(stock);
}

// Section 0 shows the editable stock row once a stock was chosen here, or when buying with no
// stock given; otherwise it shows the fixed row for the given stock.
bool MVBuyAndSellController::choosesStock() const {
    return canGotoStockSelect_ || (isBuyType_ && Service::whetherAnEmptyString(fryPageStocksModel_.stockCode));
}

// --- building -------------------------------------------------------------------------

void MVBuyAndSellController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle(isBuyType_ ? "买入" : "卖出");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    // Cells, footers and book must exist before setupTableView, which hands the count field, count
    // label and book view to the table.
    setupCells();
    setupFooters();
    setupBook();
    setupTableView();
    // A tap on a book level posts this notification with the level's price under "price".
    priceSelect_ = kit::Observation(this, MVHandicapCell::kPriceSelectNotification, nullptr,
                                    [this](const kit::Notification& n) { priceHandicapSelect(n); });
    // Earlier orders found placed end as a new one does; those found not placed only reload the
    // usable amount and, when selling, the holdings.
    ordering_.settleWith({.done = kit::weakBind(&MVBuyAndSellController::orderPlaced, this),
                          .notDone = kit::weakBind(&MVBuyAndSellController::reloadAccount, this),
                          .screen = kit::weakOf(this)});
    // The usable amount is asked for here and again on every viewWillAppear.
    getBuyPage();
}

void MVBuyAndSellController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(Palette::tradeGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    // Room below the last row the height of the navigation bar, so the book can scroll fully into
    // view.
    tableView_->setContentInset({0, 0, kNavigationBarHeight, 0});
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    // The book sits under the form as the table footer, hidden until a reply carries both of its
    // sides.
    tableView_->setTableFooterView(nextView_);
    // What may be bought or sold stays in sight while the quantity is typed.
    tableView_->keepHintWithField(countField_, countLabel_);
    // A tap anywhere on the form puts the keyboard and the notices away.
    auto tap = std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer& g) {
        // Only a finished tap counts, not its earlier states.
        if (g.state() != kit::kGestureRecognized) return;
        view()->endEditing(true);
        Service::hideAlertView();
    });
    // The tap lets touches through, so rows, fields and buttons still get them.
    tap->setCancelsTouchesInView(false);
    tableView_->addGestureRecognizer(tap);
    view()->addSubview(tableView_);
}

void MVBuyAndSellController::setupCells() {
    const double W = scaleScreenWidth();
    stockCell_ = inputRow("buy_stock");
    stockField_ = stockCell_->textField();
    styleField(*stockField_, "请输入股票代码或拼音", kit::KeyboardType::Default);
    // The stock row takes no typing; the button laid over it opens the stock choice instead.
    stockField_->setUserInteractionEnabled(false);
    stockField_->setAccessibilityIdentifier("stockField");
    // Filled in only when the screen was given a stock.
    if (!Service::whetherAnEmptyString(fryPageStocksModel_.stockCode))
        stockField_->setText(stockText(fryPageStocksModel_.stockName, fryPageStocksModel_.stockCode));
    stockSelectBtn_ = std::make_shared<kit::Button>(kit::Rect(0, 0, W, rowHeight()));
    stockSelectBtn_->setAccessibilityIdentifier("stockSelect");
    // The screen's own button.
    stockSelectBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { gotoStockSelect(); });
    stockCell_->contentView()->addSubview(stockSelectBtn_);

    givenStockCell_ = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "buyAndSell");
    givenStockCell_->setCellType(1);
    givenStockCell_->setBackgroundColor(Palette::tradeBlack());
    givenStockCell_->setDeviderLineColor(Palette::darkRowDivider());
    givenStockCell_->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    givenStockCell_->imageView()->setImage(kit::Image::named("buy_stock"));
    givenStockCell_->textLabel()->setTextColor(Palette::lightText());
    givenStockCell_->textLabel()->setFont(fieldFont());
    // The fixed row for a given stock, shown instead of stockCell_ while choosesStock is false.
    givenStockCell_->textLabel()->setText(stockText(fryPageStocksModel_.stockName, fryPageStocksModel_.stockCode));

    priceCell_ = inputRow("stock_rmb");
    priceField_ = priceCell_->textField();
    styleField(*priceField_, isBuyType_ ? "请输入买入价" : "请输入卖出价", kit::KeyboardType::DecimalPad);
    priceField_->setAccessibilityIdentifier("priceField");
    NumberField::holdAmounts(*priceField_, OrderForm::kPriceWholeDigits);
    priceCell_->rightLabel()->setTextColor(Palette::lightText());

    countCell_ = inputRow("buy_price");
    countField_ = countCell_->textField();
    styleField(*countField_, isBuyType_ ? "请输入买入数量" : "请输入卖出数量", kit::KeyboardType::NumberPad);
    countField_->setAccessibilityIdentifier("countField");
    NumberField::holdWholeNumbers(*countField_, OrderForm::kQuantityDigits);
    setScaleFrame6(countField_, {105, 50, 330, 40});

    // All three fields share the delegate and the change handler; the delegate refuses typing into
    // the stock field.
    for (const auto& field : {stockField_, priceField_, countField_}) {
        field->setDelegate(kit::weakOf(this));
        // The screen's own fields.
        field->addAction(kit::ControlEventEditingChanged,
                         [this](kit::Control& c) { fieldDidChange(static_cast<kit::TextField&>(c)); });
    }

    // The quick-quantity bar: a quarter, a half, all.
    auto bar = std::make_shared<kit::View>(scaleFrame({203.5, 14.9, 106.5, 26}));
    bar->setBorderWidth(0.5);
    bar->setBorderColor(Palette::quickBorder());
    // Each quick button takes a third of the bar.
    const double w = bar->frame().width() / 3;
    const double h = bar->frame().height();
    const char* titles[] = {"1/4", "1/2", "全部"};
    for (int tag = 0; tag < 3; ++tag) {
        auto b = std::make_shared<kit::Button>(kit::Rect(w * tag, 0, w, h));
        // The tag 0, 1 or 2 is what quickQuantity passes on to OrderForm::quickLots for a quarter,
        // a half or all.
        b->setTag(tag);
        b->setTitle(std::string(titles[tag]));
        b->setTitleFont(kit::Font::named("HiraKakuProN-W3", 14));
        b->setTitleColor(kit::Color::white());
        // The accent colour marks the chosen fraction only while its button is selected.
        b->setBackgroundImage(imageViewColor(Palette::accent(), {w, h}), kit::ControlStateSelected);
        b->setAccessibilityIdentifier("quick" + std::to_string(tag));
        // The screen's own buttons.
        b->addAction(kit::ControlEventTouchUpInside, [this, tag](kit::Control&) { quickQuantity(tag); });
        quickButtons_.push_back(b);
        bar->addSubview(b);
        // Separators go between buttons only, none before the first.
        if (tag > 0) {
            auto sep = std::make_shared<kit::View>(kit::Rect(w * tag, 0, 0.5, h));
            sep->setBackgroundColor(Palette::quickBorder());
            bar->addSubview(sep);
        }
    }
    countCell_->setRightView(bar);
}

void MVBuyAndSellController::setupFooters() {
    const double W = scaleScreenWidth();
    stockFooter_ = std::make_shared<kit::View>(kit::Rect(0, 0, W, 10));
    auto line = std::make_shared<kit::View>(kit::Rect(0, 9.5, W, 0.5));
    line->setBackgroundColor(Palette::darkRowDivider());
    stockFooter_->addSubview(line);

    formFooter_ = std::make_shared<kit::View>(kit::Rect(0, 0, W, scaleHeight(110)));
    countLabel_ = std::make_shared<kit::Label>(kit::Rect(0, 0, W, scaleHeight(30)));
    countLabel_->setBackgroundColor(Palette::tradeBlack());
    countLabel_->setTextColor(Palette::hint());
    countLabel_->setFont(Fonts::grid(26));
    formFooter_->addSubview(countLabel_);
    auto divider = std::make_shared<kit::View>(kit::Rect(W * 0.04, scaleHeight(30), W * 0.96, 0.5));
    divider->setBackgroundColor(Palette::darkRowDivider());
    formFooter_->addSubview(divider);
    auto arrow = std::make_shared<kit::ImageView>(scaleFrame({288, 10, 12, 8}));
    arrow->setImage(kit::Image::named("arrow_top"));
    formFooter_->addSubview(arrow);

    nextBtn_ = std::make_shared<kit::Button>(scaleFrame({15, 50, 290, 44}));
    nextBtn_->setBackgroundColor(Palette::accent());
    nextBtn_->setCornerRadius(scaleWidth6(10));
    nextBtn_->setTitle(std::string(isBuyType_ ? "买入" : "卖出"));
    nextBtn_->setTitleColor(kit::Color::white());
    nextBtn_->setTitleFont(Fonts::grid(32));
    nextBtn_->setAccessibilityIdentifier("nextBtn");
    // The screen's own button.
    nextBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { nextBtnClick(); });
    // The order goes with no confirmation after the press (the session's
    // password once given): Enter leaves the figures for a look, never sends them.
    kit::returnkey::setEndsEditing(view(), true);
    formFooter_->addSubview(nextBtn_);

    // Selling shows the given stock's sellable shares at once; buying waits for a price and the
    // usable amount.
    if (!isBuyType_) showSellableShares();
}

void MVBuyAndSellController::setupBook() {
    // Hidden until bookLoaded finds both sides as arrays.
    nextView_ = std::make_shared<kit::View>(scaleFrame({0, 0, 320, 284}));
    nextView_->setBackgroundColor(Palette::tradeGround());
    nextView_->setHidden(true);
    auto top = std::make_shared<kit::View>(kit::Rect(0, 0, nextView_->frame().width(), 0.5));
    top->setBackgroundColor(Palette::headerLine());
    nextView_->addSubview(top);
    auto caption = std::make_shared<kit::Label>(scaleFrame({10, 2, 150, 15}));
    caption->setText("level2 盘口");
    caption->setTextColor(kit::Color::white());
    caption->setFont(Fonts::grid(24));
    nextView_->addSubview(caption);
    // The sell half sits above the buy half.
    sellView_ = std::make_shared<MVHandicapView>(scaleFrame({0, 15, 320, 134.5}));
    buyView_ = std::make_shared<MVHandicapView>(scaleFrame({0, 149.5, 320, 134.5}));
    for (const auto& half : {sellView_, buyView_}) {
        half->setTextColor(Palette::hint());
        nextView_->addSubview(half);
    }
    sellView_->setAccessibilityIdentifier("sellBook");
    buyView_->setAccessibilityIdentifier("buyBook");
    // One identifier per level, index 0 being each half's first cell.
    for (int i = 0; i < MVHandicapView::kLevels; ++i) {
        sellView_->cell(i)->priceBtn()->setAccessibilityIdentifier("sellPrice" + std::to_string(i));
        buyView_->cell(i)->priceBtn()->setAccessibilityIdentifier("buyPrice" + std::to_string(i));
    }
}

// --- appearing ------------------------------------------------------------------------

void MVBuyAndSellController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeBlueBgColor();
    // Asked for again on every appearance, e.g. when coming back from the stock choice, so the
    // limit uses the latest usable amount.
    getBuyPage();
}

void MVBuyAndSellController::viewDidAppear(bool animated) {
    ZTBaseController::viewDidAppear(animated);
    setTitle(isBuyType_ ? "买入" : "卖出");
    // The book is polled only with a stock; after chooseStock, this is where its poll begins once
    // the choice screen closes.
    if (!Service::whetherAnEmptyString(fryPageStocksModel_.stockCode)) startBookPoll();
}

void MVBuyAndSellController::viewDidDisappear(bool animated) {
    ZTBaseController::viewDidDisappear(animated);
    // Polling stops whenever the form is hidden, including under a pushed stock choice.
    stopBookPoll();
}

// --- table ----------------------------------------------------------------------------

int MVBuyAndSellController::numberOfRowsInSection(kit::TableView&, int section) { return section == 0 ? 1 : 2; }

std::shared_ptr<kit::TableViewCell> MVBuyAndSellController::cellForRowAtIndexPath(kit::TableView&,
                                                                                  kit::IndexPath indexPath) {
    if (indexPath.section == 0) {
        // The same cells are handed back every time; none is dequeued or rebuilt.
        if (choosesStock()) return stockCell_;
        return givenStockCell_;
    }
    // Section 1 holds the price in row 0 and the quantity in row 1.
    return indexPath.row == 0 ? priceCell_ : countCell_;
}

double MVBuyAndSellController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return rowHeight(); }

double MVBuyAndSellController::heightForFooterInSection(kit::TableView&, int section) {
    return section == 0 ? stockFooter_->frame().height() : formFooter_->frame().height();
}

std::shared_ptr<kit::View> MVBuyAndSellController::viewForFooterInSection(kit::TableView&, int section) {
    return section == 0 ? stockFooter_ : formFooter_;
}

// --- editing --------------------------------------------------------------------------

bool MVBuyAndSellController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange,
                                                           const std::string&) {
    // The price and the quantity are judged by their rules.
    return &field != stockField_.get();
}

// Every edit restarts the delay, so a run of keystrokes leads to one recount.
void MVBuyAndSellController::fieldDidChange(kit::TextField&) {
    countUpdate_.start(kCountDelay, [this] { updateBuyableCount(); });
}

void MVBuyAndSellController::updateBuyableCount() {
    // Only buying has a worked-out limit; selling's comes from the holdings.
    if (!isBuyType_) return;
    // The limit comes from the usable amount and the committed price; nothing comes back when the
    // price is missing or not valid.
    if (const auto shares = OrderForm::buyableShares(useableAmount_, priceField_->committedText())) {
        totalCount_ = *shares;
        countLabel_->setText(kCountIndent + std::string("当前可买入") + std::to_string(*shares) + "股");
    } else {
        // Without a price nothing can be bought: the last limit must not linger.
        totalCount_ = 0;
        countLabel_->setText("");
    }
}

void MVBuyAndSellController::quickQuantity(int tag) {
    // Buying with no price sets the quantity to 0 and leaves the quick buttons' selection as it
    // was.
    if (isBuyType_ && Service::whetherAnEmptyString(priceField_->text())) {
        countField_->setText("0");
        return;
    }
    // Only the pressed button stays selected.
    for (const auto& b : quickButtons_) b->setSelected(b->tag() == tag);
    // Recounted first, so the fraction is taken of the current limit.
    updateBuyableCount();
    // quickLots gives whole lots out of totalCount_, turned back into shares by multiplying by
    // kLot.
    countField_->setText(std::to_string(OrderForm::quickLots(totalCount_, tag) * OrderForm::kLot));
}

void MVBuyAndSellController::priceHandicapSelect(const kit::Notification& note) {
    const std::string price = kit::textOfValue(kit::valueForKey(note.userInfo, "price"));
    // A missing or invalid price from the book is ignored and the field keeps its text.
    if (!OrderForm::validPrice(price)) return;
    priceField_->setText(price);
    updateBuyableCount();
}

// --- stock ------------------------------------------------------------------------------

void MVBuyAndSellController::gotoStockSelect() {
    // The form is the choice screen's delegate, which is how the chosen stock comes back.
    auto select = std::make_shared<MVSelectStockController>();
    select->setDelegate(kit::weakOf(this));
    // Outside a navigation stack nothing opens.
    if (auto nav = navigationController()) nav->pushViewController(select, true);
}

void MVBuyAndSellController::chooseStock(const MVStockInfoModel& stock) {
    // From now on the editable stock row is shown, also when selling.
    canGotoStockSelect_ = true;
    stockField_->setText(stockText(stock.n, stock.c));
    MVFryPageStocksModel chosen;
    chosen.stockCode = stock.c;
    chosen.stockName = stock.n;
    fryPageStocksModel_ = chosen;
    // Price and quantity were typed for the previous stock.
    countField_->setText("");
    priceField_->setText("");
    // The last stock's price and book are not this one's.
    currentPrice_.clear();
    priceCell_->rightLabel()->setText("");
    if (isBuyType_) updateBuyableCount();
    if (tableView_) tableView_->reloadData();
    // The choice still covers the form: the book is polled once the form is back on screen.
}

// --- usable amount and order book -------------------------------------------------------

void MVBuyAndSellController::getBuyPage() {
    // Only buyPageLoaded handles the reply; with no failure handler the last usable amount stays.
    MVTradeTool::getBuyPageWithParam(
        nullptr,
        kit::weakBind(this, [](MVBuyAndSellController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.buyPageLoaded(reply); }),
        nullptr);
}

void MVBuyAndSellController::showSellableShares() {
    // availableShares is shown as text and also parsed into totalCount_, the limit that
    // quickQuantity and checkOrder use.
    countLabel_->setText(kCountIndent + std::string("当前可卖出") + fryPageStocksModel_.availableShares + "股");
    totalCount_ = kit::integerValue(fryPageStocksModel_.availableShares);
}

void MVBuyAndSellController::reloadHoldings() {
    // The endpoint's one parameter has an empty name and an empty value.
    MVTradeTool::getHoldingWithParam(
        {{"", ""}},
        kit::weakBind(this, [](MVBuyAndSellController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.holdingLoaded(reply); }),
        nullptr);
    // The delegate is told too, so its own holdings reload as well.
    if (auto d = delegate()) d->reloadHoldingData();
}

void MVBuyAndSellController::holdingLoaded(const kit::Json& reply) {
    const kit::Json held = kit::valueForKey(reply, "data");
    // Only selling reads holdings; a reply without an array leaves the shown count as it was.
    if (isBuyType_ || !held.is_array()) return;
    // A stock no longer among the holdings has nothing left to sell.
    std::string available = "0";
    for (const auto& position : MVFryPageStocksModel::arrayFromDicts(held))
        if (position.stockCode == fryPageStocksModel_.stockCode) available = position.availableShares;
    fryPageStocksModel_.availableShares = available;
    showSellableShares();
}

void MVBuyAndSellController::buyPageLoaded(const kit::Json& reply) {
    // The reply's data is the usable amount itself.
    useableAmount_ = kit::Decimal::fromJson(kit::valueForKey(reply, "data"));
    // A limit computed before the amount came would be wrong.
    if (isBuyType_ && !priceField_->text().empty()) updateBuyableCount();
}

void MVBuyAndSellController::startBookPoll() {
    // No poll runs for an empty code.
    if (Service::whetherAnEmptyString(fryPageStocksModel_.stockCode)) return;
    // A first request goes out at once, then one every kBookInterval.
    bookPoll_.startRepeating(kBookInterval, [this] { requestBook(); });
    requestBook();
}

void MVBuyAndSellController::stopBookPoll() { bookPoll_.cancel(); }

void MVBuyAndSellController::requestBook() {
    MVTradeTool::getTimelyInfoWithStockCode(
        fryPageStocksModel_.stockCode,
        kit::weakBind(this, [](MVBuyAndSellController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.bookLoaded(reply); }),
        nullptr);
}

void MVBuyAndSellController::bookLoaded(const kit::Json& reply) {
    // A failed reply leaves the book and the current price as last shown.
    if (!MVToolSupport::isSuccess(reply)) return;
    const kit::Json data = kit::valueForKey(reply, "data");
    const kit::Json buy = kit::valueForKey(data, "buyPankou");
    const kit::Json sell = kit::valueForKey(data, "sellPankou");
    // Either side missing hides the whole book.
    nextView_->setHidden(!(buy.is_array() && sell.is_array()));

    const kit::Json match = kit::valueForKey(data, "match");
    // A reply without a match keeps the last current price.
    if (!Service::whetherAnEmptyString(match)) {
        currentPrice_ = kit::textOfValue(match);
        priceCell_->rightLabel()->setText("现价" + labelAmountText(match));
    }
    // A side with fewer than ten levels leaves the rest blank.
    auto level = [](const kit::Json& side, std::size_t index, const char* name) {
        // Past the end of a side gives an empty level.
        if (index >= side.size()) return MVHandicapModel{};
        MVHandicapModel m = MVHandicapModel::fromDict(side[index]);
        // Titles count from 1: index 0 becomes 买1.
        m.title = name + std::to_string(index + 1);
        return m;
    };
    // Each side is rebuilt only when its reply is an array, so the other keeps its last levels.
    if (buy.is_array()) {
        buyArr_.clear();
        for (std::size_t i = 0; i < static_cast<std::size_t>(MVHandicapView::kLevels); ++i) buyArr_.push_back(level(buy, i, "买"));
        buyView_->setHandicapArray(buyArr_);
    }
    if (sell.is_array()) {
        // Filled in the index order 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, so the array reads 卖5 down to 卖1
        // and then 卖10 down to 卖6.
        sellArr_.clear();
        // 卖1 sits directly above 买1.
        for (std::size_t i : {4u, 3u, 2u, 1u, 0u, 9u, 8u, 7u, 6u, 5u}) sellArr_.push_back(level(sell, i, "卖"));
        sellView_->setHandicapArray(sellArr_);
    }
}

// --- placing the order ------------------------------------------------------------------

void MVBuyAndSellController::nextBtnClick() {
    // A press while the password prompt is up is ignored.
    if (auto shown = tradePwdAlertView(); shown && shown->inUse()) return;
    // Recounted so the check uses the current price and amount.
    updateBuyableCount();
    // checkOrder gives a message for what is wrong, or nothing when the order may go.
    if (const auto message = OrderForm::checkOrder(isBuyType_, fryPageStocksModel_.stockCode, priceField_->text(),
                                                   countField_->text(), totalCount_)) {
        Service::showErrorWithMsg(*message);
        return;
    }
    // What became of earlier orders comes first: one of this stock and side
    // still out waits, and the same order again as one whose outcome the
    // person was not shown goes only on their word.
    if (!ordering_.mayStart(kit::weakBind(&MVBuyAndSellController::nextBtnClick, this),
                            OrderTruth::placing(typedOrder(), nullptr).terms))
        return;
    // When the stored flag asks for the password, checkTradePwd places the order once it is given.
    if (kit::boolValue(kit::UserDefaults::standard().get(kNeedTradePwdKey))) {
        // Keyboards are put away before the prompt comes up.
        if (priceField_->isEditing()) priceField_->resignFirstResponder();
        if (countField_->isEditing()) countField_->resignFirstResponder();
        showTradePwdAlert();
        return;
    }
    // Presses within the delay send one order.
    placing_.start(kPlaceDelay, [this] { placeOrder(); });
}

void MVBuyAndSellController::showTradePwdAlert() {
    // Only one prompt is shown at a time.
    if (auto shown = tradePwdAlertView(); shown && shown->inUse()) return;
    auto prompt = MVTradePwdAlertView::create();
    prompt->setDelegate(kit::weakOf(this));
    tradePwdAlertView_ = prompt;
    prompt->showAlertView(true);
}

void MVBuyAndSellController::checkTradePwd(const std::string& pwd) {
    tradePassword_ = pwd;
    // An empty password keeps the prompt open and places nothing.
    if (Service::whetherAnEmptyString(pwd)) {
        Service::showErrorWithMsg("请输入交易密码");
        return;
    }
    if (auto prompt = tradePwdAlertView()) prompt->hideAlertView(true);
    // A delayed send still pending is cancelled, so only the order with the password goes.
    placing_.cancel();
    placeOrder();
}

void MVBuyAndSellController::placeOrder() {
    view()->endEditing(true);
    // While an order is out no other is sent, and the password given for this one is dropped.
    if (ordering_.busy()) {
        tradePassword_.clear();
        return;
    }
    // The password goes with this one request and is not kept, whatever comes back.
    const std::string password = std::move(tradePassword_);
    // A moved-from string's value is unspecified, so it is emptied outright.
    tradePassword_.clear();
    // The fields may have changed since the button was pressed.
    if (isBuyType_) updateBuyableCount();
    if (const auto message = OrderForm::checkOrder(isBuyType_, fryPageStocksModel_.stockCode, priceField_->text(),
                                                   countField_->text(), totalCount_)) {
        Service::showErrorWithMsg(*message);
        return;
    }
    const OrderTruth::Order order = typedOrder();
    // The price goes with two decimals: 10.5 is sent as 10.50.
    kit::Json params = {{"stockCode", order.stockCode},
                        {"entrustShares", std::to_string(order.shares)},
                        {"entrustPrice", order.price.toString(2)}};
    // Without a password the key is left out.
    if (!password.empty()) params["tradePassword"] = password;
    // Today's orders just before this one leaves: should its reply be lost, an
    // order of the same terms among them is never taken for it.
    ordering_.readFirst(
        [&] {
            // The reply callback copies params and order, since it runs after this method has
            // returned.
            MVTradeTool::readEntrustsToday(
                kit::weakBind(this, [params, order](MVBuyAndSellController& s, const ZTHTTPClient::OperationPtr&,
                                                    const kit::Json& reply) {
                    const kit::Json todays = kit::valueForKey(reply, "data");
                    // A reply without a list of today's orders sends nothing.
                    if (!todays.is_array()) return;
                    s.sendOrder(params, order, todays);
                }),
                nullptr);
        },
        kNotSentNotice);
}

OrderTruth::Order MVBuyAndSellController::typedOrder() const {
    OrderTruth::Order order;
    order.stockCode = fryPageStocksModel_.stockCode;
    order.stockName = fryPageStocksModel_.stockName;
    order.buying = isBuyType_;
    order.price = OrderForm::validPrice(priceField_->text()).value_or(kit::Decimal());
    order.shares = kit::integerValue(countField_->text());
    return order;
}

void MVBuyAndSellController::sendOrder(const kit::Json& params, const OrderTruth::Order& order,
                                       const kit::Json& todaysBefore) {
    // Checked again: another order may have gone out while today's orders were being read.
    if (ordering_.busy()) return;
    auto answered = kit::weakBind(this, [](MVBuyAndSellController& s, const ZTHTTPClient::OperationPtr&,
                                           const kit::Json& reply) { s.orderAnswered(reply); });
    const bool buying = order.buying;
    ordering_.send(
        [&] {
            // Buying and selling post the same parameters to different endpoints.
            if (buying) MVTradeTool::postCreatBuyWithParam(params, answered, nullptr);
            else MVTradeTool::postCreatSellWithParam(params, answered, nullptr);
        },
        OrderTruth::placing(order, todaysBefore));
}

void MVBuyAndSellController::reloadAccount() {
    getBuyPage();
    // Selling also reloads holdings and so the sellable count.
    if (!isBuyType_) reloadHoldings();
}

void MVBuyAndSellController::orderAnswered(const kit::Json& reply) {
    if (!MVToolSupport::isSuccess(reply)) {
        // Only the two password codes reopen the prompt; other failures end here.
        const long long code = kit::integerValue(kit::valueForKey(reply, "code"));
        if (code == kCodeNeedsPassword || code == kCodeWrongPassword) {
            view()->endEditing(true);
            showTradePwdAlert();
        }
        return;
    }
    // A success without an order id clears the password flag but shows nothing placed.
    if (Service::whetherAnEmptyString(kit::valueForKey(kit::valueForKey(reply, "data"), "id"))) {
        passwordTaken();
        return;
    }
    orderPlaced();
}

void MVBuyAndSellController::passwordTaken() {
    auto& defaults = kit::UserDefaults::standard();
    // Later orders go without the prompt while the flag stays false.
    defaults.set(kNeedTradePwdKey, false);
    defaults.synchronize();
}

void MVBuyAndSellController::orderPlaced() {
    passwordTaken();
    // Buying clears the form, and the recount with no price shows no limit until getBuyPage
    // answers.
    if (isBuyType_) {
        countField_->setText("");
        priceField_->setText("");
        updateBuyableCount();
        // The order spent or holds money: what may be bought next is the service's to say.
        getBuyPage();
    } else {
        // The sell holds or sold shares: what may be sold next is the service's to say,
        // however the alert is closed.
        reloadHoldings();
    }
    showPlacedAlert();
}

void MVBuyAndSellController::showPlacedAlert() {
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({.titleText = "委托挂单成功",
                         .ensureText = "",
                         .leftTitle = "实盘炒股",
                         .rightTitle = isBuyType_ ? "继续买入" : "继续卖出"});
    // Left button: selling goes back to the screen just above the root, buying goes back one
    // screen.
    alert->setLeftHandler(std::function<void()>(kit::weakBind(this, [](MVBuyAndSellController& s) {
        auto nav = s.navigationController();
        if (!nav) return;
        const auto stack = nav->viewControllers();
        if (!s.isBuyType_ && stack.size() > 1) nav->popToViewController(stack[1], true);
        else nav->popViewControllerAnimated(true);
    })));
    alert->setRightHandler(std::function<void()>(kit::weakBind(this, [](MVBuyAndSellController& s) {
        // Right button: buying opens another stock choice, selling goes back one screen.
        if (s.isBuyType_) s.gotoStockSelect();
        else if (auto nav = s.navigationController()) nav->popViewControllerAnimated(true);
    })));
    alert->show();
}
