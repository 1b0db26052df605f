/*
 * Parses HTML with gumbo and flattens it into a list of blocks, each a sequence of text runs that
 * differ in boldness or link target, plus the first title, the inline scripts and the body's
 * background colour. Builder walks the tree recursively, passing the inline style by value so a
 * bold or link element affects only its descendants. Block-level elements close the block being
 * built before and after their content, and whitespace is collapsed everywhere outside pre.
 * plainText builds the same structure from plain paragraphs, and resolveUrl turns a link relative
 * to a page's address into an absolute one.
 */
#include "kit/web/HtmlDocument.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace kit {

namespace {

std::string lower(std::string s) {
    // Casting to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which would be undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The HTML whitespace set; a vertical tab is not included.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string trimAscii(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

const char* attribute(const GumboElement& e, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
    // Null when the attribute is absent; an empty string when it is present without a value.
    return a ? a->value : nullptr;
}

// "#rgb" or "#rrggbb".
std::optional<Color> parseHexColor(std::string text) {
    text = trimAscii(text);
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string hex = text.substr(1);
    // A three-digit form is widened by doubling each digit: "#0f8" becomes "00ff88". Any other
    // length, or a non-hex digit, yields no colour.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    // Six hex digits always fit and parse, so stoul cannot throw here.
    return Color::hex(static_cast<unsigned>(std::stoul(hex, nullptr, 16)));
}

// The colour of "background" or "background-color" in an inline style.
std::optional<Color> styleBackground(const std::string& style) {
    // Lowercased whole, then split at each ';'. For "color:#000; Background: #FFF" the second
    // declaration gives the name "background" and the colour #ffffff. A declaration whose value is
    // not a bare hex colour is passed over, and the first one that parses wins.
    const std::string s = lower(style);
    std::size_t pos = 0;
    while (pos < s.size()) {
        // With no ';' left, find returns npos and min clamps it to the end.
        const std::size_t end = std::min(s.find(';', pos), s.size());
        const std::string decl = s.substr(pos, end - pos);
        const std::size_t colon = decl.find(':');
        if (colon != std::string::npos) {
            const std::string name = trimAscii(decl.substr(0, colon));
            if (name == "background" || name == "background-color") {
                if (auto c = parseHexColor(decl.substr(colon + 1))) return c;
            }
        }
        pos = end + 1;
    }
    return std::nullopt;
}

bool isHeading(GumboTag t) {
    return t == GUMBO_TAG_H1 || t == GUMBO_TAG_H2 || t == GUMBO_TAG_H3 || t == GUMBO_TAG_H4 || t == GUMBO_TAG_H5 ||
           t == GUMBO_TAG_H6;
}

// Elements that close the current block before and after their content; headings count through the
// default case.
bool isBlock(GumboTag t) {
    switch (t) {
        case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE:
        case GUMBO_TAG_HEADER: case GUMBO_TAG_FOOTER: case GUMBO_TAG_MAIN: case GUMBO_TAG_NAV:
        case GUMBO_TAG_ASIDE: case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_UL: case GUMBO_TAG_OL:
        case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD: case GUMBO_TAG_TABLE: case GUMBO_TAG_TR:
        case GUMBO_TAG_FORM: case GUMBO_TAG_HR: case GUMBO_TAG_ADDRESS: case GUMBO_TAG_FIGURE:
        case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_BODY: case GUMBO_TAG_CENTER:
            return true;
        default:
            return isHeading(t);
    }
}

bool isSkipped(GumboTag t) {
    switch (t) {
        case GUMBO_TAG_HEAD: case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_NOSCRIPT:
        case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_IFRAME: case GUMBO_TAG_OBJECT: case GUMBO_TAG_EMBED:
        case GUMBO_TAG_SELECT: case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_SVG: case GUMBO_TAG_MATH:
        case GUMBO_TAG_CANVAS: case GUMBO_TAG_AUDIO: case GUMBO_TAG_VIDEO:
            return true;
        default:
            return false;
    }
}

// A missing, empty or blank type counts as a script; the compare ignores case and surrounding
// blanks.
bool isScriptType(const char* type) {
    if (!type) return true;
    const std::string t = lower(trimAscii(type));
    return t.empty() || t == "text/javascript" || t == "application/javascript" || t == "text/ecmascript" ||
           t == "application/ecmascript";
}

// Concatenates every text, CDATA and whitespace descendant as it stands, uncollapsed.
std::string textOf(const GumboNode* node) {
    std::string out;
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA || node->type == GUMBO_NODE_WHITESPACE) {
        out += node->v.text.text;
    } else if (node->type == GUMBO_NODE_ELEMENT) {
        const GumboVector& kids = node->v.element.children;
        for (unsigned i = 0; i < kids.length; ++i) out += textOf(static_cast<const GumboNode*>(kids.data[i]));
    }
    return out;
}

// Passed by value down the walk, so a change made by one element reaches only its descendants.
struct InlineStyle {
    bool bold = false;
    std::string href;
};

// One entry per open list; counter numbers the items of an ordered one.
struct ListState {
    bool ordered = false;
    int counter = 0;
};

class Builder {
public:
    HtmlDocument doc;

