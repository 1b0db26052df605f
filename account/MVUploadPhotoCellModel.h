#pragma once
#include <string>

// What a photo row shows: its icon, its index text and the photo's image name.
class MVUploadPhotoCellModel {
public:
    std::string iconImageNameString;
    std::string indexString;
    std::string photoImageNameString;
};
