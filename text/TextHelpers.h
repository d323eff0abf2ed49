#pragma once
// Byte-string text routines shared by the whole program. Texts are Shift-JIS (code page 932) bytes;
// lengths count bytes and positions are 1-based byte positions. None of them fails: every input,
// empty texts and out-of-range counts included, has a defined result.
//
// A double-byte character starts at a byte 0x81-0x9F or 0xE0-0xEF (the JIS X 0208 lead bytes; 0xF0-0xFC
// count as single bytes) that is not the last byte and is followed by a byte 0x40-0xFC other than 0x7F.
// The ranges are fixed and never depend on the process locale.

#include <cstdint>
#include <string>

namespace text {

// The bytes from `start` (1-based, raised to 1 when below) for `count` bytes, cut at the end of the text.
// The count is not reduced when the start is raised: MidText("abcdef", 0, 3) is "abc".
std::string MidText(const std::string& text, int start, int count);

// 1-based position of `needle` in `haystack`, 0 when absent or empty. A match only starts where a
// character starts: the walk steps over double-byte Shift-JIS characters. A match may end inside one.
int FindText(const std::string& needle, const std::string& haystack);

// The first / last `count` bytes; a count of 0 or less gives "", one beyond the length the whole text.
std::string LeftText(int count, const std::string& text);
std::string RightText(int count, const std::string& text);

// Cuts the text before the first `delimiter` off the front of `buffer` and returns it; `buffer` keeps
// what follows the delimiter. Without a delimiter (or with an empty one) the whole buffer is the head
// and `buffer` empties. The delimiter is found by FindText, so it never starts inside a character.
std::string CutHead(const std::string& delimiter, std::string& buffer);

// Keeps the ASCII digits and full stops, byte by byte ("Panel12" gives "12").
std::string KeepDigits(const std::string& text);

// Reads a leading decimal integer as atol does in the classic locale: white space (space, tab, LF, VT,
// FF, CR) skipped, one optional sign, digits. The accumulation wraps modulo 2^32, so "2147483648" reads
// as -2147483648. 0 when no digit follows.
std::int32_t TextToInt(const std::string& text);

// Reads a leading decimal number as strtod does in the classic locale, whatever locale the process has
// set: white space, an optional sign, digits with at most one full stop, an optional exponent
// (e/E, optional sign, digits). The result is the single-precision value nearest to the exact decimal
// number. 0 when no digit is found.
// Always finite:
// - there is no hexadecimal form ("0x10" reads as 0) and INF, INFINITY and NAN are not numbers here
//   (they read as 0);
// - a magnitude that rounds beyond the single-precision range gives +/-FLT_MAX;
// - a magnitude too small even for the smallest subnormal gives a zero of the text's sign, the nearest
//   single-precision value; smaller magnitudes that fit give the nearest subnormal.
float TextToFloat(const std::string& text);

} // namespace text
