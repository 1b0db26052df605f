#pragma once
#include <string>

#include "kit/ui/Geometry.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace kit {

enum class FontWeight { Regular, Medium, Bold };

// A font as the application names it ("HiraKakuProN-W3", "Helvetica", the
// system font...) at a size in points. Every name maps to one installed CJK
// family (kInstalledFamily); bold names and the bold system font map to its
// bold weight. Never fails: an unknown name falls back to the same family.
class Font {
public:
    static constexpr const char* kInstalledFamily = "WenQuanYi Micro Hei";
    static constexpr double kDefaultSize = 17;  // a label's default font

    Font() : Font(systemName(), kDefaultSize) {}
    Font(std::string name, double size);
    static Font named(const std::string& name, double size) { return Font(name, size); }
    static Font system(double size) { return Font(systemName(), size); }
    static Font boldSystem(double size) { return Font(boldSystemName(), size); }
    static const char* systemName() { return ".SystemFont"; }
    static const char* boldSystemName() { return ".SystemFont-Bold"; }

    const std::string& name() const { return name_; }
    double size() const { return size_; }
    FontWeight weight() const { return weight_; }
    bool isBold() const { return weight_ == FontWeight::Bold; }
    Font withSize(double size) const { return Font(name_, size); }
    // The installed family actually drawn.
    std::string family() const { return kInstalledFamily; }

    // Metrics of the installed face at this size (points).
    double ascender() const;
    double descender() const;  // positive, below the baseline
    double lineHeight() const;
    // One line of text, unwrapped.
    Size sizeOfText(const std::string& text) const;
    double widthOfText(const std::string& text) const { return sizeOfText(text).width; }

    // Cached description for pango (owned by a process-wide cache).
    PangoFontDescription* description() const;

    friend bool operator==(const Font& a, const Font& b) { return a.name_ == b.name_ && a.size_ == b.size_; }

private:
    std::string name_;
    double size_;
    FontWeight weight_ = FontWeight::Regular;
};

}  // namespace kit
