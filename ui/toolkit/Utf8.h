#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Small helpers for UTF-8 text. Offsets are byte offsets; "boundary" means
/// the first byte of a character (or the end of the text).
namespace Utf8 {

/// The offset of the character after the one at `offset` (the end stays the end).
int next(std::string_view text, int offset);
/// The offset of the character before `offset` (0 stays 0).
int previous(std::string_view text, int offset);
/// `offset` clamped into the text and moved back onto a character boundary.
int snap(std::string_view text, int offset);
/// The number of characters.
int length(std::string_view text);
/// The offset after the first `count` characters (the end when there are fewer).
int offsetOfCharacter(std::string_view text, int count);
/// The code point at `offset`; U+FFFD for a damaged sequence.
std::uint32_t decode(std::string_view text, int offset);
void append(std::string& out, std::uint32_t codePoint);
/// The text with every damaged sequence replaced by U+FFFD, so that
/// everything downstream may trust the encoding.
std::string sanitize(std::string_view text);
/// Lower case for ASCII letters; other characters unchanged.
std::string asciiLower(std::string_view text);

}  // namespace Utf8