    void walk(const GumboNode* node, InlineStyle style) {
        switch (node->type) {
            case GUMBO_NODE_DOCUMENT: children(node, style); return;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE: addText(node->v.text.text, style); return;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: element(node, style); return;
            default: return;
        }
    }

    void finish() { flush(); }

private:
    void children(const GumboNode* node, const InlineStyle& style) {
        const GumboVector& kids = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children
                                                                    : node->v.element.children;
        for (unsigned i = 0; i < kids.length; ++i) walk(static_cast<const GumboNode*>(kids.data[i]), style);
    }

    void element(const GumboNode* node, InlineStyle style) {
        const GumboElement& e = node->v.element;
        const GumboTag tag = e.tag;
        // Title, script and head are handled before isSkipped(), so their content is read even
        // though the head and script tags are also in that list.
        if (tag == GUMBO_TAG_TITLE) {
            // Only the first title is kept, with its whitespace collapsed.
            if (doc.title.empty()) doc.title = collapse(textOf(node));
            return;
        }
        if (tag == GUMBO_TAG_SCRIPT) {
            // Only inline scripts of a script type are kept; one with a src attribute contributes
            // nothing.
            if (!attribute(e, "src") && isScriptType(attribute(e, "type"))) doc.scripts.push_back(textOf(node));
            return;
        }
        if (tag == GUMBO_TAG_HEAD) {
            // Only the title and the scripts of the head matter.
            for (unsigned i = 0; i < e.children.length; ++i) {
                const auto* kid = static_cast<const GumboNode*>(e.children.data[i]);
                if (kid->type == GUMBO_NODE_ELEMENT &&
                    (kid->v.element.tag == GUMBO_TAG_TITLE || kid->v.element.tag == GUMBO_TAG_SCRIPT))
                    element(kid, style);
            }
            return;
        }
        if (isSkipped(tag)) return;
        if (tag == GUMBO_TAG_BODY) {
            // bgcolor is read first and a style background overrides it; an unparsable bgcolor
            // clears a background set earlier.
            if (const char* bg = attribute(e, "bgcolor")) doc.background = parseHexColor(bg);
            if (const char* st = attribute(e, "style")) {
                if (auto c = styleBackground(st)) doc.background = c;
            }
        }
        if (tag == GUMBO_TAG_BR) {
            lineBreak(style);
            return;
        }
        if (tag == GUMBO_TAG_IMG) {
            const char* alt = attribute(e, "alt");
            // An image contributes its alt text, and nothing when the alt text is absent or empty.
            if (alt && *alt) addText(alt, style);
            return;
        }
        if (tag == GUMBO_TAG_B || tag == GUMBO_TAG_STRONG || tag == GUMBO_TAG_TH) style.bold = true;
        if (tag == GUMBO_TAG_A) {
            if (const char* href = attribute(e, "href")) style.href = trimAscii(href);
        }
        // A blank before each cell separates it from the one before; addText merges it with
        // neighbouring blanks.
        if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) addText(" ", style);

