#pragma once
// A broken property ends the fuzzing run at once: the message names the property, and abort() makes
// libFuzzer keep the input that broke it as a crash file.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Printable ASCII as is, other bytes as \xNN, so that a failing input reads in the log.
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

[[noreturn]] inline void Fail(const std::string& property, const std::string& detail = {}) {
    std::fprintf(stderr, "\nBroken property: %s\n%s\n", property.c_str(), detail.c_str());
    std::abort();
}

inline void Require(bool holds, const char* property, const std::string& detail = {}) {
    if (!holds) {
        Fail(property, detail);
    }
}

} // namespace fuzz
