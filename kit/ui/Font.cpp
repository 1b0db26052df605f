/*
 * Maps every font name to one installed family, at a weight read from the name. It caches pango
 * descriptions and metrics in process-wide maps keyed by (weight, size), so differently named
 * fonts with the same weight and size share one entry. Metrics come from the shared TextLayout
 * context. Line height comes from the laid-out extents of a sample text. Text sizes go through
 * TextLayout::measure.
 */
#include "kit/ui/Font.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <utility>

#include "kit/ui/TextLayout.h"

namespace kit {

namespace {

// The name is lowercased first, so "Bold", "BOLD" and "bold" all match.
FontWeight weightForName(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (n.find("bold") != std::string::npos || n.find("heavy") != std::string::npos ||
        n.find("black") != std::string::npos)
        return FontWeight::Bold;
    // Hiragino weights: W0-W3 regular, W6 and up bold.
    auto w = n.rfind("-w");
    // The last "-w" followed by a digit decides: "HiraKakuProN-W6" gives Bold and
    // "HiraKakuProN-W3" gives Regular.
    if (w != std::string::npos && w + 2 < n.size() && std::isdigit(static_cast<unsigned char>(n[w + 2])))
        return n[w + 2] >= '6' ? FontWeight::Bold : FontWeight::Regular;
    if (n.find("medium") != std::string::npos || n.find("semibold") != std::string::npos)
        return FontWeight::Medium;
    return FontWeight::Regular;
}

struct DescFree {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

struct Metrics {
    double ascent = 0, descent = 0, lineHeight = 0;
};

}  // namespace

// A size of zero or less falls back to kDefaultSize, 17.
Font::Font(std::string name, double size) : name_(std::move(name)), size_(size > 0 ? size : kDefaultSize) {
    weight_ = weightForName(name_);
}

PangoFontDescription* Font::description() const {
    static std::map<std::pair<int, long>, std::unique_ptr<PangoFontDescription, DescFree>> cache;
    // The size is rounded to 1/1024 point, so 17 gives the key (weight, 17408). The name is not
    // part of the key.
    const std::pair<int, long> key{int(weight_), std::lround(size_ * 1024)};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, kInstalledFamily);
    pango_font_description_set_absolute_size(d, size_ * PANGO_SCALE);
    pango_font_description_set_weight(d, weight_ == FontWeight::Bold     ? PANGO_WEIGHT_BOLD
                                         : weight_ == FontWeight::Medium ? PANGO_WEIGHT_MEDIUM
                                                                         : PANGO_WEIGHT_NORMAL);
    // The map owns the description and frees it through DescFree. Nothing shown erases entries, so
    // the returned pointer stays valid.
    cache.emplace(key, std::unique_ptr<PangoFontDescription, DescFree>(d));
    return d;
}

static const Metrics& metricsFor(const Font& f) {
    static std::map<std::pair<int, long>, Metrics> cache;
    const std::pair<int, long> key{int(f.weight()), std::lround(f.size() * 1024)};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Metrics m;
    PangoFontMetrics* pm = pango_context_get_metrics(TextLayout::context(), f.description(), nullptr);
    // Pango reports in its own units; dividing by PANGO_SCALE converts them to points.
    m.ascent = double(pango_font_metrics_get_ascent(pm)) / PANGO_SCALE;
    m.descent = double(pango_font_metrics_get_descent(pm)) / PANGO_SCALE;
    pango_font_metrics_unref(pm);
    PangoLayout* l = pango_layout_new(TextLayout::context());
    pango_layout_set_font_description(l, f.description());
    pango_layout_set_text(l, "Ag\xe5\x9b\xbd", -1);
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    // Line height is the logical height of one laid-out line of the sample text, not ascent plus
    // descent.
    m.lineHeight = double(logical.height) / PANGO_SCALE;
    g_object_unref(l);
    return cache.emplace(key, m).first->second;
}

double Font::ascender() const { return metricsFor(*this).ascent; }
double Font::descender() const { return metricsFor(*this).descent; }
double Font::lineHeight() const { return metricsFor(*this).lineHeight; }

Size Font::sizeOfText(const std::string& text) const { return TextLayout::measure(text, *this, {0, 0}, 1); }

}  // namespace kit
