/*
 * Lays out an attributed string with pango on one shared 72 dpi context, turning each run's font,
 * colour, underline, strikethrough and kerning into pango attributes over the run's byte range.
 * Construction runs build, which wraps at the given width and then limits the visible lines by
 * numberOfLines and by maxHeight. When the break mode truncates, build switches on pango's
 * ellipsizing and reads the line extents again. The size, line counts, truncation flag and left
 * offset are computed once and only read afterwards. The static measure overloads go through a
 * bounded cache keyed by the text and its styling.
 */
#include "kit/ui/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

// fontconfig, pango and glib keep process-wide caches that are never freed;
// leak checking under the sanitizers must not count them.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook at start-up. Each newline-separated entry suppresses leaks
    // whose stack passes through that library.
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libcairo.so\n"
           "leak:libfreetype.so\n";
}

// Keeps the leak report from listing which suppressions matched.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace kit {

namespace {

// Grows by the text's byte size on every build, so a measure served from the cache adds nothing.
std::uint64_t g_laidOutBytes = 0;

// Clamps a 0..1 component and scales it to pango's 16-bit range: 0.5 gives lround(32767.5) =
// 32768, and anything above 1 gives 65535.
guint16 channel(double v) { return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

// Only these three modes turn on ellipsizing; the wrap modes merely clip the lines past the limit.
bool truncates(LineBreakMode m) {
    return m == LineBreakMode::TruncateHead || m == LineBreakMode::TruncateTail || m == LineBreakMode::TruncateMiddle;
}

struct LineInfo {
    double bottom = 0;
    double left = 0;
    double width = 0;
};

// Converts each line's logical extents from pango units to points. bottom is the line's lower edge
// measured from the layout's top, so the last visible line's bottom is the text's height. The
// do-while reads the first line before asking for the next.
std::vector<LineInfo> lineInfo(PangoLayout* l) {
    std::vector<LineInfo> out;
    PangoLayoutIter* it = pango_layout_get_iter(l);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        out.push_back({double(logical.y + logical.height) / PANGO_SCALE, double(logical.x) / PANGO_SCALE,
                       double(logical.width) / PANGO_SCALE});
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return out;
}

}  // namespace

// Built on the first call and kept for the process. At 72 dpi a font size in points equals one
// layout unit, and every layout inherits the zh-cn language set here.
PangoContext* TextLayout::context() {
    static PangoContext* ctx = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* c = pango_font_map_create_context(map);
        pango_cairo_context_set_resolution(c, 72);
        cairo_font_options_t* o = cairo_font_options_create();
        // Unhinted metrics: the same layout measures alike at every drawing scale.
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, o);
        cairo_font_options_destroy(o);
        PangoLanguage* zh = pango_language_from_string("zh-cn");
        pango_context_set_language(c, zh);
        return c;
    }();
    return ctx;
}

TextLayout::TextLayout(const AttributedString& text, const TextStyle& style, double width, double maxHeight)
    : style_(style), width_(width), maxHeight_(maxHeight) {
    build(text);
}

TextLayout::TextLayout(const std::string& text, const TextStyle& style, double width, double maxHeight)
    : style_(style), width_(width), maxHeight_(maxHeight) {
    build(AttributedString(text));
}

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

std::uint64_t TextLayout::laidOutBytes() { return g_laidOutBytes; }

