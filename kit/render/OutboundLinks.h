#pragma once
#include <string>

namespace kit {

// What the desktop does with a link the application opens. It cannot dial,
// so a "tel:" link shows the number to call on the key window; every other
// link (web pages, store pages) is refused: nothing is handed to the system
// unasked. Returns whether the link was taken.
bool openOnDesktop(const std::string& url);

}  // namespace kit
