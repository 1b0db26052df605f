/*
 * Runs the base layout first, so these y values replace the base's, and it moves only the image
 * and labels that exist.
 */
#include "app/MVLeverCell.h"

#include "app/UIViewExtension.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

void MVLeverCell::layoutSubviews() {
    MVIconCell::layoutSubviews();
    if (hasImageView()) setY(*imageView(), scaleHeight6(40));
    if (hasTextLabel()) setY(*textLabel(), scaleHeight6(50));
    if (auto detail = detailTextLabel()) setY(*detail, scaleHeight6(50));
}
