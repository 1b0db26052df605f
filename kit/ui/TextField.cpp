#include "kit/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"
#include "kit/ui/GraphicsContext.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextLayout.h"

namespace kit {

namespace {
constexpr double kClearButtonSize = 19;
constexpr double kClearButtonMargin = 6;
constexpr const char* kSecureDot = "\xE2\x97\x8F";  // U+25CF
constexpr double kCaretWidth = 2;

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// A paste into a line of free text: the line breaks at its ends go, and each
// one within it ("\r\n" is one) and each tab becomes a blank, so the words
// on either side stay apart ("hello\nworld" is "hello world").
std::string asOneLine(std::string_view text) {
    std::size_t from = 0, to = text.size();
    while (from < to && isLineBreak(text[from])) ++from;
    while (to > from && isLineBreak(text[to - 1])) --to;
    std::string out;
    out.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < to && text[i + 1] == '\n') continue;
        out.push_back(isLineBreak(c) || c == '\t' ? ' ' : c);
    }
    return out;
}
}  // namespace

const char* editRefusalName(EditRefusal refusal) {
    switch (refusal) {
        case EditRefusal::NotTaken: return "notTaken";
        case EditRefusal::TooLong: return "tooLong";
        case EditRefusal::NoNumber: return "noNumber";
        case EditRefusal::NumberNotHeld: return "numberNotHeld";
    }
    return "notTaken";
}

EditRefusal editRefusalNamed(std::string_view name) {
    for (const auto refusal : {EditRefusal::TooLong, EditRefusal::NoNumber, EditRefusal::NumberNotHeld})
        if (name == editRefusalName(refusal)) return refusal;
    return EditRefusal::NotTaken;
}

TextField::TextField() = default;

TextField::TextField(Rect frame) : Control(frame) {}

TextField::~TextField() = default;

// --- text ------------------------------------------------------------------------------

