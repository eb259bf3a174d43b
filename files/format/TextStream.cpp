#include "files/format/TextStream.h"

#include <algorithm>
#include <optional>

#include "files/format/AtomicFile.h"

namespace {

std::string openingLine(std::string_view tag) { return "<" + std::string(tag) + ">"; }
std::string closingLine(std::string_view tag) { return "</" + std::string(tag) + ">"; }

// The index of the first CR or LF at or after `from`, npos when none. A plain
// loop: find_first_of with a set runs a search of the set for every byte.
std::size_t lineBreakFrom(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') return i;
    }
    return std::string_view::npos;
}

// The same answers as lineBreakFrom for positions that only move forward, in
// two fast searches: most files hold no CR at all, so the next one is looked
// for again only once it has been passed.
class LineBreaks {
public:
    explicit LineBreaks(std::string_view text) : text_(text) {}

    std::size_t from(std::size_t start) {
        if (start >= text_.size()) return std::string_view::npos;
        if (nextCr_ != std::string_view::npos && (!crKnown_ || nextCr_ < start)) {
            nextCr_ = text_.find('\r', start);
            crKnown_ = true;
        }
        return std::min(text_.find('\n', start), nextCr_);
    }

private:
    std::string_view text_;
    std::size_t nextCr_ = 0;
    bool crKnown_ = false;
};

// Splits a value line at its first "=" into its key (leading blanks removed)
// and its value; false for lines without "=" (block tags).
bool splitKey(std::string_view line, std::string_view& keyOut, std::string_view& valueOut) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    keyOut = line.substr(0, eq);
    while (!keyOut.empty() && keyOut.front() == ' ') keyOut.remove_prefix(1);
    valueOut = line.substr(eq + 1);
    return true;
}

// The value of `line` for `key`, or false when the line holds no such key.
bool lineValue(std::string_view line, std::string_view key, std::string_view& valueOut) {
    std::string_view left;
    std::string_view value;
    if (!splitKey(line, left, value) || left != key) return false;
    valueOut = value;
    return true;
}

// A text value is one line: a line break inside it would end the value early
// and turn the rest into a line of its own (possibly a key of some other
// field), so each one is written as a blank.
std::string singleLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

TextStream::TextStream() : separator_(localeDecimalSeparator()) {}

TextStream::TextStream(const TextStream& other)
    : lines(other.lines), writing_(other.writing_), separator_(other.separator_) {}

TextStream& TextStream::operator=(const TextStream& other) {
    if (this != &other) {
        lines = other.lines;
        writing_ = other.writing_;
        separator_ = other.separator_;
    }
    return *this;
}

// A hash table from each key to the first line that holds it, so that reading
// k keys over n lines costs n + k steps instead of k times n. It keeps line
// numbers only and compares keys against the lines themselves, so it holds
// 4 bytes per slot. Short line lists are scanned directly.
class TextStream::KeyIndex {
public:
    explicit KeyIndex(const Text_& lines) : lines_(lines) {
        const int count = lines.count();
        if (count < minimumLines) return;
        std::size_t size = 64;
        while (size < static_cast<std::size_t>(count) * 2) size *= 2;
        slots_.assign(size, 0);
        mask_ = size - 1;
        std::string_view key;
        std::string_view value;
        for (int i = 0; i < count; ++i) {
            if (!splitKey(lines.get(i), key, value)) continue;
            std::size_t slot = std::hash<std::string_view>{}(key)&mask_;
            for (;;) {
                const int held = slots_[slot];
                if (held == 0) {
                    slots_[slot] = i + 1;
                    break;
                }
                std::string_view heldKey;
                splitKey(lines.get(held - 1), heldKey, value);
                if (heldKey == key) break;  // the first line with a key wins
                slot = (slot + 1) & mask_;
            }
        }
    }

    bool find(std::string_view key, std::string_view& valueOut) const {
        if (slots_.empty()) return findValue(lines_, key, valueOut);
        std::size_t slot = std::hash<std::string_view>{}(key)&mask_;
        for (;;) {
            const int held = slots_[slot];
            if (held == 0) return false;
            std::string_view heldKey;
            std::string_view value;
            splitKey(lines_.get(held - 1), heldKey, value);
            if (heldKey == key) {
                valueOut = value;
                return true;
            }
            slot = (slot + 1) & mask_;
        }
    }

private:
    static constexpr int minimumLines = 64;

    const Text_& lines_;
    std::vector<int> slots_;  // line number + 1; 0 is an empty slot
    std::size_t mask_ = 0;
};