        if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL) {
            flush();
            lists_.push_back({tag == GUMBO_TAG_OL, 0});
            children(node, style);
            flush();
            lists_.pop_back();
            return;
        }
        if (tag == GUMBO_TAG_LI) {
            flush();
            current_.kind = HtmlBlockKind::ListItem;
            // The level is the number of open lists, at least 1 for an item outside any list. In
            // an ordered list the third item gets "3."; otherwise the marker is a bullet.
            current_.level = std::max<int>(1, static_cast<int>(lists_.size()));
            if (!lists_.empty() && lists_.back().ordered)
                current_.marker = std::to_string(++lists_.back().counter) + ".";
            else
                current_.marker = "•";
            children(node, style);
            flush();
            return;
        }
        if (tag == GUMBO_TAG_PRE) {
            flush();
            current_.kind = HtmlBlockKind::Preformatted;
            // A counter rather than a flag, so a nested pre does not end verbatim text when it
            // closes.
            ++pre_;
            children(node, style);
            --pre_;
            flush();
            return;
        }
        if (isHeading(tag)) {
            flush();
            current_.kind = HtmlBlockKind::Heading;
            // Takes the H1 to H6 tags as consecutive enumerators, so h3 gets level 3.
            current_.level = 1 + static_cast<int>(tag - GUMBO_TAG_H1);
            style.bold = true;
            children(node, style);
            flush();
            return;
        }
        if (isBlock(tag)) {
            flush();
            children(node, style);
            flush();
            return;
        }
        // Inline elements (span, a, b) pass their style on without starting a block.
        children(node, style);
    }

    // Runs of whitespace become one blank and blanks at either end are dropped: "  A \n B " gives
    // "A B".
    static std::string collapse(const std::string& text) {
        std::string out;
        bool space = false;
        for (char c : text) {
            if (isSpace(c)) {
                space = true;
                continue;
            }
            if (space && !out.empty()) out += ' ';
            space = false;
            out += c;
        }
        return out;
    }

    // pendingSpace_ carries a blank across text nodes, so "a <b> b</b>" yields "a" and then bold
    // "b" with one blank between them. A blank at a text's end stays pending for the next text
    // rather than being written.
    void addText(const std::string& text, const InlineStyle& style) {
        std::string piece;
        if (pre_ > 0) {
            piece = text;
        } else {
            for (char c : text) {
                if (isSpace(c)) {
                    // One blank between words, none at a line's start.
                    if (!pendingSpace_ && (!piece.empty() || !atLineStart())) pendingSpace_ = true;
                    continue;
                }
                if (pendingSpace_) {
                    // A blank between two elements stays with the text before it
                    // (a link does not start with an underlined blank).
                    if (piece.empty() && !current_.runs.empty()) current_.runs.back().text += ' ';
                    else piece += ' ';
                    pendingSpace_ = false;
                }
                piece += c;
            }
        }
        // Merged into the last run when the style matches.
        append(piece, style);
    }

    void lineBreak(const InlineStyle& style) {
        // Clearing the pending blank keeps the new line from starting with one.
        pendingSpace_ = false;
        append("\n", style);
    }

    void append(const std::string& piece, const InlineStyle& style) {
        if (piece.empty()) return;
        auto& runs = current_.runs;
        if (!runs.empty() && runs.back().bold == style.bold && runs.back().href == style.href)
            runs.back().text += piece;
        else
            runs.push_back({piece, style.href, style.bold});
    }

    // True for a block with no text yet or when the last character written is a line break.
    bool atLineStart() const {
        for (auto it = current_.runs.rbegin(); it != current_.runs.rend(); ++it)
            if (!it->text.empty()) return it->text.back() == '\n';
        return true;
    }

    // Trims trailing blanks, and trailing line breaks while pre_ is zero, dropping runs that end
    // up empty; the block is stored only if text remains. current_ is reset afterwards, so kind,
    // level and marker are set after the flush that opens a block. The flush closing a pre runs
    // after the counter drops, so its trailing line breaks are trimmed too.
    void flush() {
        pendingSpace_ = false;
        auto& runs = current_.runs;
        // Line breaks and blanks at the block's end show nothing.
        while (!runs.empty()) {
            std::string& t = runs.back().text;
            while (!t.empty() && (t.back() == ' ' || (pre_ == 0 && t.back() == '\n'))) t.pop_back();
            if (!t.empty()) break;
            runs.pop_back();
        }
        if (!runs.empty()) doc.blocks.push_back(current_);
        current_ = HtmlBlock{};
    }

    HtmlBlock current_;
    std::vector<ListState> lists_;
    bool pendingSpace_ = false;
    int pre_ = 0;
};

struct OutputDeleter {
    // Frees the parse output with the same default options it was parsed with.
    void operator()(GumboOutput* o) const { gumbo_destroy_output(&kGumboDefaultOptions, o); }
};

