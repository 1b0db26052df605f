/*
 * Holds an RGBA colour as four doubles and builds it from grey levels, 0-255 integer channels or a
 * packed 0xRRGGBB value, each with an optional alpha.
 */
#pragma once

namespace kit {

// RGBA, components 0-1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color&, const Color&) = default;
    static Color clear() { return {0, 0, 0, 0}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color gray(double w, double alpha = 1) { return {w, w, w, alpha}; }
    static Color rgb(int r, int g, int b, double alpha = 1) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
    static Color hex(unsigned rgb, double alpha = 1) {
        // For hex(0x3366CC) this gives r = 51/255 = 0.2, g = 102/255 = 0.4, b = 204/255 = 0.8.
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    bool isClear() const { return a <= 0; }
};

}  // namespace kit
