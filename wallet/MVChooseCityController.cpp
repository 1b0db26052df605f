/*
 * Lets the user pick the city where the card's account was opened. viewDidLoad builds the table
 * below a search bar, loads the shipped city sections and the popular cities, then builds the
 * popular-city grid as the table's header. shown_ and titles_ are what the table reads. They start
 * as every section and are recomputed from the search text on each change. A city picked from a
 * row or from the grid goes through choose, which tells the delegate and pops. Starting a search
 * scrolls the grid out of view, and ending it scrolls back.
 */
#include "wallet/MVChooseCityController.h"

#include <algorithm>

#include "app/MVIconCell.h"
#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "wallet/MVCityInfoModel.h"

namespace {

// Given in the same units that scaleHeight6 scales; kGridHeight6 is used both for the grid's
// height and for the scroll that hides it.
constexpr double kGridHeight6 = 362;
constexpr double kSearchHeight6 = 131;
constexpr double kNavigationBarHeight = 64;

}  // namespace

MVChooseCityController::MVChooseCityController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVChooseCityController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    setTitle("选择开户城市");

    const kit::Size screen = kit::Screen::size();
    // The search bar's height, scaled by the screen width: on a 375-point-wide screen, 131 * 375 /
    // 750 = 65.5, so the table starts 65.5 points down.
    const double top = kSearchHeight6 * screen.width / 750;
    tableView_ = std::make_shared<kit::TableView>(kit::Rect(0, top, screen.width, screen.height),
                                                  kit::TableViewStyle::Plain);
    // The table is a full screen tall but starts top points down. Its bottom inset of top plus
    // kNavigationBarHeight makes room to scroll the last rows into view.
    tableView_->setContentInset({0, 0, top + kNavigationBarHeight, 0});
    tableView_->setBackgroundColor(Palette::tableGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setAccessibilityIdentifier("cityList");
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);

    searchBar_ = MVSearchBar::searchBar();
    searchBar_->setFrame({0, 0, screen.width, scaleHeight6(kSearchHeight6)});
    searchBar_->setPlaceholder("请输入城市名称或拼音进行查找");
    searchBar_->setPlaceholderColor(Palette::hint());
    searchBar_->setAccessibilityIdentifier("citySearch");
    searchBar_->setDelegate(kit::weakOf(this));
    view()->addSubview(searchBar_);
    // Kept in textChange_, this observation reruns the search each time the search bar's text
    // changes.
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification, searchBar_.get(),
                                   [this](const kit::Notification&) { searchTextDidChange(); });

    // The order matters: setMaxLength reads the loaded search data, and buildHotCityGrid reads
    // hotCities_ and needs tableView_ to hang the grid on.
    loadData();
    searchBar_->setMaxLength(search_.longestText());
    buildHotCityGrid();
}

void MVChooseCityController::back() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// --- data -----------------------------------------------------------------------------

void MVChooseCityController::loadData() {
    // shown_ starts as every section, so an empty search shows the full list.
    search_ = CitySearch::shipped();
    shown_ = search_.allSections();
    titles_ = CitySearch::indexTitles(shown_);
    const kit::Json hot = kit::Bundle::loadJson("HotCities");
    // A missing or non-array "HotCities" resource gives an empty array, and the grid then has only
    // its title.
    hotCities_ = hot.is_array() ? hot : kit::Json::array();
}

void MVChooseCityController::buildHotCityGrid() {
    const double W = scaleScreenWidth();
    hotCityGrid_ = std::make_shared<kit::View>(kit::Rect(0, 0, W, scaleHeight6(kGridHeight6)));
    auto title = std::make_shared<kit::Label>(scaleFrame6({30, 30, 690, 36}));
    title->setText("热门城市");
    title->setTextColor(Palette::accent());
    title->setFont(Fonts::grid(32));
    hotCityGrid_->addSubview(title);

    // A shorter list gets as many buttons as it has cities.
    const int count = std::min(kHotCityCount, static_cast<int>(hotCities_.size()));
    // Four buttons a row: city 5 lands in column 1, row 1, at x 30 + 187 = 217 and y 100 + 92 =
    // 192 before scaling.
    for (int i = 0; i < count; ++i) {
        const int column = i % 4;
        const int row = i / 4;
        auto button = std::make_shared<kit::Button>(
            scaleFrame6({30.0 + 187 * column, 100.0 + 92 * row, 127, 48}));
        button->setBorderWidth(0.5);
        button->setBorderColor(Palette::text());
        button->setCornerRadius(3);
        const kit::Json& city = hotCities_[static_cast<std::size_t>(i)];
        // An entry that is not an object, or that has no name, gives a button with an empty title
        // that can still be tapped.
        button->setTitle(city.is_object() ? city.value("name", std::string()) : std::string(),
                         kit::ControlStateNormal);
        button->setTitleColor(Palette::text(), kit::ControlStateNormal);
        button->setTitleFont(Fonts::grid(32));
        // The tag is the city's place in hotCities_, which hotCityClick uses to look the city up
        // again.
        button->setTag(i);
        button->setAccessibilityIdentifier("hotCity" + std::to_string(i));
        // The grid's buttons belong to this screen.
        button->addAction(kit::ControlEventTouchUpInside, [this](kit::Control& c) { hotCityClick(c.tag()); });
        hotCityGrid_->addSubview(button);
        hotButtons_.push_back(button);
    }
    tableView_->setTableHeaderView(hotCityGrid_);
}