void TextLayout::build(const AttributedString& text) {
    layout_ = pango_layout_new(context());
    const std::string& s = text.string();
    g_laidOutBytes += s.size();
    pango_layout_set_text(layout_, s.c_str(), int(s.size()));
    pango_layout_set_font_description(layout_, style_.font.description());

    PangoAttrList* attrs = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        // Run ranges count code points while pango wants byte offsets; an empty range yields end
        // <= start and is skipped.
        const guint start = guint(text.byteOffset(run.range.location));
        const guint end = guint(text.byteOffset(run.range.end()));
        if (end <= start) continue;
        auto add = [&](PangoAttribute* a) {
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attrs, a);
        };
        if (run.font) add(pango_attr_font_desc_new(run.font->description()));
        if (run.color) {
            add(pango_attr_foreground_new(channel(run.color->r), channel(run.color->g), channel(run.color->b)));
            // The alpha is floored at 1, so a fully transparent colour still gets 1 out of 65535
            // rather than 0.
            add(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(run.color->a))));
        }
        if (run.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (run.strikethrough) add(pango_attr_strikethrough_new(TRUE));
        // Kerning in points is scaled to pango units: 1.5 becomes 1536.
        if (run.kern) add(pango_attr_letter_spacing_new(int(*run.kern * PANGO_SCALE)));
    }
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);

    const ParagraphStyle* para = text.paragraphStyle();
    // A paragraph style's spacing wins over the style's, even when it is 0.
    const double spacing = para ? para->lineSpacing : style_.lineSpacing;
    if (spacing > 0) pango_layout_set_spacing(layout_, int(spacing * PANGO_SCALE));
    TextAlignment align = style_.alignment;
    // Natural in the paragraph defers to the style's alignment. Justified only turns on justify
    // and leaves pango's default alignment in place.
    if (para && para->alignment != TextAlignment::Natural) align = para->alignment;
    switch (align) {
        case TextAlignment::Center: pango_layout_set_alignment(layout_, PANGO_ALIGN_CENTER); break;
        case TextAlignment::Right: pango_layout_set_alignment(layout_, PANGO_ALIGN_RIGHT); break;
        case TextAlignment::Justified: pango_layout_set_justify(layout_, TRUE); break;
        default: pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT); break;
    }
    const LineBreakMode mode = style_.lineBreakMode;
    // CharWrap breaks anywhere. Every other mode breaks at words and falls back to characters for
    // a word too long for the width. A width of -1 turns wrapping off.
    if (width_ > 0) {
        pango_layout_set_width(layout_, int(width_ * PANGO_SCALE));
        pango_layout_set_wrap(layout_, mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout_, -1);
    }

    // Empty text keeps zero line counts and is never truncated.
    if (s.empty()) {
        size_ = {0, 0};
        return;
    }

    auto lines = lineInfo(layout_);
    fullLines_ = int(lines.size());
    int visible = fullLines_;
    // With line bottoms 17, 34 and 51 and maxHeight 40, fit is 2. The 0.5 slack admits a line that
    // overshoots by rounding, and max(1, fit) shows the first line even when it does not fit.
    if (style_.numberOfLines > 0) visible = std::min(visible, style_.numberOfLines);
    if (maxHeight_ > 0) {
        int fit = 0;
        while (fit < fullLines_ && lines[std::size_t(fit)].bottom <= maxHeight_ + 0.5) ++fit;
        visible = std::min(visible, std::max(1, fit));
    }
    if (visible < fullLines_ && truncates(mode) && (width_ > 0 || visible > 0)) {
        // pango ellipsizes only a layout that has a width, so the width becomes the widest visible
        // line rounded up: 120.3 points becomes 121.
        if (width_ <= 0) {
            // A single unbounded line that is cut short still shows the ellipsis at its end.
            double w = 0;
            for (int i = 0; i < visible; ++i) w = std::max(w, lines[std::size_t(i)].width);
            pango_layout_set_width(layout_, int(std::ceil(w) * PANGO_SCALE));
        }
        pango_layout_set_ellipsize(layout_, mode == LineBreakMode::TruncateHead     ? PANGO_ELLIPSIZE_START
                                            : mode == LineBreakMode::TruncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                    : PANGO_ELLIPSIZE_END);
        // A negative height asks pango for at most that many lines, ellipsizing the last.
        // Ellipsizing changes the extents, so they are read again.
        pango_layout_set_height(layout_, -visible);
        lines = lineInfo(layout_);
        visible = std::min<int>(visible, int(lines.size()));
        truncated_ = true;
    } else if (visible < fullLines_) {
        truncated_ = true;  // clipped: the lines past `visible` are not drawn
    }
    if (pango_layout_is_ellipsized(layout_)) truncated_ = true;
    lines_ = visible;
    // 1e300 marks that no line was read. Otherwise offsetX_ is the leftmost visible line's left
    // edge, which is where alignment shifted the text.
    double w = 0, left = 1e300;
    for (int i = 0; i < visible && i < int(lines.size()); ++i) {
        w = std::max(w, lines[std::size_t(i)].width);
        left = std::min(left, lines[std::size_t(i)].left);
    }
    offsetX_ = left == 1e300 ? 0 : left;
    size_ = {w, visible > 0 ? lines[std::size_t(visible - 1)].bottom : 0};
}

