#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

// Six digit boxes fed by a hidden number-pad field: what the password prompts
// and the trade-password screens show. The field is secure, so that no dump
// or picture of the view carries the digits, and has no caret
// (PasswordBoxField): digits go in and out at the end, as the boxes show them.
class PasswordBoxes {
public:
    static constexpr std::size_t kLength = 6;

    PasswordBoxes();

    // Hidden; its owner puts it in a view.
    const std::shared_ptr<kit::TextField>& field() const { return field_; }
    const std::vector<std::shared_ptr<kit::Button>>& boxes() const { return boxes_; }
    // Committed characters in the field after the last fill, at most six.
    long selectedCount() const { return selectedCount_; }

    // A box showing a dot when selected, added to `parent` at `frame6`.
    const std::shared_ptr<kit::Button>& addBox(kit::View& parent, kit::Rect frame6);
    // Cleans the field (no blanks or line breaks, at most six characters),
    // marks as many boxes and returns the cleaned text; what is still being
    // composed counts for nothing.
    std::string fill();
    // Empty boxes over an empty field: the next digit starts a new entry.
    void clear();
    // The entry is taken: what is typed from now on changes nothing, and is not told.
    void seal();

private:
    std::shared_ptr<kit::TextField> field_;
    std::vector<std::shared_ptr<kit::Button>> boxes_;
    long selectedCount_ = 0;
};
