#pragma once
// The program's texts are Shift-JIS (code page 932) bytes; Qt's widgets hold Unicode. These routines
// convert at the widget boundary, so that every text the game and the settings read from a widget is
// the byte string the same text has in code page 932.

#include <cstddef>
#include <string>

#include <QString>

namespace window {

// A byte that starts a double-byte character when a trail byte follows it.
constexpr bool IsShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A byte that may stand second in a double-byte character. ASCII punctuation below 0x40 (among it
// "/") never can.
constexpr bool IsShiftJisTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// The length in bytes (1 or 2) of the character that starts at `position` of `text`.
std::size_t ShiftJisCharLength(const std::string& text, std::size_t position);

// Bytes that form no character of code page 932 become U+FFFD each.
QString FromShiftJis(const std::string& bytes);

// A character that code page 932 cannot hold becomes one "?" (as Windows writes it too); ASCII is
// taken over byte for byte.
std::string ToShiftJis(const QString& text);

} // namespace window