// Installs an index over an object's current lines for the length of one
// exchange, and puts back the one that was in force before. The index is
// built at the second look-up: an object that reads one key of many lines
// (a page, around its chords) scans them once instead.
class TextStream::IndexScope {
public:
    explicit IndexScope(TextStream& stream) : stream_(stream), saved_(stream.index_) { stream_.index_ = this; }
    ~IndexScope() { stream_.index_ = saved_; }
    IndexScope(const IndexScope&) = delete;
    IndexScope& operator=(const IndexScope&) = delete;

    bool find(std::string_view key, std::string_view& valueOut) {
        if (!index_) {
            if (!scanned_) {
                scanned_ = true;
                return findValue(stream_.lines, key, valueOut);
            }
            index_.emplace(stream_.lines);
        }
        return index_->find(key, valueOut);
    }

private:
    TextStream& stream_;
    std::optional<KeyIndex> index_;
    bool scanned_ = false;
    IndexScope* saved_;
};

bool TextStream::lookUp(std::string_view key, std::string_view& valueOut) const {
    if (index_) return index_->find(key, valueOut);
    return findValue(lines, key, valueOut);
}

void TextStream::readChild(TextStream& child, int begin, int end) {
    child.writing_ = false;
    child.separator_ = separator_;
    child.lines.clear();
    child.lines.setCapacity(end - begin - 1, false);
    for (int i = begin + 1; i < end; ++i) child.lines.add(lines.get(i));
    {
        IndexScope scope(child);
        child.exchange();
    }
    // A child's lines are scratch space; dropping them keeps objects that are
    // copied as a whole (undo snapshots of a session) free of stale text.
    child.lines.clear();
}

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
        // A tag is a whole line. A value line always starts with its key, so
        // a text value holding a tag can never be taken for one.
        if (start >= 0 && line == close) {
            begin = start;
            end = i;
            return true;
        }
        if (line == open) start = i;
    }
    return false;
}

bool TextStream::value(std::string_view key, int& field) {
    if (writing_) {
        writeLine(std::string(key) + "=" + intToText(field));
        return true;
    }
    std::string_view text;
    if (!lookUp(key, text)) return false;
    field = textToInt(text);
    return true;
}

bool TextStream::value(std::string_view key, bool& field) {
    if (writing_) {
        writeLine(std::string(key) + "=" + boolToText(field));
        return true;
    }
    std::string_view text;
    if (!lookUp(key, text)) return false;
    field = textToBool(text);
    return true;
}

bool TextStream::value(std::string_view key, double& field) {
    if (writing_) {
        writeLine(std::string(key) + "=" + floatToText(field, separator_));
        return true;
    }
    std::string_view text;
    if (!lookUp(key, text)) return false;
    field = textToFloat(text, separator_);
    return true;
}

bool TextStream::value(std::string_view key, std::string& field) {
    if (writing_) {
        writeLine(std::string(key) + "=" + singleLine(field));
        return true;
    }
    std::string_view text;
    if (!lookUp(key, text)) return false;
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
        for (const std::string& element : list) writeLine("i=" + singleLine(element));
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
        for (std::string& line : child.lines) lines.add(std::move(line));
        child.lines.clear();
        if (!tag.empty()) writeLine(closingLine(tag));
        return true;
    }
    if (&child == this) {
        // Reading an object from its own lines: narrow to the block, then
        // restore. The lines are moved, not copied, so an index in force for
        // the whole list stays valid once they are back.
        if (tag.empty()) {
            exchange();
            return true;
        }
        Text_ own = std::move(lines);
        lines = Text_();
        int begin = 0;
        int end = 0;
        const bool found = findBlock(own, tag, 0, begin, end);
        if (found) {
            lines.setCapacity(end - begin - 1, false);
            for (int i = begin + 1; i < end; ++i) lines.add(own.get(i));
        }
        {
            IndexScope scope(*this);
            exchange();
        }
        lines = std::move(own);
        return found;
    }
    if (tag.empty()) {
        child.lines = lines;
        {
            IndexScope scope(child);
            child.exchange();
        }
        child.lines.clear();
        return true;
    }
    int begin = 0;
    int end = 0;
    if (findBlock(lines, tag, 0, begin, end)) {
        readChild(child, begin, end);
        return true;
    }
    // A missing block still runs the exchange, over no lines, so every field keeps its value.
    child.lines.clear();
    child.exchange();
    return false;
}

