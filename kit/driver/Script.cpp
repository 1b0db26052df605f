/*
 * Turns driver-script text into a list of commands, one per line, or into a single error naming
 * the first bad line. A fixed table ties each command word to its operation and to the kind of
 * argument it takes. parseScript looks up the first word of a line in that table, checks the rest
 * of the line against the argument kind and fills the matching fields of the command. The same
 * table gives scriptCommandNames its order, and isKeyName holds the names the key command accepts.
 */
#include "kit/driver/Script.h"

#include <cstdlib>
#include <map>

namespace kit {

namespace {

// The shape of what may follow a command word; parseScript's switch holds one check for each
// value.
enum class Arg { None, Text, Tap, Key, Scroll, Seconds, OnOff, JsonValue };

struct Spec {
    ScriptOp op;
    Arg arg;
};

// Each command word paired with its operation and argument kind. It is kept as an ordered list so
// scriptCommandNames can return the words in this order. Lookup walks it linearly, and since the
// words are distinct, at most one entry matches.
const std::vector<std::pair<std::string, Spec>>& table() {
    static const std::vector<std::pair<std::string, Spec>> t{
        {"tap", {ScriptOp::Tap, Arg::Tap}},
        {"type", {ScriptOp::Type, Arg::Text}},
        {"key", {ScriptOp::Key, Arg::Key}},
        {"compose", {ScriptOp::Compose, Arg::Text}},
        {"commit", {ScriptOp::Commit, Arg::None}},
        {"scroll", {ScriptOp::Scroll, Arg::Scroll}},
        {"pull-down", {ScriptOp::PullDown, Arg::None}},
        {"pull-up", {ScriptOp::PullUp, Arg::None}},
        {"back", {ScriptOp::Back, Arg::None}},
        {"advance", {ScriptOp::Advance, Arg::Seconds}},
        {"idle", {ScriptOp::Idle, Arg::None}},
        {"net", {ScriptOp::Net, Arg::OnOff}},
        {"push", {ScriptOp::Push, Arg::JsonValue}},
        {"open-url", {ScriptOp::OpenUrl, Arg::Text}},
        {"expect", {ScriptOp::Expect, Arg::Text}},
        {"expect-not", {ScriptOp::ExpectNot, Arg::Text}},
        {"expect-screen", {ScriptOp::ExpectScreen, Arg::Text}},
        {"dump", {ScriptOp::Dump, Arg::None}},
        {"snapshot", {ScriptOp::Snapshot, Arg::Text}},
        {"defaults", {ScriptOp::Defaults, Arg::Text}},
        {"requests", {ScriptOp::Requests, Arg::None}},
    };
    return t;
}

}  // namespace

// An exact, case-sensitive match against the fixed list, so "Return" is refused; parseScript has
// already trimmed the argument, so surrounding blanks never reach here.
bool isKeyName(std::string_view name) {
    static const char* const kNames[] = {"backspace",  "return",      "escape",     "delete",    "left",
                                         "right",      "home",        "end",        "shift+left", "shift+right",
                                         "shift+home", "shift+end",   "select-all", "copy",      "cut",
                                         "paste"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

namespace {

// Newline is left out because the source is already split into lines on it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Drops one pair of surrounding double quotes; tells whether it did.
std::string unquote(std::string_view s, bool& quoted) {
    quoted = s.size() >= 2 && s.front() == '"' && s.back() == '"';
    if (quoted) s = s.substr(1, s.size() - 2);
    return std::string(s);
}

// Accepts text only if strtod consumes all of it: "12" and "-3.5" pass, while "12px" and "" fail.
// out == out rejects NaN, and out - out == 0 rejects infinity, since infinity minus itself is NaN.
// The copy into a std::string gives strtod the terminating zero that a string_view lacks.
bool parseNumber(std::string_view s, double& out) {
    std::string str(s);
    if (str.empty()) return false;
    char* end = nullptr;
    out = std::strtod(str.c_str(), &end);
    return end && *end == '\0' && out == out && out - out == 0;
}

}  // namespace

// Built once from the table on the first call, so it lists every command word in table order.
const std::vector<std::string>& scriptCommandNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, spec] : table()) n.push_back(name);
        return n;
    }();
    return names;
}

bool isScriptCheck(ScriptOp op) {
    return op == ScriptOp::Expect || op == ScriptOp::ExpectNot || op == ScriptOp::ExpectScreen;
}

