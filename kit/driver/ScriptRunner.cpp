/*
 * Reads a driver script, parses it whole and, only if parsing succeeds, feeds each command to the
 * Driver in turn while counting failures. run owns the failure policy and the exit code. execute
 * maps each operation one-to-one onto a Driver call and writes any text those calls return to the
 * output stream.
 */
#include "kit/driver/ScriptRunner.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "kit/driver/Driver.h"

namespace kit {

ScriptRunner::ScriptRunner(Driver& driver, std::ostream& out, std::ostream& err)
    : driver_(driver), out_(out), err_(err) {}

// The whole file is read before parsing, so a read error is reported before any command runs; "-"
// takes standard input instead and labels errors with "standard input".
int ScriptRunner::runFile(const std::string& path) {
    std::ostringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
        return run(text.str(), "standard input");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err_ << path << ": cannot read the script\n";
        return kScriptError;
    }
    text << in.rdbuf();
    // Checked after reading because opening can succeed while the read itself fails.
    if (in.bad()) {
        err_ << path << ": cannot read the script\n";
        return kScriptError;
    }
    return run(text.str(), path);
}

int ScriptRunner::run(std::string_view source, const std::string& name) {
    // Reset on each run, so failures() reflects only the latest script.
    failures_ = 0;
    ParsedScript parsed = parseScript(source);
    if (parsed.error) {
        err_ << name << ": line " << parsed.error->line << ": " << parsed.error->message << "\n";
        return kScriptError;
    }
    // Settled once before the first command, so the script starts on a steady screen.
    driver_.settle();
    for (const auto& cmd : parsed.commands) {
        try {
            execute(cmd);
        } catch (const DriverError& e) {
            ++failures_;
            // DriverError is caught before the general handler, so it gets the policy below rather
            // than the unconditional stop.
            out_ << "FAIL line " << cmd.line << ": " << cmd.name << ": " << e.what() << std::endl;
            // A failed check is counted and the loop goes on; any other failed operation ends the
            // run.
            if (!isScriptCheck(cmd.op)) break;
        } catch (const std::exception& e) {
            // A fault inside the application: report where and stop.
            ++failures_;
            out_ << "FAIL line " << cmd.line << ": " << cmd.name << ": unexpected error: " << e.what() << std::endl;
            break;
        }
    }
    out_.flush();
    // Example: two failed expect lines and no failed action leave failures_ at 2 and return
    // kFailed.
    return failures_ == 0 ? kPassed : kFailed;
}

void ScriptRunner::execute(const ScriptCommand& cmd) {
    switch (cmd.op) {
    case ScriptOp::Tap:
        if (cmd.target == TapTarget::Identifier) driver_.tapId(cmd.text);
        else if (cmd.target == TapTarget::Point) driver_.tapAt(cmd.point);
        else driver_.tapText(cmd.text);
        break;
    case ScriptOp::Type: driver_.type(cmd.text); break;
    case ScriptOp::Key: driver_.key(cmd.text); break;
    case ScriptOp::Compose: driver_.compose(cmd.text); break;
    case ScriptOp::Commit: driver_.commit(); break;
    case ScriptOp::Scroll: driver_.scroll(cmd.text, cmd.number); break;
    case ScriptOp::PullDown: driver_.pullDown(); break;
    case ScriptOp::PullUp: driver_.pullUp(); break;
    case ScriptOp::Back: driver_.back(); break;
    case ScriptOp::Advance: driver_.advance(cmd.number); break;
    case ScriptOp::Idle: driver_.idle(); break;
    case ScriptOp::Net: driver_.setNetwork(cmd.on); break;
    case ScriptOp::Push: driver_.push(cmd.json); break;
    case ScriptOp::OpenUrl: driver_.openUrl(cmd.text); break;
    case ScriptOp::Expect: driver_.expect(cmd.text); break;
    case ScriptOp::ExpectNot: driver_.expectNot(cmd.text); break;
    case ScriptOp::ExpectScreen: driver_.expectScreen(cmd.text); break;
    case ScriptOp::Dump: out_ << driver_.dump(); break;
    case ScriptOp::Snapshot: {
        std::string path = cmd.text;
        // Only relative paths are joined to baseDir_: with baseDir_ "out", shot.png becomes
        // out/shot.png, while /tmp/shot.png is used as written. An empty baseDir_ leaves the path
        // relative to the working folder.
        if (!baseDir_.empty() && !path.empty() && path[0] != '/') path = baseDir_ + "/" + path;
        driver_.snapshot(path);
        break;
    }
    case ScriptOp::Defaults: out_ << driver_.defaults(cmd.text) << "\n"; break;
    case ScriptOp::Requests: out_ << driver_.requests(); break;
    }
}

}  // namespace kit
