#pragma once
// Splits a text held in a byte buffer at a marker, in place. The help command cuts " (x86)" out of the
// Program Files folder this way to find the second folder a Chrome may be installed in.

#include <span>
#include <string_view>

namespace commands {

// Splits the zero-terminated text in `source` at the first occurrence of `marker`, found by a plain
// byte search (not double-byte aware).
// - Found at byte i: `destination` gets the first i bytes; `source` keeps only the text after the
//   marker and after the spaces that directly follow it.
// - Not found: `destination` gets the whole text and `source` is emptied.
// A buffer without a terminator holds a text that fills it. Nothing is written past either buffer: a
// destination too small for its part gets as much as fits, terminated. The two buffers must not overlap.
void SplitAt(std::span<char> destination, std::span<char> source, std::string_view marker);

} // namespace commands
