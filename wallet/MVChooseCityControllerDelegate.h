#pragma once
#include <optional>

#include "kit/ui/IndexPath.h"

class MVCityInfoModel;

// Receives the city picked from the city list, with where it stood there;
// no index path when it came from the hot-city grid.
class MVChooseCityControllerDelegate {
public:
    virtual ~MVChooseCityControllerDelegate() = default;
    virtual void chooseCityInfo(const MVCityInfoModel& cityInfo, std::optional<kit::IndexPath> andIndex) = 0;
};
