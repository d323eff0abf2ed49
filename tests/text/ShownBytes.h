#pragma once
// Renders a byte string readably for failure messages: printable ASCII as is, other bytes as \xNN.

#include <cstdio>
#include <string>

inline std::string Shown(const std::string& bytes) {
    std::string shown = "'";
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x20 && value < 0x7F) {
            shown += byte;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
            shown += escaped;
        }
    }
    return shown + "'";
}
