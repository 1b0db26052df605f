#include "kit/driver/Tour.h"

#include <filesystem>
#include <ostream>
#include <sstream>

#include "kit/driver/Driver.h"
#include "kit/driver/ScriptRunner.h"
#include "kit/ui/Image.h"

namespace kit {

namespace {
// How long a picture waits for its lists to rest, and in what steps of the clock.
constexpr double kRestSeconds = 5;
constexpr double kRestStep = 0.25;
}  // namespace

TourStep TourStep::script(std::string name, std::initializer_list<std::string_view> pieces) {
    std::string source;
    for (const auto piece : pieces) source.append(piece);
    return script(std::move(name), std::move(source));
}

TourStep TourStep::script(std::string name, std::string source) {
    return TourStep{std::move(name), [source = std::move(source)](Driver& d) {
                        std::ostringstream out, err;
                        ScriptRunner runner(d, out, err);
                        int rc = runner.run(source, "tour step");
                        if (rc != ScriptRunner::kPassed) {
                            std::string why = err.str().empty() ? out.str() : err.str();
                            while (!why.empty() && why.back() == '\n') why.pop_back();
                            throw DriverError(why);
                        }
                    }};
}

std::vector<TourStep>& tourSteps() {
    static std::vector<TourStep> steps;
    return steps;
}

TourResult runTour(Driver& driver, const std::vector<TourStep>& steps, const std::string& dir, std::ostream& log) {
    TourResult result;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        result.failures.push_back(dir + ": " + ec.message());
        return result;
    }
    int n = 0;
    for (const auto& step : steps) {
        ++n;
        std::string label = n < 10 ? "0" : "";
        label += std::to_string(n);
        label += '-';
        label += step.name;
        try {
            if (step.actions) step.actions(driver);
            if (driver.loop().isManual()) {
                driver.advance(1.0);
                driver.idle();
                // A reply taken in while idling may set a list moving as time goes on (a refresh
                // header closing once its refresh ended): the picture waits until it rests.
                for (double waited = 0; waited < kRestSeconds && !driver.restlessList().empty(); waited += kRestStep) {
                    driver.advance(kRestStep);
                    driver.idle();
                }
                if (const std::string list = driver.restlessList(); !list.empty())
                    throw DriverError("a list is not at rest: " + list);
            } else {
                driver.idle();
            }
        } catch (const std::exception& e) {
            result.failures.push_back(label + ": " + e.what());
            log << label << ": " << e.what() << "\n";
        }
        const std::string file = (std::filesystem::path(dir) / (label + ".png")).string();
        try {
            driver.snapshot(file);
            result.files.push_back(file);
            log << file << "\n";
        } catch (const std::exception& e) {
            result.failures.push_back(label + ": " + e.what());
            log << label << ": " << e.what() << "\n";
        }
    }
    // A picture with a grey box where an image belongs is not a picture of the screen.
    for (const auto& name : Image::missingNames()) {
        result.failures.push_back("missing image: " + name);
        log << "missing image: " << name << "\n";
    }
    return result;
}

}  // namespace kit
