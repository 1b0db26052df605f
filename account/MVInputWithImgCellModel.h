#pragma once
#include <string>

// What an icon-and-field row shows: the icon's image name and the placeholder.
class MVInputWithImgCellModel {
public:
    std::string imgName;
    std::string placeHolder;
};
