#include "kit/ui/TextField.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/GraphicsContext.h"
#include "kit/ui/Keyboard.h"

namespace kit {

namespace {
constexpr double kClearButtonSize = 19;
constexpr double kClearButtonMargin = 6;
constexpr const char* kSecureDot = "\xE2\x97\x8F";  // U+25CF
}  // namespace

TextField::TextField() = default;

TextField::TextField(Rect frame) : Control(frame) {}

TextField::~TextField() = default;

// --- text ------------------------------------------------------------------------------

void TextField::setText(std::string text) {
    text_ = std::move(text);
    markedLength_ = 0;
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
    setNeedsDisplay();
}

void TextField::reloadInputViews() {
    if (isFirstResponder()) Keyboard::shared().reloadInputViews();
}

TextRange TextField::selectedRange() const { return {textinput::length(text_), 0}; }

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
    const std::string shown = text_.empty() ? placeholder_ : displayText();
    double w = font_.widthOfText(shown);
    if (leftView_ && viewShown(leftViewMode_)) w += leftView_->frame().width();
    if (rightView_ && viewShown(rightViewMode_)) w += rightView_->frame().width();
    return {std::ceil(w), std::ceil(font_.lineHeight())};
}

// --- input method ------------------------------------------------------------------------------

std::optional<TextRange> TextField::markedTextRange() const {
    if (!markedLength_) return std::nullopt;
    return TextRange{textinput::length(text_) - markedLength_, markedLength_};
}

std::string TextField::markedText() const {
    if (!markedLength_) return {};
    return textinput::substring(text_, textinput::length(text_) - markedLength_);
}

std::string TextField::committedText() const {
    if (!markedLength_) return text_;
    return textinput::substring(text_, 0, textinput::length(text_) - markedLength_);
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

bool TextField::userEdit(TextRange range, const std::string& replacement, bool composing) {
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    const std::size_t len = textinput::length(text_);
    const std::size_t start = std::min(range.location, len);
    const std::size_t end = std::min(range.end(), len);
    text_ = textinput::substring(text_, 0, start) + replacement + textinput::substring(text_, end);
    markedLength_ = composing ? textinput::length(replacement) : 0;
    sendChange();
    return true;
}

void TextField::insertText(const std::string& text) {
    if (hasMarkedText()) unmarkText();
    std::string accepted;
    std::string soFar = text_;
    for (const std::string& ch : textinput::codePoints(text)) {
        if (ch == "\n" || ch == "\r") {
            if (!accepted.empty()) userEdit(selectedRange(), accepted, false);
            accepted.clear();
            soFar = text_;
            insertReturn();
            continue;
        }
        // No on-screen pad restricts a desktop keyboard: the type decides here.
        if (!textinput::acceptsCharacter(keyboardType_, ch, soFar)) continue;
        accepted += ch;
        soFar += ch;
    }
    if (accepted.empty()) return;
    userEdit(selectedRange(), accepted, false);
}

void TextField::deleteBackward() {
    if (hasMarkedText()) {
        const std::string marked = markedText();
        const std::size_t n = textinput::length(marked);
        setMarkedText(textinput::substring(marked, 0, n - 1));
        return;
    }
    const std::size_t len = textinput::length(text_);
    if (len == 0) return;
    userEdit({len - 1, 1}, "", false);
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
    const TextRange range = markedTextRange().value_or(selectedRange());
    if (text.empty() && !markedLength_) return;
    userEdit(range, text, !text.empty());
}

void TextField::unmarkText() {
    if (!markedLength_) return;
    markedLength_ = 0;
    sendChange();
}

void TextField::clearByUser() {
    if (text_.empty()) return;
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock(); d && !d->textFieldShouldClear(*this)) return;
    text_.clear();
    markedLength_ = 0;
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
        markedLength_ = 0;
    }
    updateSideViews();
    if (auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
    sendActions(ControlEventEditingDidBegin);
    NotificationCenter::defaultCenter().post(TextFieldTextDidBeginEditingNotification,
                                             static_cast<const View*>(this));
}

void TextField::didResignFirstResponder() {
    auto keep = weak_from_this().lock();
    // Leaving the field commits what was being composed.
    if (markedLength_) unmarkText();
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

void TextField::endTracking(const Touch& t) {
    Control::endTracking(t);
    const Point p = convertPointFrom(t.windowLocation, nullptr);
    if (!bounds().contains(p)) return;
    if (isClearButtonShown()) {
        Rect r = clearButtonRectForBounds(bounds());
        // A finger-sized target around the small glyph.
        r = {r.x() - 8, bounds().y(), r.width() + 16, bounds().height()};
        if (r.contains(p)) {
            clearByUser();
            return;
        }
    }
    if (!isFirstResponder()) becomeFirstResponder();
}

// --- inspection ------------------------------------------------------------------------------------

std::string TextField::displayText() const {
    if (!secure_) return text_;
    std::string dots;
    for (std::size_t i = 0, n = textinput::length(text_); i < n; ++i) dots += kSecureDot;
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
    if (text_.empty()) {
        const Rect pr = placeholderRectForBounds(b);
        const Rect line{pr.x(), pr.y() + (pr.height() - lh) / 2, pr.width(), lh};
        if (attributedPlaceholder_)
            ctx.drawText(*attributedPlaceholder_, line, font_, placeholderColor_, alignment_, 1);
        else if (!placeholder_.empty())
            ctx.drawText(placeholder_, line, font_, placeholderColor_, alignment_);
        if (alignment_ == TextAlignment::Center) caretX = r.midX();
        if (alignment_ == TextAlignment::Right) caretX = r.maxX() - 2;
    } else {
        const std::string shown = displayText();
        const double w = font_.widthOfText(shown);
        // While editing, a text wider than the field shows its end, where the caret is.
        TextAlignment align = alignment_;
        if (editing_ && w > r.width()) align = TextAlignment::Right;
        AttributedString s(shown, font_, textColor_);
        if (auto m = markedTextRange()) s.setUnderline(true, *m);
        ctx.drawText(s, Rect(r.x(), y, r.width(), lh), font_, textColor_, align, 1);
        switch (align) {
            case TextAlignment::Right: caretX = r.maxX(); break;
            case TextAlignment::Center: caretX = r.midX() + w / 2; break;
            default: caretX = r.x() + w; break;
        }
    }
    if (editing_ && isFirstResponder())
        ctx.fillRect({std::min(caretX, r.maxX() - 2), y, 2, lh}, Color::rgb(0, 122, 255));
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
