#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MVSearchBar.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "wallet/CitySearch.h"
#include "wallet/MVChooseCityControllerDelegate.h"

// The city in which the card's account was opened: a grid of popular cities
// over the shipped list by index letter, searched by name, province or pinyin
// as it is typed. A choice goes to the delegate and the screen goes back.
class MVChooseCityController : public ZTBaseController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public kit::TextFieldDelegate {
public:
    // The grid shows at most this many popular cities.
    static constexpr int kHotCityCount = 12;

    MVChooseCityController();

    // Held for as long as the list is open.
    const std::shared_ptr<MVChooseCityControllerDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<MVChooseCityControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // Where the last chosen city stood; the list marks nothing with it.
    const std::optional<kit::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    void setSelectedIndexPath(std::optional<kit::IndexPath> indexPath) { selectedIndexPath_ = indexPath; }

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVSearchBar>& searchBar() const { return searchBar_; }
    // The sections shown now (all of them, or what the search found) and their titles.
    const kit::Json& shownSections() const { return shown_; }
    const std::vector<std::string>& indexTitles() const { return titles_; }
    const kit::Json& hotCities() const { return hotCities_; }
    const std::vector<std::shared_ptr<kit::Button>>& hotCityButtons() const { return hotButtons_; }

    void viewDidLoad() override;
    // Pops, animated.
    void back();

    int numberOfSections(kit::TableView&) override;
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    std::string titleForHeaderInSection(kit::TableView&, int section) override;
    std::vector<std::string> sectionIndexTitles(kit::TableView&) override { return titles_; }
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    void didSelectRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;

    void textFieldDidBeginEditing(kit::TextField&) override;
    void textFieldDidEndEditing(kit::TextField&) override;

    KIT_CLASS_NAME(MVChooseCityController)

private:
    void loadData();
    void buildHotCityGrid();
    void searchTextDidChange();
    void hotCityClick(int tag);
    const kit::Json& citiesOf(int section) const;
    void choose(const kit::Json& city, std::optional<kit::IndexPath> indexPath);

    std::shared_ptr<MVChooseCityControllerDelegate> delegate_;
    std::optional<kit::IndexPath> selectedIndexPath_;
    CitySearch search_{kit::Json::array()};
    kit::Json shown_ = kit::Json::array();
    std::vector<std::string> titles_;
    kit::Json hotCities_ = kit::Json::array();
    std::shared_ptr<MVSearchBar> searchBar_;
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::View> hotCityGrid_;
    std::vector<std::shared_ptr<kit::Button>> hotButtons_;
    kit::Observation textChange_;
};
