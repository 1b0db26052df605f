/*
 * Makes the wallet's labels. The three-argument form sets the text, colour and alignment, and the
 * four-argument form builds on it and adds the named font at a size scaled by scaleWidth.
 */
#include "wallet/WalletCells.h"

#include "app/UIViewExtension.h"

namespace WalletCells {

std::shared_ptr<kit::Label> label(const std::string& text, kit::Color color, kit::TextAlignment alignment) {
    auto made = std::make_shared<kit::Label>();
    made->setText(text);
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    return made;
}

std::shared_ptr<kit::Label> label(const std::string& text, kit::Color color, kit::TextAlignment alignment,
                                  double points) {
    auto made = label(text, color, alignment);
    made->setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth(points)));
    return made;
}

}  // namespace WalletCells
