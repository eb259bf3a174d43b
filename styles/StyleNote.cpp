#include "styles/StyleNote.h"

#include "files/format/TextConvert.h"

bool StyleNote::overlaps(const StyleNote& other) const {
    return key == other.key && pos < other.pos + other.len - 0.001 && other.pos < pos + len - 0.001;
}

std::string StyleNote::toLine(char decimalSeparator) const {
    return intToText(key) + ";" + intToText(vel) + ";" + intToText(pos) + ";" + floatToText(len, decimalSeparator);
}

StyleNote StyleNote::fromLine(std::string_view line, char decimalSeparator) {
    // Lines are split field by field rather than into a list, so that a line
    // with thousands of separators costs no more than its length.
    StyleNote note;
    int field = 0;
    std::size_t start = 0;
    while (field < 4) {
        const auto end = line.find(';', start);
        const std::string_view text =
            line.substr(start, end == std::string_view::npos ? line.size() - start : end - start);
        switch (field) {
            case 0: note.key = textToInt(text); break;
            case 1: note.vel = textToInt(text); break;
            case 2: note.pos = textToInt(text); break;
            default: note.len = textToFloat(text, decimalSeparator); break;
        }
        ++field;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return note;
}
