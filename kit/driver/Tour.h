#pragma once
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Driver;

// One stop of a tour: what to do to reach a screen, then a picture of it.
struct TourStep {
    std::string name;                      // file-name friendly: "home", "login-filled"
    std::function<void(Driver&)> actions;  // may be empty: picture what is there

    // A step written as a driver script ("tap 登录\nadvance 1").
    static TourStep script(std::string name, std::string source);
    // The same, its source given in pieces (a script with a value typed in it).
    static TourStep script(std::string name, std::initializer_list<std::string_view> pieces);
};

struct TourResult {
    std::vector<std::string> files;     // written, in order
    std::vector<std::string> failures;  // "NN-name: what went wrong"
    bool ok() const { return failures.empty(); }
};

// Runs the steps in order; after each, settles the clock (advance 1 s on a
// manual clock, then idle, then on by quarters of a second, 5 s at most, until
// every list in the picture rests: Driver::restlessList) and writes
// DIR/NN-name.png (NN from 01). A step that fails, a list still moving
// included, is reported and its picture still taken, so the tour shows where
// it went wrong; the tour goes on. Writes a line per picture to `log`.
TourResult runTour(Driver& driver, const std::vector<TourStep>& steps, const std::string& dir, std::ostream& log);

// The process's tour, extended by whoever owns screens.
std::vector<TourStep>& tourSteps();

}  // namespace kit
