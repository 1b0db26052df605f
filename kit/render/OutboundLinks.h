#pragma once
#include <functional>
#include <string>

namespace kit {

// Hands a web link to the desktop; true when it was handed over.
using LinkLauncher = std::function<bool(const std::string& url)>;

// What the desktop does with a link the application opens (always on a
// user's tap). It cannot dial, so a "tel:" link shows the number to call on
// the key window; an http(s) page goes to the desktop's opener, and when no
// opener starts the page is shown in an alert whose "复制链接" copies it;
// anything else (store schemes, custom schemes) is refused. Returns whether
// the link was taken.
bool openOnDesktop(const std::string& url, const LinkLauncher& launch);
inline constexpr const char* kLinkNotOpened = "请在浏览器中打开";
inline constexpr const char* kCopyLink = "复制链接";
// The same with xdg-open as the opener.
bool openOnDesktop(const std::string& url);

// Starts xdg-open with the link as its one argument (no shell). With a main
// run loop its end is watched there, and an opener that fails (no browser)
// shows the link as a failed start does; without one it is reaped in the background.
bool launchWithXdgOpen(const std::string& url);

}  // namespace kit