// The fragment keeps its '#': "a#b" splits into "a" and "#b"; without '#' the fragment is empty.
std::pair<std::string, std::string> splitFragment(const std::string& url) {
    const std::size_t hash = url.find('#');
    if (hash == std::string::npos) return {url, ""};
    return {url.substr(0, hash), url.substr(hash)};
}

// Folds "." and ".." segments of an absolute path.
std::string normalisePath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t pos = 1;
    const bool trailing = path.size() > 1 && (path.back() == '/' || path.ends_with("/.") || path.ends_with("/.."));
    while (pos <= path.size()) {
        const std::size_t next = std::min(path.find('/', pos), path.size());
        const std::string seg = path.substr(pos, next - pos);
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (seg != "." && !seg.empty()) {
            parts.push_back(seg);
        }
        pos = next + 1;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    if (out.empty() || trailing) out += "/";
    return out;
}

// A letter, then letters, digits, '+', '-' or '.', up to a ':'. "mailto:x" counts; "a/b:c" does
// not, since '/' ends the scan.
bool hasScheme(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

}  // namespace

std::string HtmlBlock::text() const {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

HtmlDocument HtmlDocument::parse(const std::string& html) {
    // A missing output or document leaves the result empty; finish() stores the block still being
    // built.
    std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
    Builder builder;
    if (output && output->document) builder.walk(output->document, {});
    builder.finish();
    return std::move(builder.doc);
}

// Splits at each "\n\n" and keeps every paragraph verbatim as preformatted, skipping blank ones.
// "a\n\n\nb" gives "a" and "\nb", because the split consumes only two line breaks.
HtmlDocument HtmlDocument::plainText(const std::string& text) {
    HtmlDocument doc;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find("\n\n", pos);
        if (end == std::string::npos) end = text.size();
        HtmlBlock block;
        block.kind = HtmlBlockKind::Preformatted;
        const std::string para = text.substr(pos, end - pos);
        if (!trimAscii(para).empty()) {
            block.runs.push_back({para, "", false});
            doc.blocks.push_back(std::move(block));
        }
        pos = end + 2;
    }
    return doc;
}

std::string HtmlDocument::text() const {
    std::string out;
    for (const auto& b : blocks) {
        // Blocks are joined by one line break, each marker followed by a blank.
        if (!out.empty()) out += '\n';
        if (!b.marker.empty()) out += b.marker + " ";
        out += b.text();
    }
    return out;
}

std::string resolveUrl(const std::string& base, const std::string& hrefIn) {
    const std::string href = trimAscii(hrefIn);
    if (hasScheme(href)) return href;
    // Without a base, or one lacking "://", the href is returned trimmed but unresolved; a href
    // starting with "//" takes the base's scheme.
    if (base.empty()) return href;
    const std::size_t schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos) return href;
    const std::string scheme = base.substr(0, schemeEnd);
    if (href.starts_with("//")) return scheme + ":" + href;

    const std::string withoutFragment = splitFragment(base).first;
    const std::size_t authorityStart = schemeEnd + 3;
    std::size_t pathStart = withoutFragment.find_first_of("/?", authorityStart);
    if (pathStart == std::string::npos) pathStart = withoutFragment.size();
    const std::string origin = withoutFragment.substr(0, pathStart);
    std::string rest = withoutFragment.substr(pathStart);
    const std::size_t q = rest.find('?');
    std::string path = q == std::string::npos ? rest : rest.substr(0, q);
    if (path.empty()) path.push_back('/');  // not = "/": GCC 12 -O3 warns falsely (restrict)

    if (href.empty()) return withoutFragment;
    if (href[0] == '#') return withoutFragment + href;
    if (href[0] == '?') return origin + path + href;

    auto [target, fragment] = splitFragment(href);
    const std::size_t tq = target.find('?');
    std::string targetPath = tq == std::string::npos ? target : target.substr(0, tq);
    const std::string targetQuery = tq == std::string::npos ? "" : target.substr(tq);
    // A relative path is joined to the base's directory, up to its last '/': "c" against "/a/b"
    // becomes "/a/c".
    if (!targetPath.starts_with("/")) targetPath = path.substr(0, path.rfind('/') + 1) + targetPath;
    // The href's query and fragment are appended unchanged after the normalised path.
    return origin + normalisePath(targetPath) + targetQuery + fragment;
}

}  // namespace kit
