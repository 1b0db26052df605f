#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kit/foundation/WholeNumber.h"  // TextEdit
#include "kit/ui/AttributedString.h"
#include "kit/ui/Control.h"
#include "kit/ui/Font.h"
#include "kit/ui/LineMetrics.h"
#include "kit/ui/TextInput.h"

namespace kit {

// Posted after every edit by the user (typing, deletion, clearing, composing
// and committing), object = the field; never when code sets the text.
inline constexpr const char* TextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* TextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* TextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
// Posted when the field refuses, whole, a paste, a keystroke or a word an
// input method commits, object = the field; userInfo {"pasted": bool,
// "refusal": the name of its EditRefusal}. The one way a field tells a
// refusal, whether its keyboard type, its filter, its length or its edit rule
// refused. Never for a key the pad does not have (below), which goes in
// silence, nor for what the delegate refuses.
inline constexpr const char* TextFieldEditRefusedNotification = "TextFieldEditRefusedNotification";

// Why a field refused an edit whole.
enum class EditRefusal {
    NotTaken,       // nothing the field can take as it is
    TooLong,        // more than the room the field has left
    NoNumber,       // a paste in which a number field reads no number
    NumberNotHeld,  // a paste whose number the field cannot hold (its length, its decimals, a unit multiplying it)
};
// "notTaken", "tooLong", "noNumber", "numberNotHeld": the notification's "refusal".
const char* editRefusalName(EditRefusal refusal);
// The refusal a name stands for; NotTaken for a name that is none.
EditRefusal editRefusalNamed(std::string_view name);

// An edit rule's answer: the text it keeps, or none and why it refuses the
// edit. A rule that answers the kept text alone refuses as NotTaken.
struct EditVerdict {
    // Implicit both ways: a rule answers what it keeps, or why not.
    EditVerdict(std::optional<KeptText> kept) : kept(std::move(kept)) {}
    EditVerdict(EditRefusal refusal) : refusal(refusal) {}
    std::optional<KeptText> kept;
    EditRefusal refusal = EditRefusal::NotTaken;
};

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

class TextField;

// Everything optional; held weakly by the field.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // Before a user edit: `range` (code points) of the current text is to be
    // replaced by `replacement`. False leaves the text as it is and fires nothing.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    // The return key; the answer is not used by the field.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// A one-line editable text with a caret and a selection, as on a desktop:
// typing replaces the selection (or goes in at the caret), the editing
// commands move the caret, extend the selection, delete forward, select all
// and use the general pasteboard. A click places the caret, a double click
// selects the run of characters under it (a number, a word, blanks), a
// triple click all of it, and a drag the characters it passes over. Focus
// and setting the text by code put the caret at the end. An edit goes in
// whole or not at all: nothing is ever cut to fit.
// Placing the caret and drawing cost no more than the line's length once,
// whatever its length; a click then finds its place by a binary search.
class TextField : public Control, public KeyInput {
public:
    TextField();
    explicit TextField(Rect frame);
    ~TextField() override;

