#pragma once
// The folder part of a path, as the help and folder commands hand it on.

#include <string>

namespace commands {

// The text up to its last "/", without that "/" unless it is the first byte or follows another "/":
// "/games/orvantel/orvantel" and "/games/orvantel/" both give "/games/orvantel", while the root "/"
// and "/orvantel" give "/". A text without "/" gives "". The search for the last "/" walks the text by
// Shift-JIS characters, so a lead byte never hides the separator after it.
std::string FolderWithoutTrailingSeparator(const std::string& path);

} // namespace commands