Text_ splitLines(std::string_view contents) {
    Text_ result;
    std::size_t estimate = 0;
    for (char c : contents) estimate += c == '\n' || c == '\r';
    result.setCapacity(static_cast<int>(estimate + 1), false);
    // A line ends at LF, CR LF or a lone CR (files from old Mac editors).
    LineBreaks breaks(contents);
    std::size_t start = 0;
    while (start < contents.size()) {
        auto pos = breaks.from(start);
        if (pos == std::string_view::npos) pos = contents.size();
        result.add(std::string(contents.substr(start, pos - start)));
        if (pos + 1 < contents.size() && contents[pos] == '\r' && contents[pos + 1] == '\n') ++pos;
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

}  // namespace

bool TextStream::readAll(TextStream& object, std::string_view tag, Text_ all) {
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
    const bool found = TextStream::findBlock(all, tag, 0, begin, end);
    // The block's lines are moved into the object for the exchange and back
    // afterwards, so that a large file is held in memory only once.
    const int count = found ? end - begin - 1 : 0;
    object.lines.setCapacity(count, false);
    for (int i = 0; i < count; ++i) object.lines.add(std::move(all.at(begin + 1 + i)));
    {
        IndexScope scope(object);
        object.exchange();
    }
    if (object.lines.count() == count) {
        for (int i = 0; i < count; ++i) all.at(begin + 1 + i) = std::move(object.lines.at(i));
    }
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

std::string saveToText(TextStream& object, std::string_view tag) {
    buildLines(object, tag);
    return joinLines(object.lines);
}

namespace {

// The part of file contents that reading uses: trailing lines made only of
// control characters are cut off before the text is split into lines, and a
// text whose first line is not the opening line is refused at once, so a
// large foreign or damaged file costs one pass over its bytes.
bool usableContents(std::string_view& contents, std::string_view tag) {
    std::size_t last = contents.size();
    while (last > 0 && static_cast<unsigned char>(contents[last - 1]) < 32) --last;
    if (last == 0) return false;
    const auto lineEnd = lineBreakFrom(contents, last);
    if (lineEnd != std::string_view::npos) contents = contents.substr(0, lineEnd);
    return contents.substr(0, lineBreakFrom(contents, 0)) == openingLine(tag);
}

}  // namespace

bool loadFromText(TextStream& object, std::string_view tag, std::string_view text) {
    if (!usableContents(text, tag)) return false;
    return TextStream::readAll(object, tag, splitLines(text));
}

bool blockLineViews(std::string_view text, std::string_view tag, std::vector<std::string_view>& lines) {
    lines.clear();
    if (!usableContents(text, tag)) return false;
    // The same line breaks as splitLines, and the same rule for the block as
    // findBlock: the last opening line before the first closing line after it.
    // (The trailing control lines that reading drops were cut off above.)
    // One pass: the lines after each opening line are gathered, and gathered
    // afresh after a later one.
    const std::string open = openingLine(tag);
    const std::string close = closingLine(tag);
    bool inBlock = false;
    LineBreaks breaks(text);
    std::size_t start = 0;
    while (start < text.size()) {
        auto pos = breaks.from(start);
        if (pos == std::string_view::npos) pos = text.size();
        const std::string_view line = text.substr(start, pos - start);
        if (inBlock && line == close) return true;
        if (line == open) {
            if (!inBlock) lines.reserve(64);
            lines.clear();
            inBlock = true;
        } else if (inBlock) {
            lines.push_back(line);
        }
        if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') ++pos;
        start = pos + 1;
    }
    lines.clear();
    return false;
}

bool findValueIn(const std::vector<std::string_view>& lines, std::string_view key, std::string_view& valueOut) {
    for (std::string_view line : lines) {
        if (lineValue(line, key, valueOut)) return true;
    }
    return false;
}

bool saveToFile(TextStream& object, std::string_view tag, const std::string& path, std::string* error) {
    buildLines(object, tag);
    if (path.empty()) return true;
    return writeFileAtomically(path, joinLines(object.lines), error);
}

bool loadFromFile(TextStream& object, std::string_view tag, const std::string& path, ReadResult* result) {
    if (path.empty()) return TextStream::readAll(object, tag, object.lines);
    std::string contents;
    ReadResult read = readFileChecked(path, contents, std::size_t(1) << 30);
    if (read.ok() && !loadFromText(object, tag, contents)) read = {ReadStatus::unreadable, "not a valid file"};
    if (result) *result = read;
    return read.ok();
}

bool loadSettingsFile(TextStream& object, std::string_view tag, const std::string& path, DamagedFile& damaged) {
    damaged = {};
    if (path.empty()) return false;
    ReadResult read;
    int begin = 0;
    int end = 0;
    if (loadFromFile(object, tag, path, &read) && !TextStream::findBlock(object.lines, tag, 0, begin, end)) {
        read = {ReadStatus::unreadable, "the file is cut short"};
    }
    object.lines.clear();
    if (read.ok()) return true;
    if (read.status != ReadStatus::missing) damaged = keepDamagedFile(path, read.reason);
    return false;
}
