#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/Json.h"
#include "kit/ui/Geometry.h"

namespace kit {

// One command a line; a line whose first non-blank character is '#' is a
// comment (so `tap #ID` still names an identifier). TEXT is the rest of the
// line; surrounding double quotes are dropped, and a quoted TEXT is always
// literal text (`tap "#1"` taps the text "#1").
enum class ScriptOp {
    Tap,          // tap TEXT | tap #ID | tap @X,Y
    Type,         // type TEXT
    Key,          // key NAME (isKeyName)
    Compose,      // compose TEXT
    Commit,       // commit
    Scroll,       // scroll TEXT DY
    PullDown,     // pull-down
    PullUp,       // pull-up
    Back,         // back
    Advance,      // advance SECONDS
    Idle,         // idle
    Net,          // net on | net off
    Push,         // push JSON
    OpenUrl,      // open-url URL
    Expect,       // expect TEXT
    ExpectNot,    // expect-not TEXT
    ExpectScreen, // expect-screen CLASS
    Dump,         // dump
    Snapshot,     // snapshot FILE
    Defaults,     // defaults KEY
    Requests,     // requests
};

enum class TapTarget { Text, Identifier, Point };

struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::Dump;
    std::string name;      // the command word as written
    std::string text;      // TEXT, ID, FILE, KEY, URL, CLASS, key name
    TapTarget target = TapTarget::Text;
    Point point;           // tap @X,Y
    double number = 0;     // advance SECONDS, scroll DY
    bool on = false;       // net on
    Json json;             // push JSON
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;  // the first bad line; nothing runs then
};

ParsedScript parseScript(std::string_view source);

// The command words, in the order of the table.
const std::vector<std::string>& scriptCommandNames();

// Checks: visible-text checks may fail and the run goes on; actions stop it.
bool isScriptCheck(ScriptOp op);
// A name `key` takes: backspace, return, escape, delete (forward), left,
// right, home, end, shift+left, shift+right, shift+home, shift+end (they
// select), select-all, copy, cut, paste.
bool isKeyName(std::string_view name);

}  // namespace kit
