// marvolt: the window on the demo service, or headless under a driver script
// or a tour of the screens.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ZTHTTPClient.h"
#include "kit/driver/CommandLine.h"
#include "kit/driver/Driver.h"
#include "kit/driver/ScriptRunner.h"
#include "kit/driver/Tour.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/render/DesktopHost.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"

namespace {

// --- the request log `requests` prints -------------------------------------------

std::string maskedPairs(const standin::Pairs& pairs) {
    std::string out;
    for (const auto& [k, v] : pairs) {
        if (!out.empty()) out += "&";
        out += k + "=" + (kit::isSecretKey(k) && !v.empty() ? std::string("***") : v);
    }
    return out;
}

// One request a block: method and URL, then its headers and body indented.
// Tokens, passwords, codes and card numbers never leave the process in clear.
std::string formatRequests(const standin::StubServer& server) {
    std::ostringstream os;
    for (const auto& r : server.requests()) {
        std::string target = r.path;
        if (!r.query.empty()) {
            target += '?';
            target += maskedPairs(r.query);
        }
        os << r.method << " " << server.url(target) << "\n";
        for (const auto& [name, value] : r.headers) {
            std::string lower;
            for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower == "host" || lower == "content-length" || lower == "accept-encoding") continue;
            os << "  " << name << ": " << (kit::isSecretKey(name) && !value.empty() ? "***" : value) << "\n";
        }
        if (!r.form.empty()) {
            os << "  body: " << maskedPairs(r.form) << "\n";
        } else if (!r.parts.empty()) {
            for (const auto& p : r.parts) {
                os << "  part: " << p.name;
                if (!p.filename.empty()) os << " (" << p.filename << ", " << p.content.size() << " bytes)";
                else os << "=" << (kit::isSecretKey(p.name) ? std::string("***") : p.content);
                os << "\n";
            }
        } else if (!r.body.empty()) {
            auto json = kit::Json::parse(r.body, nullptr, false);
            os << "  body: " << (json.is_discarded() ? r.body.substr(0, 2000) : kit::maskSecrets(json).dump()) << "\n";
        }
    }
    return os.str();
}

// --- the placeholder screen (until the application's start-up takes over) --------

class PlaceholderController : public kit::ViewController {
public:
    explicit PlaceholderController(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

    void viewDidLoad() override {
        auto& v = *view();
        const double w = v.bounds().width();
        v.setBackgroundColor(kit::Color::hex(0x313030));
        auto title = std::make_shared<kit::Label>(kit::Rect{0, 160, w, 50});
        title->setText("Marvolt");
        title->setFont(kit::Font::boldSystem(36));
        title->setTextColor(kit::Color::white());
        title->setTextAlignment(kit::TextAlignment::Center);
        v.addSubview(title);

        auto service = std::make_shared<kit::Label>(kit::Rect{20, 215, w - 40, 20});
        service->setText(baseUrl_);
        service->setFont(kit::Font::system(12));
        service->setTextColor(kit::Color::gray(0.7));
        service->setTextAlignment(kit::TextAlignment::Center);
        v.addSubview(service);

        status_ = std::make_shared<kit::Label>(kit::Rect{20, 330, w - 40, 24});
        status_->setText("轻触下面的按钮");
        status_->setTextColor(kit::Color::white());
        status_->setTextAlignment(kit::TextAlignment::Center);
        v.addSubview(status_);

        auto button = std::make_shared<kit::Button>(kit::Rect{(w - 200) / 2, 380, 200, 45});
        button->setTitle("开始");
        button->setTitleColor(kit::Color::hex(0x313030));
        button->setBackgroundColor(kit::Color::hex(0xFFC62F));
        button->setCornerRadius(3);
        button->setAccessibilityIdentifier("start");
        button->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) {
            status_->setText("已轻触 " + std::to_string(++taps_) + " 次");
        });
        v.addSubview(button);
    }

    std::string className() const override { return "PlaceholderController"; }

