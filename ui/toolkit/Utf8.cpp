/*
 * Helpers for UTF-8 text addressed by byte offsets: stepping, snapping, counting, decoding,
 * encoding and repair. sequenceLength is the single check for a well-formed sequence. Each caller
 * treats a byte it rejects as a one-byte character of its own: next steps over it, decode gives
 * U+FFFD and sanitize replaces it with U+FFFD. This way, walks over damaged text always make
 * progress.
 */
#include "ui/toolkit/Utf8.h"

namespace Utf8 {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// The length of a well-formed sequence starting at `offset`, or 0.
int sequenceLength(std::string_view text, std::size_t offset) {
    // A stray continuation byte, and lead bytes from 0xF8 up, fall to the final else and return 0.
    const auto c = static_cast<unsigned char>(text[offset]);
    int n = 0;
    std::uint32_t minimum = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the text's end counts as damage.
    if (offset + n > text.size()) return 0;
    // The shift keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9 the result is 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = c & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        const auto d = static_cast<unsigned char>(text[offset + i]);
        if (!isContinuation(d)) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are damage.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

int next(std::string_view text, int offset) {
    const int size = static_cast<int>(text.size());
    if (offset >= size) return size;
    if (offset < 0) return 0;
    const int n = sequenceLength(text, static_cast<std::size_t>(offset));
    // A damaged byte advances by exactly one.
    return offset + (n > 0 ? n : 1);
}

int previous(std::string_view text, int offset) {
    if (offset <= 0) return 0;
    // Snapping first means an offset inside a sequence steps back from that sequence's lead byte.
    offset = snap(text, offset);
    // The loop looks back at most 4 bytes for a lead byte whose sequence ends exactly at the
    // offset.
    for (int p = offset - 1; p >= 0 && offset - p <= 4; --p)
        if (!isContinuation(static_cast<unsigned char>(text[p])) && next(text, p) == offset) return p;
    // A stray continuation byte counts as one character of its own.
    return offset - 1;
}

int snap(std::string_view text, int offset) {
    const int size = static_cast<int>(text.size());
    if (offset <= 0) return 0;
    if (offset >= size) return size;
    // An offset inside a well-formed sequence moves back to its lead; for "é" at 0..1, snap(1)
    // gives 0. A continuation byte with no valid lead within 3 bytes before it stays put as a
    // character of its own.
    if (!isContinuation(static_cast<unsigned char>(text[offset]))) return offset;
    for (int p = offset - 1; p >= 0 && offset - p < 4; --p)
        if (!isContinuation(static_cast<unsigned char>(text[p]))) return next(text, p) > offset ? p : offset;
    return offset;
}

int length(std::string_view text) {
    int count = 0;
    // Each damaged byte counts as one character.
    for (int p = 0; p < static_cast<int>(text.size()); p = next(text, p)) ++count;
    return count;
}

int offsetOfCharacter(std::string_view text, int count) {
    int p = 0;
    // A count of 0 or less gives 0, and a count past the end gives the text's size.
    for (int i = 0; i < count && p < static_cast<int>(text.size()); ++i) p = next(text, p);
    return p;
}

std::uint32_t decode(std::string_view text, int offset) {
    // An offset outside the text decodes to 0.
    if (offset < 0 || offset >= static_cast<int>(text.size())) return 0;
    const int n = sequenceLength(text, static_cast<std::size_t>(offset));
    if (n == 0) return 0xFFFD;
    const auto c = static_cast<unsigned char>(text[offset]);
    if (n == 1) return c;
    std::uint32_t cp = c & (0x7F >> n);
    for (int i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[offset + i]) & 0x3F);
    return cp;
}

void append(std::string& out, std::uint32_t cp) {
    // Surrogates and values past 0x10FFFF are written as U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t p = 0; p < text.size();) {
        const int n = sequenceLength(text, p);
        if (n == 0) {
            // Each damaged byte becomes three bytes, so the output can be longer than the input.
            append(out, 0xFFFD);
            ++p;
        } else {
            out.append(text.substr(p, static_cast<std::size_t>(n)));
            p += static_cast<std::size_t>(n);
        }
    }
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace Utf8