void TextField::setText(std::string text) {
    if (text != text_) ++textsSet_;
    text_ = std::move(text);
    length_ = textinput::length(text_);
    forgetLine();
    markedLength_ = 0;
    caret_ = anchor_ = length_;
    updateSideViews();
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string p) {
    placeholder_ = std::move(p);
    attributedPlaceholder_.reset();
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(AttributedString p) {
    placeholder_ = p.string();
    attributedPlaceholder_ = std::move(p);
    setNeedsDisplay();
}

void TextField::setFont(Font f) {
    font_ = std::move(f);
    forgetLine();
    setNeedsDisplay();
}

void TextField::setTextColor(Color c) {
    textColor_ = c;
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(Color c) {
    placeholderColor_ = c;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment a) {
    alignment_ = a;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle s) {
    borderStyle_ = s;
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool s) {
    secure_ = s;
    forgetLine();
    setNeedsDisplay();
}

void TextField::reloadInputViews() {
    if (isFirstResponder()) Keyboard::shared().reloadInputViews();
}

TextRange TextField::selectedRange() const {
    const std::size_t len = length_;
    const std::size_t a = std::min(anchor_, len), c = std::min(caret_, len);
    return {std::min(a, c), a > c ? a - c : c - a};
}

void TextField::setSelectedRange(TextRange range) {
    if (markedLength_) unmarkText();
    const std::size_t len = length_;
    anchor_ = std::min(range.location, len);
    caret_ = std::min(range.end(), len);
    setNeedsDisplay();
}

void TextField::moveCaret(std::size_t to) {
    caret_ = anchor_ = std::min(to, length_);
    setNeedsDisplay();
}

void TextField::extendSelection(std::size_t to) {
    caret_ = std::min(to, length_);
    setNeedsDisplay();
}

// --- side views --------------------------------------------------------------------------

void TextField::setClearButtonMode(TextFieldViewMode m) {
    clearButtonMode_ = m;
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> v) {
    if (leftView_ == v) return;
    if (leftView_ && leftView_->superview().get() == this) leftView_->removeFromSuperview();
    leftView_ = std::move(v);
    updateSideViews();
}

void TextField::setLeftViewMode(TextFieldViewMode m) {
    leftViewMode_ = m;
    updateSideViews();
}

void TextField::setRightView(std::shared_ptr<View> v) {
    if (rightView_ == v) return;
    if (rightView_ && rightView_->superview().get() == this) rightView_->removeFromSuperview();
    rightView_ = std::move(v);
    updateSideViews();
}

void TextField::setRightViewMode(TextFieldViewMode m) {
    rightViewMode_ = m;
    updateSideViews();
}

bool TextField::viewShown(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
        case TextFieldViewMode::Always: return true;
    }
    return false;
}

bool TextField::isClearButtonShown() const { return viewShown(clearButtonMode_) && !text_.empty(); }

void TextField::updateSideViews() {
    auto place = [this](const std::shared_ptr<View>& v, bool shown, Rect r) {
        if (!v) return;
        if (shown) {
            if (v->superview().get() != this) addSubview(v);
            if (v->frame() != r) v->setFrame(r);
        } else if (v->superview().get() == this) {
            v->removeFromSuperview();
        }
    };
    place(leftView_, viewShown(leftViewMode_), leftViewRectForBounds(bounds()));
    place(rightView_, viewShown(rightViewMode_), rightViewRectForBounds(bounds()));
    setNeedsDisplay();
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    updateSideViews();
}

// --- geometry --------------------------------------------------------------------------------

Rect TextField::leftViewRectForBounds(Rect b) const {
    if (!leftView_) return {};
    const Size s = leftView_->frame().size;
    return {b.minX(), b.minY() + (b.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(Rect b) const {
    if (!rightView_) return {};
    const Size s = rightView_->frame().size;
    return {b.maxX() - s.width, b.minY() + (b.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::clearButtonRectForBounds(Rect b) const {
    double right = b.maxX();
    if (rightView_ && viewShown(rightViewMode_)) right -= rightView_->frame().width();
    return {right - kClearButtonMargin - kClearButtonSize, b.minY() + (b.height() - kClearButtonSize) / 2,
            kClearButtonSize, kClearButtonSize};
}

Rect TextField::textRectForBounds(Rect b) const {
    double left = b.minX(), right = b.maxX();
    if (leftView_ && viewShown(leftViewMode_)) left += leftView_->frame().width();
    if (rightView_ && viewShown(rightViewMode_)) right -= rightView_->frame().width();
    if (isClearButtonShown()) right = std::min(right, clearButtonRectForBounds(b).minX() - 2);
    const double inset = borderStyle_ == TextBorderStyle::None ? 0 : 7;
    return {left + inset, b.minY(), std::max(0.0, right - left - 2 * inset), b.height()};
}

Rect TextField::editingRectForBounds(Rect b) const { return textRectForBounds(b); }

Rect TextField::placeholderRectForBounds(Rect b) const { return textRectForBounds(b); }

Size TextField::sizeThatFits(Size) const {
    double w = text_.empty() ? font_.widthOfText(placeholder_) : line().width();
    if (leftView_ && viewShown(leftViewMode_)) w += leftView_->frame().width();
    if (rightView_ && viewShown(rightViewMode_)) w += rightView_->frame().width();
    return {std::ceil(w), std::ceil(font_.lineHeight())};
}

// --- input method ------------------------------------------------------------------------------

std::optional<TextRange> TextField::markedTextRange() const {
    if (!markedLength_) return std::nullopt;
    return TextRange{markedStart_, markedLength_};
}

std::string TextField::markedText() const {
    if (!markedLength_) return {};
    return textinput::substring(text_, markedStart_, markedLength_);
}

std::string TextField::committedText() const {
    if (!markedLength_) return text_;
    return textinput::substring(text_, 0, markedStart_) + textinput::substring(text_, markedStart_ + markedLength_);
}

std::string TextField::primaryLanguage() const {
    return markedLength_ ? std::string("zh-Hans") : Keyboard::shared().inputLanguage();
}

// --- the user's edits --------------------------------------------------------------------------

void TextField::sendChange() {
    updateSideViews();
    setNeedsDisplay();
    auto keep = weak_from_this().lock();  // an action may drop the field's last owner
    sendActions(ControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(TextFieldTextDidChangeNotification, static_cast<const View*>(this));
}

std::size_t TextField::roomFor(TextRange range) const {
    if (maxLength_ == kNoMaxLength) return kNoMaxLength;
    const std::size_t len = length_;
    const std::size_t replaced = std::min(range.end(), len) - std::min(range.location, len);
    const std::size_t kept = len - replaced;
    return maxLength_ > kept ? maxLength_ - kept : 0;
}

bool TextField::userEdit(TextRange range, const std::string& replacement, EditKind kind) {
    if (editRule_ && kind != EditKind::Marking) return ruledEdit(range, replacement, kind == EditKind::Pasted, nullptr);
    auto keep = weak_from_this().lock();
    // What does not fit goes in not at all: a number cut is another. A
    // composition is bounded only when it is committed.
    if (kind != EditKind::Marking && textinput::length(replacement) > roomFor(range)) return false;
    if (auto d = delegate_.lock(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    const std::size_t len = length_;
    const std::size_t start = std::min(range.location, len);
    const std::size_t end = std::min(range.end(), len);
    text_ = textinput::substring(text_, 0, start) + replacement + textinput::substring(text_, end);
    const std::size_t added = textinput::length(replacement);
    length_ = start + added + (len - end);
    forgetLine();
    markedStart_ = start;
    markedLength_ = kind == EditKind::Marking ? added : 0;
    caret_ = anchor_ = start + added;
    sendChange();
    return true;
}

bool TextField::ruledEdit(TextRange range, std::string_view replacement, bool finished,
                          std::optional<EditRefusal>* refusal) {
    auto keep = weak_from_this().lock();
    const std::size_t start = std::min(range.location, length_);
    const std::size_t end = std::min(range.end(), length_);
    EditVerdict verdict = editRule_(TextEdit{text_, start, end - start, replacement, finished, maxLength_});
    if (!verdict.kept) {
        if (refusal) *refusal = verdict.refusal;
        return false;
    }
    std::optional<KeptText>& kept = verdict.kept;
    const std::size_t keptLength = textinput::length(kept->text);
    const std::size_t caret = std::min(kept->caret, keptLength);
    // Taken, though it changes nothing ("2" typed over a selected "2"): the
    // caret goes on after it all the same, so the next key is not typed over it.
    if (kept->text == text_) {
        moveCaret(caret);
        return true;
    }
    if (auto d = delegate_.lock(); d && !d->shouldChangeCharactersInRange(*this, {0, length_}, kept->text))
        return false;
    text_ = std::move(kept->text);
    length_ = keptLength;
    forgetLine();
    markedLength_ = 0;
    caret_ = anchor_ = caret;
    sendChange();
    return true;
}

std::string TextField::textBesides(TextRange range) const {
    return textinput::substring(text_, 0, range.location) + textinput::substring(text_, range.end());
}

std::optional<std::string> TextField::typable(std::string_view text, bool hasDecimalPoint, std::size_t limit) const {
    std::string out;
    std::size_t count = 0;
    bool pointLeftOut = false;
    for (std::size_t i = 0; i < text.size() && count < limit;) {
        const std::size_t j = textinput::nextCodePoint(text, i);
        const std::string_view ch = text.substr(i, j - i);
        i = j;
        // No on-screen pad restricts a desktop keyboard: the type decides here.
        if (ch == "\t" || !textinput::acceptsCharacter(keyboardType_, ch, hasDecimalPoint) ||
            (characterFilter_ && !characterFilter_(ch))) {
            pointLeftOut = pointLeftOut || ch == ".";
            continue;
        }
        // "5000.00" is never 500000, nor "1.2.3" 1.23.
        if (pointLeftOut) return std::nullopt;
        hasDecimalPoint = hasDecimalPoint || ch == ".";
        out.append(ch);
        ++count;
    }
    return out;
}

void TextField::insertText(const std::string& text) {
    if (hasMarkedText()) unmarkText();
    // Line breaks press return between the runs of text around them.
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t to = text.find_first_of("\r\n", from);
        if (to == std::string::npos) to = text.size();
        typeRun(std::string_view(text).substr(from, to - from), false);
        if (to == text.size()) break;
        insertReturn();
        from = to + 1;
    }
}

bool TextField::typesDigits() const { return keyboardType_ != KeyboardType::Default; }

bool TextField::isKeyNotOnThePad(std::string_view run) const {
    if (run.size() != 1 || static_cast<unsigned char>(run[0]) >= 0x80) return false;
    // Whether the pad has the key at all, whatever the text holds (a second point is a key it has).
    return !textinput::acceptsCharacter(keyboardType_, run, false) || (characterFilter_ && !characterFilter_(run));
}

bool TextField::typeRun(std::string_view typed, bool committed) {
    if (typed.empty()) return false;
    // A full-width digit is the digit of the same key in the input method's full-width mode.
    const std::string digits = typesDigits() ? asciiDigits(typed) : std::string();
    const std::string_view run = typesDigits() ? std::string_view(digits) : typed;
    const bool told = committed || !isKeyNotOnThePad(run);
    // What stays of the text besides what is typed (the selection is replaced).
    const TextRange sel = selectedRange();
    if (editRule_) {
        std::optional<EditRefusal> refusal;
        if (ruledEdit(sel, run, false, &refusal)) return true;
        if (refusal && told) tellRefused(false, *refusal);
        return false;
    }
    const bool hasPoint = textBesides(sel).find('.') != std::string::npos;
    const std::size_t room = roomFor(sel);
    // One more than the room tells a run too long without gathering all of it.
    const auto accepted = typable(run, hasPoint, room == kNoMaxLength ? room : room + 1);
    const bool fits = accepted && textinput::length(*accepted) <= room;
    if (fits && !accepted->empty()) return userEdit(sel, *accepted, EditKind::Typed);
    if (told) tellRefused(false, accepted && !fits ? EditRefusal::TooLong : EditRefusal::NotTaken);
    return false;
}

void TextField::deleteBackward() {
    if (hasMarkedText()) {
        const std::string marked = markedText();
        const std::size_t n = textinput::length(marked);
        setMarkedText(textinput::substring(marked, 0, n - 1));
        return;
    }
    const TextRange sel = selectedRange();
    if (sel.length) userEdit(sel, "", EditKind::Typed);
    else if (sel.location > 0) userEdit({sel.location - 1, 1}, "", EditKind::Typed);
}

void TextField::deleteForward() {
    if (hasMarkedText()) unmarkText();
    const TextRange sel = selectedRange();
    if (sel.length) userEdit(sel, "", EditKind::Typed);
    else if (sel.location < length_) userEdit({sel.location, 1}, "", EditKind::Typed);
}

bool TextField::paste() {
    std::optional<std::string> clip = Pasteboard::general().string();
    if (!clip || clip->empty()) return false;
    if (hasMarkedText()) unmarkText();
    // Full-width digits are digits on a pad of digits, typed or pasted alike.
    if (typesDigits()) clip = asciiDigits(*clip);
    if (pasteReader_) clip = pasteReader_(*clip);
    if (!clip || clip->empty()) {
        tellRefused(true, EditRefusal::NotTaken);
        return false;
    }
    const TextRange sel = selectedRange();
    if (editRule_) {
        std::optional<EditRefusal> refusal;
        if (ruledEdit(sel, *clip, true, &refusal)) return true;
        if (refusal) tellRefused(true, *refusal);
        return false;
    }
    // One line: a pasted line break never acts as the return key. In free
    // text it parts the words as a blank; in a field of codes and numbers
    // (any other keyboard) it goes with what the field does not take. Past
    // one more than would fit, nothing is gathered.
    if (keyboardType_ == KeyboardType::Default) clip = asOneLine(*clip);
    const bool hasPoint = textBesides(sel).find('.') != std::string::npos;
    const std::size_t room = roomFor(sel);
    const auto accepted = typable(*clip, hasPoint, room == kNoMaxLength ? room : room + 1);
    if (!accepted || accepted->empty()) {
        tellRefused(true, EditRefusal::NotTaken);
        return false;
    }
    if (textinput::length(*accepted) > room) {
        tellRefused(true, EditRefusal::TooLong);
        return false;
    }
    return userEdit(sel, *accepted, EditKind::Pasted);
}

void TextField::tellRefused(bool pasted, EditRefusal refusal) {
    auto keep = weak_from_this().lock();
    NotificationCenter::defaultCenter().post(TextFieldEditRefusedNotification, static_cast<const View*>(this),
                                             Json{{"pasted", pasted}, {"refusal", editRefusalName(refusal)}});
}

bool TextField::performEditCommand(EditCommand command) {
    if (hasMarkedText()) unmarkText();
    const TextRange sel = selectedRange();
    const std::size_t len = length_;
    switch (command) {
        case EditCommand::MoveLeft:
            moveCaret(sel.length ? sel.location : (sel.location > 0 ? sel.location - 1 : 0));
            return true;
        case EditCommand::MoveRight: moveCaret(sel.length ? sel.end() : sel.location + 1); return true;
        case EditCommand::MoveToStart: moveCaret(0); return true;
        case EditCommand::MoveToEnd: moveCaret(len); return true;
        case EditCommand::SelectLeft: extendSelection(caret_ > 0 ? std::min(caret_, len) - 1 : 0); return true;
        case EditCommand::SelectRight: extendSelection(caret_ + 1); return true;
        case EditCommand::SelectToStart: extendSelection(0); return true;
        case EditCommand::SelectToEnd: extendSelection(len); return true;
        case EditCommand::DeleteForward: deleteForward(); return true;
        case EditCommand::SelectAll:
            anchor_ = 0;
            caret_ = len;
            setNeedsDisplay();
            return true;
        case EditCommand::Copy:
        case EditCommand::Cut:
            if (secure_ || !sel.length) return false;
            Pasteboard::general().setString(textinput::substring(text_, sel.location, sel.length));
            if (command == EditCommand::Cut) userEdit(sel, "", EditKind::Typed);
            return true;
        case EditCommand::Paste: return paste();
    }
    return false;
}

void TextField::insertReturn() {
    if (hasMarkedText()) {
        unmarkText();
        return;
    }
    auto keep = weak_from_this().lock();
    bool ok = true;
    if (auto d = delegate_.lock()) ok = d->textFieldShouldReturn(*this);
    if (ok && hasActions(ControlEventEditingDidEndOnExit)) {
        sendActions(ControlEventEditingDidEndOnExit);
        resignFirstResponder();
    }
}

void TextField::setMarkedText(const std::string& text) {
    if (markedLength_) {
        if (!text.empty()) {
            userEdit({markedStart_, markedLength_}, text, EditKind::Marking);
            return;
        }
        // Taken away: nothing was committed, so the selection it stood for is back.
        auto keep = weak_from_this().lock();
        restoreUncomposed();
        sendChange();
        return;
    }
    if (text.empty()) return;
    uncomposed_ = {text_, length_, anchor_, caret_};
    userEdit(selectedRange(), text, EditKind::Marking);
}

void TextField::restoreUncomposed() {
    text_ = uncomposed_.text;
    length_ = uncomposed_.length;
    anchor_ = uncomposed_.anchor;
    caret_ = uncomposed_.caret;
    markedLength_ = 0;
    forgetLine();
    setNeedsDisplay();
}

bool TextField::unmarkText() {
    if (!markedLength_) return true;
    // However the composition ends (the input method's commit, a click, the
    // field left), what is committed goes in over the selection it was
    // begun over, as a word committed at once does: through the keyboard
    // type, the filter, the length and the delegate, or the rule; taken
    // whole, or refused whole and told, the field then as it was.
    auto keep = weak_from_this().lock();
    const std::string committed = markedText();
    restoreUncomposed();
    const std::string before = text_;
    const std::size_t textsSet = textsSet_;
    const bool taken = typeRun(committed, true);
    // Nothing went in: the composition shown is gone all the same.
    if (!taken || text_ == before) sendChange();
    // What answered the change put another text in its place (a cap): not
    // the word as composed either.
    return taken && textsSet_ == textsSet;
}

void TextField::clearByUser() {
    if (text_.empty()) return;
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock(); d && !d->textFieldShouldClear(*this)) return;
    text_.clear();
    length_ = 0;
    forgetLine();
    markedLength_ = 0;
    caret_ = anchor_ = 0;
    sendChange();
}

// --- responder ------------------------------------------------------------------------------------

bool TextField::shouldBecomeFirstResponder() {
    auto d = delegate_.lock();
    return !d || d->textFieldShouldBeginEditing(*this);
}

bool TextField::shouldResignFirstResponder() {
    auto d = delegate_.lock();
    return !d || d->textFieldShouldEndEditing(*this);
}

void TextField::didBecomeFirstResponder() {
    auto keep = weak_from_this().lock();
    editing_ = true;
    if (clearsOnBeginEditing_) {
        text_.clear();
        length_ = 0;
        forgetLine();
        markedLength_ = 0;
    }
    caret_ = anchor_ = length_;
    updateSideViews();
    if (auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
    sendActions(ControlEventEditingDidBegin);
    NotificationCenter::defaultCenter().post(TextFieldTextDidBeginEditingNotification,
                                             static_cast<const View*>(this));
}

void TextField::didResignFirstResponder() {
    auto keep = weak_from_this().lock();
    // Leaving the field commits what was being composed, and a value typed
    // ("5000.00") is left as the rule keeps a finished one ("5000").
    if (markedLength_) unmarkText();
    if (editRule_) ruledEdit({length_, 0}, "", true, nullptr);
    editing_ = false;
    updateSideViews();
    if (auto d = delegate_.lock()) d->textFieldDidEndEditing(*this);
    sendActions(ControlEventEditingDidEnd);
    NotificationCenter::defaultCenter().post(TextFieldTextDidEndEditingNotification, static_cast<const View*>(this));
}

void TextField::setEnabled(bool e) {
    Control::setEnabled(e);
    if (!e && isFirstResponder()) resignFirstResponder();
}

bool TextField::dragged(const Touch& t) const {
    constexpr double kSlop = 4;
    const Point p = convertPointFrom(t.windowLocation, nullptr);
    return std::hypot(p.x - pressPoint_.x, p.y - pressPoint_.y) >= kSlop;
}

bool TextField::beginTracking(const Touch& t) {
    pressPoint_ = convertPointFrom(t.windowLocation, nullptr);
    dragging_ = false;
    return Control::beginTracking(t);
}

bool TextField::continueTracking(const Touch& t) {
    if (!dragging_ && !dragged(t)) return Control::continueTracking(t);
    // A drag over the text being edited selects as it goes; one that begins
    // the editing selects when it ends, once the text is laid out for editing.
    if (isFirstResponder()) {
        if (markedLength_) unmarkText();
        // Where the drag began, measured before the caret moves the text.
        if (!dragging_) anchor_ = indexAtX(pressPoint_.x);
        extendSelection(indexAtX(convertPointFrom(t.windowLocation, nullptr).x));
    }
    dragging_ = true;
    return Control::continueTracking(t);
}

void TextField::endTracking(const Touch& t) {
    Control::endTracking(t);
    const Point p = convertPointFrom(t.windowLocation, nullptr);
    const bool drag = std::exchange(dragging_, false);
    // A drag may end beyond the field: the selection reaches its edge.
    if (!drag && !bounds().contains(p)) return;
    if (!drag && isClearButtonShown()) {
        Rect r = clearButtonRectForBounds(bounds());
        // A finger-sized target around the small glyph.
        r = {r.x() - 8, bounds().y(), r.width() + 16, bounds().height()};
        if (r.contains(p)) {
            clearByUser();
            return;
        }
    }
    const bool wasEditing = isFirstResponder();
    if (!wasEditing && !becomeFirstResponder()) return;
    if (markedLength_) unmarkText();
    // A triple click selects it all, as a double click does the dots of a secure text.
    if (t.tapCount >= 3 || (t.tapCount == 2 && secure_)) {
        anchor_ = 0;
        extendSelection(length_);
        return;
    }
    if (t.tapCount == 2 && length_ > 0) {
        const TextRange run = runAt(characterAtX(p.x));
        anchor_ = run.location;
        extendSelection(run.end());
        return;
    }
    if (drag) {
        if (!wasEditing) anchor_ = indexAtX(pressPoint_.x);
        extendSelection(indexAtX(p.x));
        return;
    }
    // A click places the caret. The click that begins editing only does so on
    // the text itself: beside it, the caret stays at the end, where focus put it.
    const double w = line().width();
    const double x = textOriginX(editingRectForBounds(bounds()));
    if (wasEditing || (p.x >= x && p.x <= x + w)) moveCaret(indexAtX(p.x));
}

namespace {

// Digits, Latin letters and the points and commas between them ("12.50",
// "1,000"); other letters (汉字); blanks; signs and punctuation.
enum class Kind { Word, Letters, Blank, Sign };

Kind kindOf(char32_t c) {
    if (c == U' ' || c == U'\t' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A)) return Kind::Blank;
    if ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_') return Kind::Word;
    if (c < 0x80) return Kind::Sign;
    const bool punctuation = (c >= 0x2010 && c <= 0x206F) || (c >= 0x3001 && c <= 0x303F) ||
                             (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
                             (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
    return punctuation ? Kind::Sign : Kind::Letters;
}

}  // namespace

TextRange TextField::runAt(std::size_t index) const {
    // One code point as the field counts them (a stray byte is one).
    std::u32string cps;
    for (const std::string& ch : textinput::codePoints(text_)) {
        const std::u32string decoded = utf8Decode(ch);
        cps.push_back(decoded.empty() ? char32_t{0xFFFD} : decoded[0]);
    }
    if (cps.empty()) return {0, 0};
    index = std::min(index, cps.size() - 1);
    std::vector<Kind> kinds(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) kinds[i] = kindOf(cps[i]);
    // A point or comma between two word characters belongs to the word.
    for (std::size_t i = 1; i + 1 < cps.size(); ++i)
        if ((cps[i] == U'.' || cps[i] == U',') && kindOf(cps[i - 1]) == Kind::Word && kindOf(cps[i + 1]) == Kind::Word)
            kinds[i] = Kind::Word;
    std::size_t from = index, to = index + 1;
    while (from > 0 && kinds[from - 1] == kinds[index]) --from;
    while (to < cps.size() && kinds[to] == kinds[index]) ++to;
    return {from, to - from};
}

// --- where the text goes ----------------------------------------------------------------------------

const LineMetrics& TextField::line() const {
    if (!line_) line_.emplace(displayText(), font_);
    return *line_;
}

double TextField::textOriginX(Rect r) const {
    const double width = line().width();
    // While editing the caret gets its own room after the last glyph, never over it.
    const double caretRoom = editing_ ? kCaretWidth : 0;
    if (width + caretRoom <= r.width()) {
        switch (alignment_) {
            case TextAlignment::Right: return r.maxX() - caretRoom - width;
            case TextAlignment::Center: return r.midX() - width / 2;
            default: return r.x();
        }
    }
    if (!editing_) return alignment_ == TextAlignment::Right ? r.maxX() - width : r.x();
    // Wider than the field: the end shows, unless the caret lies further left.
    const double toCaret = line().offset(caret_);
    const double x = r.maxX() - caretRoom - width;
    return x + toCaret < r.x() ? r.x() - toCaret : x;
}

std::size_t TextField::indexAtX(double px) const {
    const Rect r = editing_ ? editingRectForBounds(bounds()) : textRectForBounds(bounds());
    return line().indexNearest(px - textOriginX(r));
}

std::size_t TextField::characterAtX(double px) const {
    const Rect r = editing_ ? editingRectForBounds(bounds()) : textRectForBounds(bounds());
    const double x = px - textOriginX(r);
    const std::size_t n = line().indexNearest(x);
    // The boundary nearest lies after the character under x when x is left of it.
    return n > 0 && (n == length_ || x < line().offset(n)) ? n - 1 : n;
}

// --- inspection ------------------------------------------------------------------------------------

std::string TextField::displayText() const {
    if (!secure_) return text_;
    std::string dots;
    for (std::size_t i = 0, n = length_; i < n; ++i) dots += kSecureDot;
    return dots;
}

std::string TextField::visibleText() const { return text_.empty() ? placeholder_ : displayText(); }

std::string TextField::debugState() const {
    std::string s = Control::debugState();
    auto add = [&](const std::string& w) {
        if (!s.empty()) s += ' ';
        s += w;
    };
    if (editing_) add("editing");
    if (secure_) add("secure");
    if (markedLength_) add("composing=" + markedText());
    return s;
}

void TextField::draw(GraphicsContext& ctx, Rect rect) {
    Control::draw(ctx, rect);
    const Rect b = bounds();
    switch (borderStyle_) {
        case TextBorderStyle::None: break;
        case TextBorderStyle::Line: ctx.strokeRect(b.inset({0.5, 0.5, 0.5, 0.5}), Color::black(), 1); break;
        case TextBorderStyle::Bezel: ctx.strokeRect(b.inset({0.5, 0.5, 0.5, 0.5}), Color::gray(0.6), 1); break;
        case TextBorderStyle::RoundedRect:
            ctx.fillRoundedRect(b, 5, Color::white());
            ctx.strokeRoundedRect(b.inset({0.5, 0.5, 0.5, 0.5}), 5, Color::gray(0.8), 1);
            break;
    }
    const Rect r = editing_ ? editingRectForBounds(b) : textRectForBounds(b);
    const double lh = font_.lineHeight();
    const double y = r.y() + (r.height() - lh) / 2;
    ctx.save();
    ctx.clipRect(r);
    double caretX = r.x();
    const TextRange sel = selectedRange();
    if (text_.empty()) {
        const Rect pr = placeholderRectForBounds(b);
        const Rect line{pr.x(), pr.y() + (pr.height() - lh) / 2, pr.width(), lh};
        if (attributedPlaceholder_)
            ctx.drawText(*attributedPlaceholder_, line, font_, placeholderColor_, alignment_, 1);
        else if (!placeholder_.empty())
            ctx.drawText(placeholder_, line, font_, placeholderColor_, alignment_);
        if (alignment_ == TextAlignment::Center) caretX = r.midX();
        if (alignment_ == TextAlignment::Right) caretX = r.maxX() - kCaretWidth;
    } else {
        const LineMetrics& m = line();
        const double x = textOriginX(r);
        if (editing_ && sel.length) {
            const double from = x + m.offset(sel.location), to = x + m.offset(sel.end());
            ctx.fillRect({from, y, to - from, lh}, Color::rgb(179, 215, 255));
        }
        // Only what shows is laid out, from where the caret measures it: a
        // long line costs no more to draw than the field is wide.
        const TextRange shows = m.rangeBetween(r.x() - x, r.maxX() - x);
        const std::string dots = secure_ ? displayText() : std::string();
        const std::string& shown = secure_ ? dots : text_;
        const std::size_t from = m.byteOffset(shows.location);
        AttributedString s(shown.substr(from, m.byteOffset(shows.end()) - from), font_, textColor_);
        if (auto marked = markedTextRange()) {
            const std::size_t a = std::max(marked->location, shows.location);
            const std::size_t b = std::min(marked->end(), shows.end());
            if (a < b) s.setUnderline(true, {a - shows.location, b - a});
        }
        TextStyle st;
        st.font = font_;
        st.color = textColor_;
        const TextLayout piece(s, st);
        ctx.drawText(piece, {x + m.offset(shows.location), y}, textColor_);
        caretX = x + m.offset(sel.location);
    }
    if (editing_ && isFirstResponder() && !sel.length)
        ctx.fillRect({std::clamp(caretX, r.x(), r.maxX() - kCaretWidth), y, kCaretWidth, lh},
                     Color::rgb(0, 122, 255));
    ctx.restore();
    if (isClearButtonShown()) {
        const Rect c = clearButtonRectForBounds(b);
        ctx.fillEllipse(c, Color::rgb(190, 190, 195));
        const double d = c.width() * 0.22;
        ctx.drawLine({c.midX() - d, c.midY() - d}, {c.midX() + d, c.midY() + d}, Color::white(), 1.5);
        ctx.drawLine({c.midX() + d, c.midY() - d}, {c.midX() - d, c.midY() + d}, Color::white(), 1.5);
    }
}

}  // namespace kit