namespace {

// The separators \x01, \x02 and \x03 open the style, each run and the paragraph style, so fields
// from different sections cannot run together into the same key.
std::string cacheKey(const AttributedString& text, const TextStyle& st, Size maxSize) {
    std::string key = text.string();
    char buf[160];
    std::snprintf(buf, sizeof buf, "\x01%d|%.3f|%d|%d|%.3f|%.3f|%.3f", int(st.font.weight()), st.font.size(),
                  int(st.lineBreakMode), st.numberOfLines, st.lineSpacing, maxSize.width, maxSize.height);
    key += buf;
    for (const auto& r : text.runs()) {
        std::snprintf(buf, sizeof buf, "\x02%zu,%zu,%d,%.3f,%d%d%.2f", r.range.location, r.range.length,
                      r.font ? int(r.font->weight()) : -1, r.font ? r.font->size() : 0.0, r.underline ? 1 : 0,
                      r.strikethrough ? 1 : 0, r.kern ? *r.kern : 0.0);
        key += buf;
    }
    if (const auto* p = text.paragraphStyle()) {
        std::snprintf(buf, sizeof buf, "\x03%.3f", p->lineSpacing);
        key += buf;
    }
    return key;
}

}  // namespace

// On a miss the text is laid out in full. A full cache is cleared outright rather than trimmed,
// and a key longer than 256 KiB (4 MiB / 16) is returned without being stored.
Size TextLayout::measure(const AttributedString& text, const TextStyle& style, Size maxSize) {
    // Bounded by its keys' bytes as well as their number: the keys hold the texts.
    constexpr std::size_t kMaxEntries = 8192;
    constexpr std::size_t kMaxBytes = std::size_t(4) << 20;
    static std::unordered_map<std::string, Size> cache;
    static std::size_t cachedBytes = 0;
    std::string key = cacheKey(text, style, maxSize);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    TextLayout l(text, style, maxSize.width, maxSize.height);
    Size s = l.size();
    if (key.size() > kMaxBytes / 16) return s;  // a text that long is seldom measured twice
    if (cache.size() >= kMaxEntries || cachedBytes + key.size() > kMaxBytes) {
        cache.clear();
        cachedBytes = 0;
    }
    cachedBytes += key.size();
    cache.emplace(std::move(key), s);
    return s;
}

Size TextLayout::measure(const std::string& text, const Font& font, Size maxSize, int numberOfLines,
                         double lineSpacing) {
    TextStyle st;
    st.font = font;
    st.numberOfLines = numberOfLines;
    st.lineSpacing = lineSpacing;
    // Unlimited lines word-wrap, and any line limit truncates the tail. A height limit forces tail
    // truncation whatever the line count.
    st.lineBreakMode = numberOfLines == 0 ? LineBreakMode::WordWrap : LineBreakMode::TruncateTail;
    if (maxSize.height > 0) st.lineBreakMode = LineBreakMode::TruncateTail;
    return measure(AttributedString(text), st, maxSize);
}

// Passes 0 for both numberOfLines and the height, so the only bound is the wrap width.
double TextLayout::heightForWidth(const std::string& text, const Font& font, double width, double lineSpacing) {
    return measure(text, font, {width, 0}, 0, lineSpacing).height;
}

}  // namespace kit
