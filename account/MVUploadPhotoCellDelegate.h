#pragma once

class MVUploadPhotoCell;

// Asked to change the photo of a row when its photo is tapped.
class MVUploadPhotoCellDelegate {
public:
    virtual ~MVUploadPhotoCellDelegate() = default;
    virtual void toChangePhoto(MVUploadPhotoCell& cell) = 0;
};
