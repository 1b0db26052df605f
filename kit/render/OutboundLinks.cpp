#include "kit/render/OutboundLinks.h"

#include "kit/ui/AlertView.h"

namespace kit {

bool openOnDesktop(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 4)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower != "tel:") return false;
    std::string number = url.substr(4);
    while (!number.empty() && number.front() == '/') number.erase(number.begin());
    if (number.empty()) return false;
    AlertView::make("请用电话拨打", number, {}, "好")->show();
    return true;
}

}  // namespace kit
