#include "kit/render/OutboundLinks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/AlertView.h"

extern char** environ;

namespace kit {

namespace {

std::string lowerScheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return scheme;
}

// A web page with a host, and nothing a shell or an option parser could misread.
bool isWebPage(const std::string& url, const std::string& scheme) {
    if (scheme != "http" && scheme != "https") return false;
    const std::string rest = url.substr(scheme.size() + 1);
    if (rest.size() < 3 || rest.compare(0, 2, "//") != 0 || rest[2] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// Shows a link that no opener took, with a button that copies it, so the
// user can paste it into a browser. It answers itself.
class LinkAlert : public AlertView, public AlertViewDelegate {
public:
    explicit LinkAlert(const std::string& url)
        : AlertView(kLinkNotOpened, url, {}, "好", {kCopyLink}), url_(url) {}
    void clickedButtonAtIndex(AlertView&, int index) override {
        if (index == 1) Pasteboard::general().setString(url_);
    }

private:
    std::string url_;
};

void showNotOpened(const std::string& url) {
    auto alert = std::make_shared<LinkAlert>(url);
    alert->setDelegate(alert);
    alert->show();
}

// xdg-open is there but may find no browser (a bare desktop): it then ends
// with a failure a moment later. Looked for on the loop's turns, so the link
// is shown then and no thread outlives the loop.
void watchOpener(pid_t pid, std::string url, double wait) {
    RunLoop::main().postDelayed(wait, [pid, url = std::move(url), wait] {
        int status = 0;
        pid_t ended = 0;
        do {
            ended = ::waitpid(pid, &status, WNOHANG);
        } while (ended < 0 && errno == EINTR);
        if (ended == 0) {
            watchOpener(pid, url, std::min(wait * 2, 2.0));
        } else if (ended == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            showNotOpened(url);
        }
    });
}

}  // namespace

bool openOnDesktop(const std::string& url, const LinkLauncher& launch) {
    const std::string scheme = lowerScheme(url);
    if (scheme == "tel") {
        std::string number = url.substr(4);
        while (!number.empty() && number.front() == '/') number.erase(number.begin());
        if (number.empty()) return false;
        AlertView::make("请用电话拨打", number, {}, "好")->show();
        return true;
    }
    if (!isWebPage(url, scheme)) return false;
    if (launch && launch(url)) return true;
    showNotOpened(url);
    return true;
}

bool openOnDesktop(const std::string& url) { return openOnDesktop(url, &launchWithXdgOpen); }

bool launchWithXdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // The opener's chatter is not ours to show.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    if (RunLoop::hasMain()) {
        watchOpener(pid, url, 0.25);
        return true;
    }
    // xdg-open returns once the browser has the page; nothing waits for it here.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace kit
