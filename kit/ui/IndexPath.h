/*
 * Names a table cell by section and row. It orders by section first, then row, and gives equality,
 * a "[section,row]" text form and a hash, so it can key both ordered and unordered containers.
 */
#pragma once
#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace kit {

// A row of a table: section, then row within the section.
struct IndexPath {
    int section = 0;
    int row = 0;

    IndexPath() = default;
    // The row comes before the section here, though the fields store the section first. forRow
    // keeps the same argument order.
    IndexPath(int rowIndex, int sectionIndex) : section(sectionIndex), row(rowIndex) {}
    static IndexPath forRow(int row, int section) { return IndexPath(row, section); }

    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend auto operator<=>(const IndexPath& a, const IndexPath& b) {
        if (auto c = a.section <=> b.section; c != 0) return c;
        return a.row <=> b.row;
    }
    std::string toString() const {
        std::string text = "[";
        text.append(std::to_string(section)).append(",").append(std::to_string(row)).append("]");
        return text;
    }
};

}  // namespace kit

template <>
struct std::hash<kit::IndexPath> {
    std::size_t operator()(const kit::IndexPath& p) const noexcept {
        // The section fills the high 32 bits. The row passes through unsigned, so a negative row
        // fills only the low 32 bits instead of sign-extending over the section.
        return std::hash<long long>()((static_cast<long long>(p.section) << 32) ^ static_cast<unsigned>(p.row));
    }
};
