#pragma once
// Byte-string text routines shared by the whole program. Texts are Shift-JIS (code page 932) bytes;
// lengths count bytes and positions are 1-based byte positions. None of them fails: every input,
// empty texts and out-of-range counts included, has a defined result.

#include <cstdint>
#include <string>

namespace text {

// The bytes from `start` (1-based, raised to 1 when below) for `count` bytes, cut at the end of the text.
std::string MidText(const std::string& text, int start, int count);

// 1-based position of `needle` in `haystack`, 0 when absent. A match only starts where a character
// starts: the walk steps over double-byte Shift-JIS characters.
int FindText(const std::string& needle, const std::string& haystack);

std::string LeftText(int count, const std::string& text);
std::string RightText(int count, const std::string& text);

// Cuts the text before the first `delimiter` off the front of `buffer` and returns it; `buffer` keeps
// what follows the delimiter. Without a delimiter the whole buffer is the head and `buffer` empties.
std::string CutHead(const std::string& delimiter, std::string& buffer);

// Keeps the ASCII digits and full stops, byte by byte ("Panel12" gives "12").
std::string KeepDigits(const std::string& text);

// Reads a leading decimal integer as atol does in the classic locale; 32-bit wrap-around, 0 for none.
std::int32_t TextToInt(const std::string& text);

// Reads a leading decimal number as strtod does in the classic locale (no hexadecimal form), rounded
// to single precision; 0 for none. Always finite (see the definition for infinities and NaN).
float TextToFloat(const std::string& text);

} // namespace text