    // --- text ------------------------------------------------------------------------
    // While composing, the text holds the marked (uncommitted) text at its end.
    const std::string& text() const { return text_; }
    // By code: no delegate call, no event, no notification; ends any composition.
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p);
    const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(AttributedString p);
    const Font& font() const { return font_; }
    void setFont(Font f);
    Color textColor() const { return textColor_; }
    void setTextColor(Color c);
    // The placeholder's colour when it has no attributed colour of its own.
    Color placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(Color c);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle s);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool c) { clearsOnBeginEditing_ = c; }
    // The most code points the user's edits leave in the field (typing,
    // pastes and what an input method commits): a replacement that does not
    // fit the room left is refused whole, never cut to fit (a card number or
    // a code cut is another). What is still being composed is not bounded:
    // its commit is. Text set by code is not cut. A field with an edit rule
    // hands the length to its rule, which counts it its own way (a number
    // field: the digits of the whole part). None by default.
    static constexpr std::size_t kNoMaxLength = std::string::npos;
    std::size_t maxLength() const { return maxLength_; }
    void setMaxLength(std::size_t n) { maxLength_ = n; }
    // Characters the field leaves out of typing and pastes besides those its
    // keyboard type cannot type (false = left out); null takes them all. A
    // point left out is never bridged: a typed run or paste that brings
    // anything after a point it cannot take is refused, since the digits on
    // either side would join into another number.
    using CharacterFilter = std::function<bool(std::string_view ch)>;
    void setCharacterFilter(CharacterFilter accepts) { characterFilter_ = std::move(accepts); }
    // How the field reads a paste before anything else (an SMS text for its
    // code): the text to put in, which then meets the keyboard type, the
    // filter and the length as any paste does, or none to refuse the paste.
    // Null takes a paste as it is.
    using PasteReader = std::function<std::optional<std::string>(std::string_view pasted)>;
    void setPasteReader(PasteReader read) { pasteReader_ = std::move(read); }
    // For a field holding one value (an amount): the rule is given every edit
    // of the user's as it came (typed, pasted, deleted, committed; nothing left
    // out yet but full-width digits, which a pad of digits types as digits)
    // and, finished, the text when editing ends, and answers the text to keep
    // with the caret's place in it, or why it refuses the edit (the field
    // unchanged, nothing sent, the refusal posted as every other). An edit it
    // takes that leaves the text as it was still puts the caret where the rule
    // says (a "2" typed over a selected "2" ends the selection). It takes the
    // place of the keyboard type and the filter; the delegate is asked about
    // the kept text as the whole text's replacement. The rule bounds the
    // text: one too long is refused, never cut, as a number cut is another.
    using EditRule = std::function<EditVerdict(const TextEdit& edit)>;
    void setEditRule(EditRule rule) { editRule_ = std::move(rule); }

    // --- keyboard ----------------------------------------------------------------------
    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s);
    // Replaces the keyboard while this field is first responder (takes effect
    // when it next becomes first responder, or at reloadInputViews()).
    std::shared_ptr<View> inputView() const override { return inputView_; }
    void setInputView(std::shared_ptr<View> v) { inputView_ = std::move(v); }
    std::shared_ptr<View> inputAccessoryView() const override { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> v) { inputAccessoryView_ = std::move(v); }
    void reloadInputViews();

    // --- side views ----------------------------------------------------------------------
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode m);
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> v);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode m);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> v);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode m);

    // --- editing -------------------------------------------------------------------------
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }
    bool isEditing() const { return editing_; }
    // The selection in code points; its length is 0 for a bare caret.
    TextRange selectedRange() const;
    // Clamped to the text; ends any composition.
    void setSelectedRange(TextRange range);

    // --- input method ----------------------------------------------------------------------
    std::optional<TextRange> markedTextRange() const;
    std::string markedText() const;
    // The text without the part still being composed.
    std::string committedText() const;
    // "zh-Hans" while composing, else the keyboard's input language.
    std::string primaryLanguage() const;

    // --- keystrokes (KeyInput): the user's path ----------------------------------------------
    // Filtered by keyboard type, asked of the delegate, applied, then the
    // editing-changed event and the text-did-change notification. A keyboard
    // that types digits (any but the default: a code or a name and phone
    // number too) types a full-width digit as its ASCII digit, as it reads
    // one in a paste.
    // What the field refuses is posted as TextFieldEditRefusedNotification,
    // but for a key the pad does not have: one character of a desktop
    // keyboard (ASCII), typed, that the keyboard type or the filter never
    // takes, goes in silence. A word an input method commits, even of one
    // character, is told.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void deleteForward();
    void insertReturn() override;
    // The caret keys (with shift, they move the selection's end), forward
    // deletion, select all, copy, cut and paste. Copy and cut take nothing
    // from a secure field. A paste is one edit: read by the paste reader,
    // its line breaks and tabs made blanks in free text (the default
    // keyboard; the line breaks at its ends left out), what the keyboard
    // type cannot type left out (line breaks on any other; a pad of digits
    // reads full-width digits as digits first), and the rest, when it fits
    // the room left, asked of the delegate as one replacement, then one
    // change notification; refused, it is posted as
    // TextFieldEditRefusedNotification.
    bool performEditCommand(EditCommand command) override;
    bool hasText() const override { return !text_.empty(); }
    // The composition stands in for the selection it was begun over until it
    // ends: taken away (an empty composition), it leaves the field as it was
    // before it began, text and selection.
    void setMarkedText(const std::string& text) override;
    // Ends the composition (so does leaving the field, a click in it or
    // elsewhere, a caret key or a paste): what was composed goes in over the
    // selection it was begun over, as a word committed at once, through the
    // same rules; refused, the field is as it was before the composition
    // began, text and selection, and the change notification says only that
    // the composition is gone. False when refused, or when what answered
    // the change set another text (a screen's cap): either way the field
    // holds what the person did not compose.
    bool unmarkText() override;
    bool hasMarkedText() const override { return markedLength_ > 0; }
    // The clear button's action.
    void clearByUser();

    // --- geometry (bounds coordinates; overridable as on the platform) ----------------------
    virtual Rect textRectForBounds(Rect bounds) const;
    virtual Rect editingRectForBounds(Rect bounds) const;
    virtual Rect placeholderRectForBounds(Rect bounds) const;
    virtual Rect clearButtonRectForBounds(Rect bounds) const;
    virtual Rect leftViewRectForBounds(Rect bounds) const;
    virtual Rect rightViewRectForBounds(Rect bounds) const;
    bool isClearButtonShown() const;

    // --- View / Control ------------------------------------------------------------------------
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool shouldBecomeFirstResponder() override;
    bool shouldResignFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void setEnabled(bool e) override;
    bool beginTracking(const Touch& t) override;
    bool continueTracking(const Touch& t) override;
    void endTracking(const Touch& t) override;
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& ctx, Rect rect) override;
    std::string className() const override { return "TextField"; }
    // The text (dots when secure), or the placeholder when empty.
    std::string visibleText() const override;
    std::string debugState() const override;