// Walks the source one line at a time, counting lines from 1 so that errors and commands carry the
// line number a user sees. The first failure returns at once through fail, which drops every
// command parsed so far. A caller therefore gets either the full list or an error, never part of a
// script.
ParsedScript parseScript(std::string_view source) {
    ParsedScript out;
    int lineNo = 0;
    // Returns a copy of out with the error set; each caller returns that copy straight away.
    auto fail = [&](std::string message) {
        out.error = ScriptError{lineNo, std::move(message)};
        out.commands.clear();
        return out;
    };
    std::size_t pos = 0;
    // Skip a UTF-8 byte-order mark an editor may have left.
    if (source.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    // Using <= lets a last line with no trailing newline be read. The break on nl == source.size()
    // ends the loop after that line, including when the source ends in a newline and the final
    // piece is empty.
    while (pos <= source.size()) {
        std::size_t nl = source.find('\n', pos);
        if (nl == std::string_view::npos) nl = source.size();
        std::string_view line = trim(source.substr(pos, nl - pos));
        ++lineNo;
        pos = nl + 1;
        // Blank and comment lines produce no command but still advance lineNo.
        if (line.empty() || line.front() == '#') {
            if (nl == source.size()) break;
            continue;
        }
        // The command word runs up to the first blank; everything after it, trimmed, is the
        // argument.
        std::size_t sp = 0;
        while (sp < line.size() && !isBlank(line[sp])) ++sp;
        std::string word(line.substr(0, sp));
        std::string_view rest = trim(line.substr(sp));

        const Spec* spec = nullptr;
        for (const auto& [name, s] : table())
            if (name == word) spec = &s;
        if (!spec) return fail("unknown command \"" + word + "\"");

        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.op = spec->op;
        cmd.name = word;
        bool quoted = false;
        switch (spec->arg) {
        case Arg::None:
            if (!rest.empty()) return fail(word + " takes nothing after it");
            break;
        case Arg::Text:
            cmd.text = unquote(rest, quoted);
            if (cmd.text.empty()) return fail(word + " needs a text");
            break;
        case Arg::Tap:
            cmd.text = unquote(rest, quoted);
            if (cmd.text.empty()) return fail("tap needs a text, #ID or @X,Y");
            // Only an unquoted leading # or @ changes the target, so tap "#1" keeps the quotes'
            // content as plain text.
            if (!quoted && cmd.text.front() == '#') {
                cmd.target = TapTarget::Identifier;
                cmd.text = cmd.text.substr(1);
                if (cmd.text.empty()) return fail("tap # needs an identifier");
            } else if (!quoted && cmd.text.front() == '@') {
                // Example: for tap @100, 200, p is "100, 200" with the comma at 3, and the trimmed
                // halves parse to x 100 and y 200; tap @100 has no comma and fails.
                std::string_view p = std::string_view(cmd.text).substr(1);
                auto comma = p.find(',');
                double x = 0, y = 0;
                if (comma == std::string_view::npos || !parseNumber(trim(p.substr(0, comma)), x) ||
                    !parseNumber(trim(p.substr(comma + 1)), y))
                    return fail("tap @X,Y needs two numbers, e.g. tap @100,200");
                cmd.target = TapTarget::Point;
                cmd.point = {x, y};
            }
            break;
        case Arg::Key:
            cmd.text = std::string(rest);
            if (!isKeyName(cmd.text)) return fail("key takes a key's name (return, escape, left, paste...), not \"" + cmd.text + "\"");
            break;
        case Arg::Scroll: {
            // The last word is DY; the text before it may hold blanks.
            std::size_t last = rest.size();
            while (last > 0 && !isBlank(rest[last - 1])) --last;
            // Example: rest "Sign in page -300" leaves last at the start of "-300", so dy is -300
            // and text is "Sign in page"; a lone "-300" leaves text empty and fails.
            std::string_view dy = rest.substr(last);
            std::string_view text = trim(rest.substr(0, last));
            if (text.empty() || !parseNumber(dy, cmd.number))
                return fail("scroll needs a text and a distance, e.g. scroll 设置 -300");
            // Quotes are stripped only after the split, so the distance must stay outside them, as
            // in scroll "a b" -20.
            cmd.text = unquote(text, quoted);
            if (cmd.text.empty()) return fail("scroll needs a text");
            break;
        }
        case Arg::Seconds:
            // Zero is allowed; negative and non-numeric values fail.
            if (!parseNumber(rest, cmd.number) || cmd.number < 0)
                return fail("advance needs a number of seconds, not \"" + std::string(rest) + "\"");
            break;
        case Arg::OnOff:
            if (rest == "on") cmd.on = true;
            else if (rest == "off") cmd.on = false;
            else return fail("net takes on or off");
            cmd.text = std::string(rest);
            break;
        case Arg::JsonValue:
            cmd.text = std::string(rest);
            // Parsed with exceptions turned off, so malformed JSON comes back as a discarded value
            // instead of throwing; arrays and scalars parse but are refused by the check below.
            cmd.json = Json::parse(cmd.text, nullptr, false);
            if (cmd.json.is_discarded() || !cmd.json.is_object())
                return fail("push needs a JSON object, e.g. push {\"pageId\": 1}");
            break;
        }
        out.commands.push_back(std::move(cmd));
        if (nl == source.size()) break;
    }
    return out;
}

}  // namespace kit
