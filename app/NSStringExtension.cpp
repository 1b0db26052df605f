/*
 * Forwards the string helpers to kit: measuring goes to kit::TextLayout::measure, blank clearing
 * to kit::clearSpaceAndWrap.
 */
#include "app/NSStringExtension.h"

#include "kit/foundation/Text.h"
#include "kit/ui/TextLayout.h"

kit::Size sizeWithFont(const std::string& text, const kit::Font& font, kit::Size constrainedToSize) {
    return kit::TextLayout::measure(text, font, constrainedToSize);
}

std::string clearSpaceAndWrap(const std::string& text) { return kit::clearSpaceAndWrap(text); }
