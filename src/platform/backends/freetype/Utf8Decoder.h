#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// What malformed UTF-8 reads as.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Reads the code point that starts at `pos` (which must be inside `text`) and moves `pos` past
// it, never past the end. A malformed sequence (a stray continuation byte, a sequence cut short
// by another byte or by the end, an overlong form, a surrogate, a value above U+10FFFF) reads as
// U+FFFD and consumes its longest valid beginning, at least one byte, so that the bytes after
// a fault are read again as the start of what follows.
char32_t NextCodePoint(std::string_view text, size_t& pos);

}  // namespace platform
