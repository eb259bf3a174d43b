#include "files/format/TextStream.h"

#include "files/format/AtomicFile.h"

namespace {

std::string openingLine(std::string_view tag) { return "<" + std::string(tag) + ">"; }
std::string closingLine(std::string_view tag) { return "</" + std::string(tag) + ">"; }

// The value of `line` for `key`, or false when the line holds no such key.
bool lineValue(std::string_view line, std::string_view key, std::string_view& valueOut) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view left = line.substr(0, eq);
    while (!left.empty() && left.front() == ' ') left.remove_prefix(1);
    if (left != key) return false;
    valueOut = line.substr(eq + 1);
    return true;
}

}  // namespace

TextStream::TextStream() : separator_(localeDecimalSeparator()) {}

bool TextStream::findValue(const Text_& source, std::string_view key, std::string_view& valueOut) {
    for (const std::string& line : source) {
        if (lineValue(line, key, valueOut)) return true;
    }
    return false;
}

bool TextStream::findBlock(const Text_& source, std::string_view tag, std::size_t from, int& begin, int& end) {
    const std::string open = openingLine(tag);
    const std::string close = closingLine(tag);
    int start = -1;
    for (int i = static_cast<int>(from); i <= source.top(); ++i) {
        const std::string& line = source.get(i);
        if (start >= 0 && line.find(close) != std::string::npos) {
            begin = start;
            end = i;
            return true;
        }
        if (line.find(open) != std::string::npos) start = i;
    }
    return false;
}

bool TextStream::value(std::string_view key, int& field) {
    if (writing_) {
        writeLine(std::string(key) + "=" + intToText(field));
        return true;
    }
    std::string_view text;
    if (!findValue(lines, key, text)) return false;
    field = textToInt(text);
    return true;
}

bool TextStream::value(std::string_view key, bool& field) {
    if (writing_) {
        writeLine(std::string(key) + "=" + boolToText(field));
        return true;
    }
    std::string_view text;
    if (!findValue(lines, key, text)) return false;
    field = textToBool(text);
    return true;
}

bool TextStream::value(std::string_view key, double& field) {
    if (writing_) {
        writeLine(std::string(key) + "=" + floatToText(field, separator_));
        return true;
    }
    std::string_view text;
    if (!findValue(lines, key, text)) return false;
    field = textToFloat(text, separator_);
    return true;
}

bool TextStream::value(std::string_view key, std::string& field) {
    if (writing_) {
        writeLine(std::string(key) + "=" + field);
        return true;
    }
    std::string_view text;
    if (!findValue(lines, key, text)) return false;
    field = std::string(text);
    return true;
}

bool TextStream::readList(std::string_view name, Llist<std::string>& list) {
    list.clear();
    int begin = 0;
    int end = 0;
    if (!findBlock(lines, name, 0, begin, end)) return false;
    for (int i = begin + 1; i < end; ++i) {
        std::string_view text;
        if (lineValue(lines.get(i), "i", text)) list.add(std::string(text));
    }
    return true;
}

bool TextStream::intList(std::string_view name, Llist<int>& list) {
    if (writing_) {
        writeLine(openingLine(name));
        for (int element : list) writeLine("i=" + intToText(element));
        writeLine(closingLine(name));
        return true;
    }
    Llist<std::string> texts;
    const bool found = readList(name, texts);
    list.clear();
    for (const std::string& text : texts) list.add(textToInt(text));
    return found;
}

bool TextStream::textList(std::string_view name, Llist<std::string>& list) {
    if (writing_) {
        writeLine(openingLine(name));
        for (const std::string& element : list) writeLine("i=" + element);
        writeLine(closingLine(name));
        return true;
    }
    return readList(name, list);
}

bool TextStream::object(std::string_view tag, TextStream& child) {
    child.writing_ = writing_;
    child.separator_ = separator_;
    if (writing_) {
        if (&child == this) {
            // The object's own lines go straight into this stream.
            if (!tag.empty()) writeLine(openingLine(tag));
            child.exchange();
            if (!tag.empty()) writeLine(closingLine(tag));
            return true;
        }
        child.lines.clear();
        if (!tag.empty()) writeLine(openingLine(tag));
        child.exchange();
        for (const std::string& line : child.lines) lines.add(line);
        if (!tag.empty()) writeLine(closingLine(tag));
        return true;
    }
    bool found = true;
    if (&child == this) {
        // Reading an object from its own lines: narrow to the block, then restore.
        const Text_ own = lines;
        if (!tag.empty()) {
            int begin = 0;
            int end = 0;
            found = findBlock(own, tag, 0, begin, end);
            lines.clear();
            for (int i = begin + 1; found && i < end; ++i) lines.add(own.get(i));
        }
        exchange();
        lines = own;
        return found;
    }
    if (tag.empty()) {
        child.lines = lines;
    } else {
        child.lines.clear();
        int begin = 0;
        int end = 0;
        found = findBlock(lines, tag, 0, begin, end);
        if (found) {
            child.lines.setCapacity(end - begin - 1, false);
            for (int i = begin + 1; i < end; ++i) child.lines.add(lines.get(i));
        }
    }
    child.exchange();
    return found;
}

Text_ splitLines(std::string_view contents) {
    Text_ result;
    std::size_t estimate = 0;
    for (char c : contents) estimate += c == '\n';
    result.setCapacity(static_cast<int>(estimate + 1), false);
    std::size_t start = 0;
    while (start < contents.size()) {
        auto pos = contents.find('\n', start);
        if (pos == std::string_view::npos) pos = contents.size();
        std::string_view line = contents.substr(start, pos - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        result.add(std::string(line));
        start = pos + 1;
    }
    return result;
}

namespace {

void buildLines(TextStream& object, std::string_view tag) {
    object.setWriting(true);
    object.lines.clear();
    object.lines.add(openingLine(tag));
    object.exchange();
    object.lines.add(closingLine(tag));
}

bool readLines(TextStream& object, std::string_view tag, Text_ all) {
    // Trailing lines made only of control characters (empty lines among them) are dropped.
    while (!all.empty()) {
        const std::string& last = all.get(all.top());
        bool control = true;
        for (unsigned char c : last) control = control && c < 32;
        if (!control) break;
        all.remove(all.top());
    }
    if (all.empty() || all.get(0) != openingLine(tag)) return false;
    object.setWriting(false);
    int begin = 0;
    int end = 0;
    object.lines.clear();
    if (TextStream::findBlock(all, tag, 0, begin, end)) {
        object.lines.setCapacity(end - begin - 1, false);
        for (int i = begin + 1; i < end; ++i) object.lines.add(all.get(i));
    }
    object.exchange();
    object.lines = std::move(all);
    return true;
}

std::string joinLines(const Text_& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

std::string saveToText(TextStream& object, std::string_view tag) {
    buildLines(object, tag);
    return joinLines(object.lines);
}

bool loadFromText(TextStream& object, std::string_view tag, std::string_view text) {
    return readLines(object, tag, splitLines(text));
}

bool saveToFile(TextStream& object, std::string_view tag, const std::string& path) {
    buildLines(object, tag);
    if (path.empty()) return true;
    return writeFileAtomically(path, joinLines(object.lines));
}

bool loadFromFile(TextStream& object, std::string_view tag, const std::string& path) {
    if (path.empty()) return readLines(object, tag, object.lines);
    std::string contents;
    if (!readWholeFile(path, contents)) return false;
    return readLines(object, tag, splitLines(contents));
}
