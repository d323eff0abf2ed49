#pragma once
// A plain text table: a header row, then rows, columns padded to their widest cell.

#include <string>
#include <vector>

namespace bench {

class Table {
public:
    explicit Table(std::vector<std::string> header);
    void AddRow(std::vector<std::string> row);
    std::string Render() const;

private:
    std::vector<std::vector<std::string>> rows_;
};

// Fixed-point text: Fixed(1.2345, 2) is "1.23"; with `sign`, positive values get a "+".
std::string Fixed(double value, int decimals, bool sign = false);

} // namespace bench
