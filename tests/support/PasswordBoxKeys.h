#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/driver/Driver.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/ui/Button.h"
#include "kit/ui/View.h"

// What a desktop user may do on the way through six password boxes that
// would move a caret or select in a text field: each way ends with the six
// digits in the boxes in the order they were typed, since the boxes have no
// caret. Shared by the trade-password screens and the prompt at a send.
namespace apptest {

struct BoxStep {
    enum Kind { Type, Key, Paste, Click, DoubleClick, Drag };
    Kind kind;
    // Type and Paste: digits [from, to) of the password; Key: its name.
    std::size_t from = 0, to = 0;
    const char* key = "";
};

struct BoxCase {
    const char* name;
    std::vector<BoxStep> steps;
};

inline BoxStep typed(std::size_t from, std::size_t to) { return {BoxStep::Type, from, to}; }
inline BoxStep pressed(const char* key) { return {BoxStep::Key, 0, 0, key}; }

inline std::vector<BoxCase> passwordBoxCases() {
    return {
        {"left, then the last digit", {typed(0, 5), pressed("left"), typed(5, 6)}},
        {"home, then the last digit", {typed(0, 5), pressed("home"), typed(5, 6)}},
        {"left twice, Backspace takes the last", {typed(0, 5), pressed("left"), pressed("left"),
                                                   pressed("backspace"), typed(4, 6)}},
        {"home, Delete deletes nothing", {typed(0, 5), pressed("home"), pressed("delete"), typed(5, 6)}},
        {"shift+left selects nothing", {typed(0, 5), pressed("shift+left"), typed(5, 6)}},
        {"select-all, then a digit", {typed(0, 5), pressed("select-all"), typed(5, 6)}},
        {"select-all, Backspace takes the last", {typed(0, 5), pressed("select-all"), pressed("backspace"),
                                                   typed(4, 6)}},
        {"a click on the boxes", {typed(0, 3), {BoxStep::Click}, typed(3, 6)}},
        {"a double click on the boxes", {typed(0, 5), {BoxStep::DoubleClick}, typed(5, 6)}},
        {"a drag over the boxes", {typed(0, 5), {BoxStep::Drag}, typed(5, 6)}},
        {"home, then a paste", {typed(0, 2), pressed("home"), {BoxStep::Paste, 2, 6}}},
    };
}

// Where the six boxes lie, window coordinates.
inline kit::Rect boxesIn(const std::vector<std::shared_ptr<kit::Button>>& boxes) {
    const kit::Rect first = boxes.front()->convertRectTo(boxes.front()->bounds(), nullptr);
    const kit::Rect last = boxes.back()->convertRectTo(boxes.back()->bounds(), nullptr);
    return {first.x(), first.y(), last.maxX() - first.x(), first.height()};
}

// Runs `c` for `password` on the boxes at `boxes` (window coordinates).
inline void enterInBoxes(kit::Driver& driver, const BoxCase& c, const std::string& password, kit::Rect boxes) {
    const kit::Point middle{boxes.midX(), boxes.midY()};
    for (const BoxStep& step : c.steps) {
        switch (step.kind) {
            case BoxStep::Type: driver.type(password.substr(step.from, step.to - step.from)); break;
            case BoxStep::Key: driver.key(step.key); break;
            case BoxStep::Paste:
                kit::Pasteboard::general().setString(password.substr(step.from, step.to - step.from));
                driver.key("paste");
                kit::Pasteboard::general().clear();
                break;
            case BoxStep::Click: driver.tapAt(middle); break;
            case BoxStep::DoubleClick: driver.doubleTapAt(middle); break;
            case BoxStep::Drag:
                driver.drag({boxes.maxX() - 4, middle.y}, {boxes.minX() + 4, middle.y});
                break;
        }
    }
}

}  // namespace apptest
