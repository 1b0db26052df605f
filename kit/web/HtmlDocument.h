#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/Color.h"

namespace kit {

// A stretch of text with one look; href is set inside a link.
struct HtmlRun {
    std::string text;
    std::string href;
    bool bold = false;
    friend bool operator==(const HtmlRun&, const HtmlRun&) = default;
};

enum class HtmlBlockKind { Paragraph, Heading, ListItem, Preformatted };

// One block of the page as the web view lays it out, top to bottom.
struct HtmlBlock {
    HtmlBlockKind kind = HtmlBlockKind::Paragraph;
    int level = 0;       // heading 1-6; list nesting depth from 1
    std::string marker;  // list items: "•" or "3."
    std::vector<HtmlRun> runs;
    std::string text() const;  // the runs joined
};

// What the web view takes from a page: its title, its text blocks, its inline
// scripts in document order, and a body background when the page sets one.
// Everything else (styles, images, forms) is left out.
struct HtmlDocument {
    std::string title;
    std::vector<HtmlBlock> blocks;
    std::vector<std::string> scripts;
    std::optional<Color> background;

    static HtmlDocument parse(const std::string& html);
    // A text page shown as it stands, one block per paragraph.
    static HtmlDocument plainText(const std::string& text);
    // Every block's text, one per line.
    std::string text() const;
};

// Resolves a link against the page's URL (absolute, scheme-relative, rooted,
// query, fragment and relative forms, with "." and ".." segments folded).
std::string resolveUrl(const std::string& base, const std::string& href);

}  // namespace kit