void MVChooseCityController::searchTextDidChange() {
    // Both the sections and their index titles follow the current text, so the side index matches
    // what is shown.
    shown_ = search_.sectionsMatching(searchBar_->text());
    titles_ = CitySearch::indexTitles(shown_);
    tableView_->reloadData();
}

const kit::Json& MVChooseCityController::citiesOf(int section) const {
    // Each section is a JSON object, and the value of its first entry is that section's array of
    // cities. at() throws for a section index past shown_.
    return shown_.at(static_cast<std::size_t>(section)).begin().value();
}

// --- choosing -------------------------------------------------------------------------

void MVChooseCityController::choose(const kit::Json& city, std::optional<kit::IndexPath> indexPath) {
    // A grid pick passes no index path. With no delegate set, the screen still goes back.
    if (delegate_) delegate_->chooseCityInfo(MVCityInfoModel::fromDict(city), indexPath);
    back();
}

void MVChooseCityController::hotCityClick(int tag) {
    // Guards against a tag that no longer matches a city.
    if (tag < 0 || tag >= static_cast<int>(hotCities_.size())) return;
    choose(hotCities_[static_cast<std::size_t>(tag)], std::nullopt);
}

void MVChooseCityController::didSelectRowAtIndexPath(kit::TableView& table, kit::IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // Both the section and then the row are checked before citiesOf and the array index are used.
    if (indexPath.section < 0 || indexPath.section >= numberOfSections(table)) return;
    const kit::Json& cities = citiesOf(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(cities.size())) return;
    choose(cities[static_cast<std::size_t>(indexPath.row)], indexPath);
}

// --- the table ------------------------------------------------------------------------

int MVChooseCityController::numberOfSections(kit::TableView&) { return static_cast<int>(shown_.size()); }

int MVChooseCityController::numberOfRowsInSection(kit::TableView&, int section) {
    return static_cast<int>(citiesOf(section).size());
}

std::shared_ptr<kit::TableViewCell> MVChooseCityController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                 kit::IndexPath indexPath) {
    auto cell = table.dequeueReusableCell<MVIconCell>("cell");
    if (!cell) {
        // Font, color, divider and cell type are set only when a cell is first made; reused cells
        // keep them, and only the text changes per row.
        cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Default, "cell");
        cell->textLabel()->setFont(Fonts::grid(32));
        cell->textLabel()->setTextColor(Palette::text());
        cell->setDeviderLineColor(Palette::rowLine());
        cell->setCellType(1);
    }
    const kit::Json& city = citiesOf(indexPath.section)[static_cast<std::size_t>(indexPath.row)];
    // A city entry that is not an object shows an empty row.
    cell->textLabel()->setText(city.is_object() ? city.value("name", std::string()) : std::string());
    return cell;
}

std::string MVChooseCityController::titleForHeaderInSection(kit::TableView&, int section) {
    // A section without a title gets an empty header text.
    return section >= 0 && section < static_cast<int>(titles_.size()) ? titles_[static_cast<std::size_t>(section)]
                                                                       : std::string();
}

double MVChooseCityController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(99); }

double MVChooseCityController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight6(75); }

// --- the search field -----------------------------------------------------------------

void MVChooseCityController::textFieldDidBeginEditing(kit::TextField&) {
    // The grid leaves the view while a city is being searched.
    tableView_->setContentOffset({0, scaleHeight6(kGridHeight6)}, true);
}

// Ending the search scrolls back to the top, bringing the grid into view again.
void MVChooseCityController::textFieldDidEndEditing(kit::TextField&) { tableView_->setContentOffset({0, 0}, true); }