protected:
    // A paste, a keystroke or a committed word, refused whole.
    void tellRefused(bool pasted, EditRefusal refusal);

private:
    bool viewShown(TextFieldViewMode mode) const;
    // Replaces `range` with `replacement` after asking the delegate; then the
    // events. Marking replaces the marked text, unbounded and unjudged.
    enum class EditKind { Typed, Pasted, Marking };
    bool userEdit(TextRange range, const std::string& replacement, EditKind kind);
    // A run of typed or committed text without line breaks, at the selection:
    // taken whole as the field's rules allow, or refused (and told unless it
    // is a key the pad does not have; `committed`: a composition's word, never
    // a key). True when an edit went in.
    bool typeRun(std::string_view typed, bool committed);
    // An edit judged by the rule (finished: a paste or the end of editing);
    // refused, the rule's refusal, or none when the delegate refused it.
    bool ruledEdit(TextRange range, std::string_view replacement, bool finished,
                   std::optional<EditRefusal>* refusal);
    // Whether `run` is a key the pad does not have: one ASCII character,
    // typed, that neither the keyboard type nor the filter ever takes.
    bool isKeyNotOnThePad(std::string_view run) const;
    // Whether the keyboard types digits, and so reads full-width ones as such.
    bool typesDigits() const;
    void sendChange();
    std::string displayText() const;
    void updateSideViews();
    bool paste();
    void moveCaret(std::size_t to);
    // Moves the selection's moving end; the anchor stays.
    void extendSelection(std::size_t to);
    // The run of characters of one kind (digits and letters, other letters,
    // blanks, signs) around the character at `index`.
    TextRange runAt(std::size_t index) const;
    // Whether the touch `t` has moved far enough from where it went down to be a drag.
    bool dragged(const Touch& t) const;
    // The text with `range` left out: what a typed or pasted replacement of it is checked against.
    std::string textBesides(TextRange range) const;
    // What of `text` the keyboard type and the filter let in, one pass;
    // `hasDecimalPoint`: whether the text it joins holds one. Stops at `limit`
    // code points. None when something would follow a point left out.
    std::optional<std::string> typable(std::string_view text, bool hasDecimalPoint, std::size_t limit) const;
    // Code points a replacement of `range` may bring before the field is full.
    std::size_t roomFor(TextRange range) const;
    // Where the caret may stand in the shown text (measured once per text).
    const LineMetrics& line() const;
    void forgetLine() { line_.reset(); }
    // Takes the composition away, the field back as it stood when it began.
    void restoreUncomposed();
    // Where the shown text starts in `r` (the text or editing rect): the
    // alignment, room for the caret after the last glyph while editing, and
    // the caret kept in view when the text is wider than the field.
    double textOriginX(Rect r) const;
    // The caret position nearest to x (bounds coordinates).
    std::size_t indexAtX(double x) const;
    // The character under x (bounds coordinates), for a text that is not empty.
    std::size_t characterAtX(double x) const;

    std::string text_;
    // Code points of text_, kept with it: a click or a frame does not count them.
    std::size_t length_ = 0;
    // Code points; the selection runs between the anchor and the caret.
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::size_t markedStart_ = 0;
    std::size_t markedLength_ = 0;
    // The field as it stood when the composition under way began: a word
    // refused leaves it so, its selection with it (a word over "00" of
    // "2000" refused is no "20").
    struct Uncomposed {
        std::string text;
        std::size_t length = 0;
        std::size_t anchor = 0;
        std::size_t caret = 0;
    };
    Uncomposed uncomposed_;
    // Texts set by code that changed the text: one set while a commit's
    // change is answered takes the word's place.
    std::size_t textsSet_ = 0;
    std::string placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    Color placeholderColor_ = Color::rgb(199, 199, 205);
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    bool clearsOnBeginEditing_ = false;
    std::size_t maxLength_ = kNoMaxLength;
    CharacterFilter characterFilter_;
    PasteReader pasteReader_;
    EditRule editRule_;
    // Where the touch under way went down (bounds coordinates), and whether it has become a drag.
    Point pressPoint_;
    bool dragging_ = false;
    mutable std::optional<LineMetrics> line_;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool secure_ = false;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> inputAccessoryView_;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> leftView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
};

}  // namespace kit
