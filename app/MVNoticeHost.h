#pragma once
#include <functional>
#include <memory>

namespace kit {
class View;
}

// Where notices go: the application's last window. The shell (or a test)
// says which view that is.
class MVNoticeHost {
public:
    using Provider = std::function<std::shared_ptr<kit::View>()>;
    static std::shared_ptr<kit::View> lastWindow();
    static void setLastWindowProvider(Provider provider);
};
