#pragma once
#include <string>

// What an MVRigntInputCell shows: its icon, index text and placeholder.
class MVRightInputCellModel {
public:
    std::string iconImageNameString;
    std::string indexString;
    std::string inputPlaceHolderString;
};