private:
    std::string baseUrl_;
    std::shared_ptr<kit::Label> status_;
    int taps_ = 0;
};

void addPlaceholderTour() {
    auto& steps = kit::tourSteps();
    steps.push_back({"launch", nullptr});
    steps.push_back(kit::TourStep::script("tapped", "tap 开始\nexpect 已轻触 1 次\n"));
}

// --- the process ------------------------------------------------------------------

int runApplication(const kit::CommandLine& cl) {
    if (!cl.home.empty()) kit::Paths::setHome(cl.home);
    kit::Screen::setSize(cl.device);

    // Headless runs on a manual clock: scripts move time with `advance`.
    std::shared_ptr<kit::Clock> clock;
    if (cl.headless) clock = std::make_shared<kit::ManualClock>();
    else clock = std::make_shared<kit::SystemClock>();
    kit::RunLoop loop(clock);

    if (!kit::ensureDirectory(kit::Paths::dataDir())) {
        std::cerr << "marvolt: cannot use the data folder " << kit::Paths::dataDir() << "\n";
        return 1;
    }
    kit::UserDefaults::setStandard(std::make_shared<kit::UserDefaults>(kit::Paths::dataDir()));

    // With no service named, the demo service runs here on loopback.
    std::unique_ptr<standin::StubServer> server;
    std::unique_ptr<standin::DemoService> demo;
    std::string baseUrl = cl.baseUrl;
    if (baseUrl.empty()) {
        server = std::make_unique<standin::StubServer>();
        demo = std::make_unique<standin::DemoService>(*server);
        baseUrl = server->baseUrl();
    }
    ZTHTTPClient::setBaseURL(baseUrl);

    int rc = 0;
    {
        kit::HttpClient http(loop);
        auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, cl.device.width, cl.device.height});
        window->setRootViewController(std::make_shared<PlaceholderController>(baseUrl));
        window->makeKeyAndVisible();
        addPlaceholderTour();

        if (cl.headless) {
            kit::Driver driver(window, loop);
            driver.setScale(cl.scale);
            if (server) driver.setRequestLog([&] { return formatRequests(*server); });
            driver.settle();
            if (!cl.script.empty()) {
                kit::ScriptRunner runner(driver, std::cout, std::cerr);
                rc = runner.runFile(cl.script);
            } else {
                auto result = kit::runTour(driver, kit::tourSteps(), cl.tour, std::cout);
                for (const auto& f : result.failures) std::cerr << "tour: " << f << "\n";
                rc = result.ok() ? 0 : 1;
            }
        } else {
            kit::DesktopHost::Options options;
            options.scale = cl.scale;
            kit::DesktopHost host(window, loop, options);
            // Outbound links stay recorded; nothing is handed to the system unasked.
            if (!host.open()) {
                std::cerr << "marvolt: " << host.error() << "\n"
                          << "  (without a display: marvolt --headless --tour DIR)\n";
                rc = 1;
            } else {
                rc = host.run();
            }
        }
        window->setRootViewController(nullptr);
        kit::Application::shared().reset();
        kit::tourSteps().clear();
        // Transfers still running finish (or fail) before the loop goes away.
        loop.runUntilIdle(2.0);
    }
    kit::UserDefaults::standard().synchronize();
    kit::UserDefaults::setStandard(nullptr);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const char* env = std::getenv("MARVOLT_BASE_URL");
    auto parsed = kit::parseCommandLine(args, env ? env : "");
    if (!parsed.options) {
        std::cerr << "marvolt: " << parsed.error << "\n";
        return 2;
    }
    const kit::CommandLine& cl = *parsed.options;
    if (cl.help) {
        std::cout << kit::CommandLine::usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "marvolt " << MARVOLT_BUNDLE_VERSION << "\n";
        return 0;
    }
    try {
        return runApplication(cl);
    } catch (const std::exception& e) {
        std::cerr << "marvolt: " << e.what() << "\n";
        return 1;
    }
}
