#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "kit/driver/Script.h"

namespace kit {

class Driver;

// Runs a driver script. What `dump`, `defaults` and `requests` produce goes to
// `out`, and so does `FAIL line N: ...` for a failure. A failed check
// (expect, expect-not, expect-screen) is reported and the script goes on; a
// failed action (its target missing, idle timing out) is reported and ends
// the run, since what follows would act on the wrong screen. A script error
// (unknown command, bad argument, unreadable file) runs nothing and goes to
// `err` naming the line.
class ScriptRunner {
public:
    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;
    static constexpr int kScriptError = 2;

    ScriptRunner(Driver& driver, std::ostream& out, std::ostream& err);

    // `name` labels errors ("script.txt", "-" for standard input).
    int run(std::string_view source, const std::string& name = "script");
    // "-" reads standard input.
    int runFile(const std::string& path);

    int failures() const { return failures_; }
    // Relative snapshot paths are taken from here (default: the working folder).
    void setBaseDir(std::string dir) { baseDir_ = std::move(dir); }

private:
    void execute(const ScriptCommand& cmd);

    Driver& driver_;
    std::ostream& out_;
    std::ostream& err_;
    int failures_ = 0;
    std::string baseDir_;
};

}  // namespace kit
