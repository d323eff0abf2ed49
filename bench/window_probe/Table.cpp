/*
 * Builds a plain text table whose first stored row is the header. Render pads each column to its
 * widest cell plus two spaces, trims trailing blanks and underlines the header.
 */
#include "bench/window_probe/Table.h"

#include <algorithm>
#include <cstdio>

namespace bench {

Table::Table(std::vector<std::string> header) {
    rows_.push_back(std::move(header));
}

void Table::AddRow(std::vector<std::string> row) {
    rows_.push_back(std::move(row));
}

std::string Table::Render() const {
    std::vector<std::size_t> widths;
    for (const auto& row : rows_) {
        // Rows may differ in length, so widths grows to the longest row and every column index is
        // covered.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    std::string text;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const auto& row = rows_[index];
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            line += std::string(widths[column] - row[column].size() + 2, ' ');
        }
        // Drops the padding after the last cell; a line of blanks only becomes empty.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
        if (index == 0) {
            std::size_t total = 0;
            for (const std::size_t width : widths) {
                total += width + 2;
            }
            // The rule covers every column and the gaps between them, but not the last gap: widths
            // 3 and 5 give 3+2+5+2−2 = 10 dashes.
            text += std::string(total - 2, '-') + "\n";
        }
    }
    return text;
}

std::string Fixed(double value, int decimals, bool sign) {
    char buffer[64];
    // The precision comes from the argument through "*": Fixed(-0.5, 3, true) gives "-0.500", and
    // Fixed(2, 1, true) gives "+2.0".
    std::snprintf(buffer, sizeof buffer, sign ? "%+.*f" : "%.*f", decimals, value);
    return buffer;
}

} // namespace bench
