#pragma once
#include <string>

#include "kit/ui/AttributedString.h"

// A left-aligned text whose lines stand `lineSpacing` points apart; the
// label gives it its font and colour.
inline kit::AttributedString spacedText(std::string text, double lineSpacing) {
    kit::AttributedString s(std::move(text));
    kit::ParagraphStyle paragraph;
    paragraph.lineSpacing = lineSpacing;
    paragraph.alignment = kit::TextAlignment::Left;
    s.setParagraphStyle(paragraph);
    return s;
}
