#include "files/format/TextStream.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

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
// and its value; false for lines without "=" (block tags). A plain loop: keys
// are a few bytes long, shorter than a library search takes to start.
bool splitKey(std::string_view line, std::string_view& keyOut, std::string_view& valueOut) {
    const char* text = line.data();
    const std::size_t size = line.size();
    std::size_t eq = 0;
    while (eq < size && text[eq] != '=') ++eq;
    if (eq == size) return false;
    std::size_t start = 0;
    while (start < eq && text[start] == ' ') ++start;
    keyOut = std::string_view(text + start, eq - start);
    valueOut = std::string_view(text + eq + 1, size - eq - 1);
    return true;
}

// Keys and tags are a few bytes: compared here rather than by a library call.
bool sameBytes(const char* a, const char* b, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The value of `line` for `key`, or false when the line holds no such key:
// the line is blanks, then `key`, then "=". That is exactly splitKey's answer
// for a key without "=" (the caller's part), and needs no search for the "=".
bool lineValue(std::string_view line, std::string_view key, std::string_view& valueOut) {
    std::size_t start = 0;
    while (start < line.size() && line[start] == ' ') ++start;
    const std::size_t eq = start + key.size();
    if (eq >= line.size() || line[eq] != '=' || !sameBytes(line.data() + start, key.data(), key.size())) return false;
    valueOut = line.substr(eq + 1);
    return true;
}

// No line's key holds "=", as the key ends at the first one.
bool isPossibleKey(std::string_view key) { return key.find('=') == std::string_view::npos; }

// Whether `line` is exactly "<tag>" or "</tag>", without building either.
bool isOpeningLine(std::string_view line, std::string_view tag) {
    return line.size() == tag.size() + 2 && line.front() == '<' && line.back() == '>' &&
           sameBytes(line.data() + 1, tag.data(), tag.size());
}
bool isClosingLine(std::string_view line, std::string_view tag) {
    return line.size() == tag.size() + 3 && line[0] == '<' && line[1] == '/' && line.back() == '>' &&
           sameBytes(line.data() + 2, tag.data(), tag.size());
}

// findBlock over any lines, by index.
template <class LineAt>
bool findBlockIn(LineAt lineAt, int count, std::string_view tag, std::size_t from, int& begin, int& end) {
    int start = -1;
    for (int i = static_cast<int>(from); i < count; ++i) {
        const std::string_view line = lineAt(i);
        // A tag is a whole line. A value line always starts with its key, so
        // a text value holding a tag can never be taken for one.
        if (start >= 0 && isClosingLine(line, tag)) {
            begin = start;
            end = i;
            return true;
        }
        if (isOpeningLine(line, tag)) start = i;
    }
    return false;
}

// A tag line: the only lines findBlock can match.
bool isTagLine(std::string_view line) { return line.size() >= 2 && line.front() == '<' && line.back() == '>'; }

// FNV-1a: keys are short, so a simple byte hash is the cheapest good one.
constexpr std::uint32_t keyHashStart = 2166136261u;
inline std::uint32_t keyHashStep(std::uint32_t hash, char c) {
    return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
}
std::uint32_t keyHash(std::string_view key) {
    std::uint32_t hash = keyHashStart;
    for (const char c : key) hash = keyHashStep(hash, c);
    return hash;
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

TextStream::TextStream(TextStream&& other) noexcept
    : lines(std::move(other.lines)), writing_(other.writing_), separator_(other.separator_) {}

TextStream& TextStream::operator=(TextStream&& other) noexcept {
    if (this != &other) {
        lines = std::move(other.lines);
        writing_ = other.writing_;
        separator_ = other.separator_;
    }
    return *this;
}

// A hash table from each key to the first line that holds it, so that reading
// k keys over n lines costs n + k steps instead of k times n. It keeps where
// each key lies in its line and compares keys against the lines themselves.
// Short line lists are scanned directly.
// Fewer lines than this are scanned: building the index would cost more.
constexpr int minimumIndexedLines = 64;

class TextStream::KeyIndex {
public:
    explicit KeyIndex(std::span<const std::string_view> lines) : lines_(lines) {
        const int count = static_cast<int>(lines.size());
        // Sized for the keys, not the lines: a long file repeats a few keys
        // (a session's thousands of chord lines hold seven), so the table
        // starts small and doubles when half full.
        slots_.assign(64, Slot{});
        mask_ = 63;
        for (int i = 0; i < count; ++i) {
            const std::string_view line = lines[static_cast<std::size_t>(i)];
            // splitKey and keyHash in one walk over the key.
            const char* text = line.data();
            const std::size_t length = line.size();
            std::size_t start = 0;
            while (start < length && text[start] == ' ') ++start;
            std::uint32_t hash = keyHashStart;
            std::size_t eq = start;
            for (; eq < length && text[eq] != '='; ++eq) hash = keyHashStep(hash, text[eq]);
            if (eq == length) continue;
            const std::string_view key(text + start, eq - start);
            for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
                Slot& held = slots_[slot];
                if (held.line == 0) {
                    held = {i + 1, hash, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(eq - start)};
                    if (++used_ * 2 > slots_.size()) grow();
                    break;
                }
                // The first line with a key wins.
                if (held.hash == hash && held.size == key.size() &&
                    sameBytes(lineOf(held).data() + held.start, key.data(), key.size()))
                    break;
            }
        }
    }

    bool find(std::string_view key, std::string_view& valueOut) const {
        const std::uint32_t hash = keyHash(key);
        for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
            const Slot& held = slots_[slot];
            if (held.line == 0) return false;
            if (held.hash == hash && keyOf(held) == key) {
                valueOut = lineOf(held).substr(held.start + held.size + 1);
                return true;
            }
        }
    }

private:
    struct Slot {
        int line = 0;  // line number + 1; 0 is an empty slot
        std::uint32_t hash = 0;
        std::uint32_t start = 0;  // the key's place in its line
        std::uint32_t size = 0;
    };

    // Twice the slots, each key placed again by its hash.
    void grow() {
        std::vector<Slot> old(slots_.size() * 2, Slot{});
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& held : old) {
            if (held.line == 0) continue;
            std::size_t slot = held.hash & mask_;
            while (slots_[slot].line != 0) slot = (slot + 1) & mask_;
            slots_[slot] = held;
        }
    }

    std::string_view lineOf(const Slot& slot) const { return lines_[static_cast<std::size_t>(slot.line) - 1]; }
    std::string_view keyOf(const Slot& slot) const { return lineOf(slot).substr(slot.start, slot.size); }

    std::span<const std::string_view> lines_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

// Every tag line's places, so that finding a block costs a few look-ups
// instead of a walk from its first line: a session reads each of its pages by
// name from the top of its lines. The answers are findBlock's.
class TextStream::BlockIndex {
public:
    explicit BlockIndex(std::span<const std::string_view> lines) : lines_(lines) {
        std::vector<int> tagLines;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (isTagLine(lines[i])) tagLines.push_back(static_cast<int>(i));
        std::size_t size = 64;
        while (size < tagLines.size() * 2) size *= 2;
        slots_.assign(size, 0);
        mask_ = size - 1;
        for (const int line : tagLines) {
            const std::string_view text = lines[static_cast<std::size_t>(line)];
            std::uint32_t hash = keyHashStart;
            for (const char c : text) hash = keyHashStep(hash, c);
            for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
                if (slots_[slot] == 0) {
                    places_.push_back({hash, {line}});
                    slots_[slot] = static_cast<int>(places_.size());
                    break;
                }
                Places& held = places_[static_cast<std::size_t>(slots_[slot]) - 1];
                if (held.hash == hash && lineOf(held) == text) {
                    held.lines.push_back(line);
                    break;
                }
            }
        }
    }

    bool find(std::string_view tag, std::size_t from, int& begin, int& end) const {
        const std::vector<int>* opens = placesOf(tag, false);
        const std::vector<int>* closes = placesOf(tag, true);
        if (opens == nullptr || closes == nullptr) return false;
        // The first opening line at or after `from`, the first closing line
        // after it, and the last opening line before that.
        const auto first = std::lower_bound(opens->begin(), opens->end(), static_cast<long long>(from),
                                            [](int place, long long line) { return place < line; });
        if (first == opens->end()) return false;
        const auto close = std::upper_bound(closes->begin(), closes->end(), *first);
        if (close == closes->end()) return false;
        begin = *(std::lower_bound(first, opens->end(), *close) - 1);
        end = *close;
        return true;
    }

private:
    // The lines that hold one text, in order; the first of them gives the text.
    struct Places {
        std::uint32_t hash = 0;
        std::vector<int> lines;
    };

    std::string_view lineOf(const Places& places) const {
        return lines_[static_cast<std::size_t>(places.lines.front())];
    }

    // The places of "<tag>", or of "</tag>" when `closing`.
    const std::vector<int>* placesOf(std::string_view tag, bool closing) const {
        std::uint32_t hash = keyHashStep(keyHashStart, '<');
        if (closing) hash = keyHashStep(hash, '/');
        for (const char c : tag) hash = keyHashStep(hash, c);
        hash = keyHashStep(hash, '>');
        for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
            if (slots_[slot] == 0) return nullptr;
            const Places& held = places_[static_cast<std::size_t>(slots_[slot]) - 1];
            if (held.hash == hash && (closing ? isClosingLine(lineOf(held), tag) : isOpeningLine(lineOf(held), tag)))
                return &held.lines;
        }
    }

    std::span<const std::string_view> lines_;
    std::vector<Places> places_;
    std::vector<int> slots_;  // an index into places_ + 1; 0 is an empty slot
    std::size_t mask_ = 0;
};

// Installs indexes over an object's current lines for the length of one
// exchange, and puts back the ones that were in force before. The key index
// is built at the second look-up: an object that reads one key of many lines
// (a page, around its chords) scans them once instead. The block index is
// built once block searches have walked the lines twice over.
class TextStream::IndexScope {
public:
    explicit IndexScope(TextStream& stream) : stream_(stream), saved_(stream.index_) { stream_.index_ = this; }
    ~IndexScope() { stream_.index_ = saved_; }
    IndexScope(const IndexScope&) = delete;
    IndexScope& operator=(const IndexScope&) = delete;

    bool find(std::string_view key, std::string_view& valueOut) {
        if (!index_) {
            if (!scanned_ || stream_.lineCount() < minimumIndexedLines) {
                scanned_ = true;
                return stream_.scanValue(key, valueOut);
            }
            index_.emplace(views());
        }
        return index_->find(key, valueOut);
    }

    bool findBlock(std::string_view tag, std::size_t from, int& begin, int& end) {
        const int count = stream_.lineCount();
        if (!blocks_) {
            if (count < minimumBlockLines || walked_ <= 2 * static_cast<std::size_t>(count)) {
                const bool found = stream_.scanBlock(tag, from, begin, end);
                const std::size_t last = found ? static_cast<std::size_t>(end) + 1 : static_cast<std::size_t>(count);
                walked_ += last > from ? last - from : 0;
                return found;
            }
            blocks_.emplace(views());
        }
        return blocks_->find(tag, from, begin, end);
    }

private:
    static constexpr int minimumBlockLines = 256;

    // The stream's lines as views: its own while it reads in place.
    std::span<const std::string_view> views() {
        if (stream_.viewing_) return stream_.views_;
        if (ownViews_.empty()) ownViews_.assign(stream_.lines.begin(), stream_.lines.end());
        return ownViews_;
    }

    TextStream& stream_;
    std::vector<std::string_view> ownViews_;
    std::optional<KeyIndex> index_;
    std::optional<BlockIndex> blocks_;
    bool scanned_ = false;
    std::size_t walked_ = 0;
    IndexScope* saved_;
};

bool TextStream::findOwnBlock(std::string_view tag, std::size_t from, int& begin, int& end) {
    if (index_) return index_->findBlock(tag, from, begin, end);
    return scanBlock(tag, from, begin, end);
}

bool TextStream::lookUp(std::string_view key, std::string_view& valueOut) const {
    if (index_) return index_->find(key, valueOut);
    return scanValue(key, valueOut);
}

bool TextStream::scanValue(std::string_view key, std::string_view& valueOut) const {
    if (!viewing_) return findValue(lines, key, valueOut);
    for (const std::string_view line : views_) {
        if (lineValue(line, key, valueOut)) return isPossibleKey(key);
    }
    return false;
}

bool TextStream::scanBlock(std::string_view tag, std::size_t from, int& begin, int& end) const {
    if (!viewing_) return findBlock(lines, tag, from, begin, end);
    return findBlockIn([this](int i) { return views_[static_cast<std::size_t>(i)]; }, static_cast<int>(views_.size()),
                       tag, from, begin, end);
}

void TextStream::readChild(TextStream& child, int begin, int end) {
    child.writing_ = false;
    child.separator_ = separator_;
    child.lines.clear();
    if (viewing_) {
        // The child reads its block in place too.
        exchangeInPlace(child,
                        views_.subspan(static_cast<std::size_t>(begin) + 1, static_cast<std::size_t>(end - begin - 1)));
        child.lines.clear();
        return;
    }
    // The block's lines are lent to the child for its exchange and given back
    // afterwards (reading leaves them as they are): nothing is copied.
    const int count = end - begin - 1;
    child.lines.setCapacity(count, false);
    for (int i = begin + 1; i < end; ++i) child.lines.add(std::move(lines.at(i)));
    {
        IndexScope scope(child);
        child.exchange();
    }
    if (child.lines.count() == count) {
        for (int i = 0; i < count; ++i) lines.at(begin + 1 + i) = std::move(child.lines.at(i));
    }
    // A child's lines are scratch space; dropping them keeps objects that are
    // copied as a whole (undo snapshots of a session) free of stale text.
    child.lines.clear();
}

bool TextStream::findValue(const Text_& source, std::string_view key, std::string_view& valueOut) {
    for (const std::string& line : source) {
        if (lineValue(line, key, valueOut)) return isPossibleKey(key);
    }
    return false;
}

bool TextStream::findBlock(const Text_& source, std::string_view tag, std::size_t from, int& begin, int& end) {
    return findBlockIn([&source](int i) { return std::string_view(source.get(i)); }, source.count(), tag, from, begin,
                       end);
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
    if (!findOwnBlock(name, 0, begin, end)) return false;
    for (int i = begin + 1; i < end; ++i) {
        std::string_view text;
        if (lineValue(lineAt(i), "i", text)) list.add(std::string(text));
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
        if (viewing_) {
            const std::span<const std::string_view> own = views_;
            int begin = 0;
            int end = 0;
            const bool found = scanBlock(tag, 0, begin, end);
            views_ = found ? own.subspan(static_cast<std::size_t>(begin) + 1, static_cast<std::size_t>(end - begin - 1))
                           : std::span<const std::string_view>();
            {
                IndexScope scope(*this);
                exchange();
            }
            views_ = own;
            return found;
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
    if (tag.empty() && viewing_) {
        child.lines.clear();
        exchangeInPlace(child, views_);
        return true;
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
    if (findOwnBlock(tag, 0, begin, end)) {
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

bool TextStream::readAll(TextStream& object, std::string_view tag, Text_ all, bool wholeBlock) {
    // Trailing lines made only of control characters (empty lines among them) are dropped.
    while (!all.empty()) {
        const std::string& last = all.get(all.top());
        bool control = true;
        for (unsigned char c : last) control = control && c < 32;
        if (!control) break;
        all.remove(all.top());
    }
    if (all.empty() || all.get(0) != openingLine(tag)) return false;
    int begin = 0;
    int end = 0;
    const bool found = TextStream::findBlock(all, tag, 0, begin, end);
    if (wholeBlock && !found) return false;
    object.setWriting(false);
    object.lines.clear();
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

bool TextStream::readViews(TextStream& object, std::string_view tag, std::span<const std::string_view> all) {
    // Trailing lines made only of control characters are dropped, as readAll does.
    while (!all.empty()) {
        bool control = true;
        for (unsigned char c : all.back()) control = control && c < 32;
        if (!control) break;
        all = all.first(all.size() - 1);
    }
    if (all.empty() || !isOpeningLine(all.front(), tag)) return false;
    int begin = 0;
    int end = 0;
    if (!findBlockIn([all](int i) { return all[static_cast<std::size_t>(i)]; }, static_cast<int>(all.size()), tag, 0,
                     begin, end))
        return false;
    object.setWriting(false);
    object.lines.clear();
    exchangeInPlace(object,
                    all.subspan(static_cast<std::size_t>(begin) + 1, static_cast<std::size_t>(end - begin - 1)));
    return true;
}

void TextStream::exchangeInPlace(TextStream& object, std::span<const std::string_view> views) {
    object.viewing_ = true;
    object.views_ = views;
    {
        IndexScope scope(object);
        object.exchange();
    }
    // The views belong to the caller's text: nothing may keep them.
    object.viewing_ = false;
    object.views_ = {};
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

bool loadWholeFromText(TextStream& object, std::string_view tag, std::string_view text) {
    if (!usableContents(text, tag)) return false;
    return TextStream::readAll(object, tag, splitLines(text), true);
}

bool loadWholeTextInPlace(TextStream& object, std::string_view tag, std::string_view text) {
    if (!usableContents(text, tag)) return false;
    // The lines of splitLines, as views.
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 16 + 1);
    LineBreaks breaks(text);
    std::size_t start = 0;
    while (start < text.size()) {
        auto pos = breaks.from(start);
        if (pos == std::string_view::npos) pos = text.size();
        lines.push_back(text.substr(start, pos - start));
        if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') ++pos;
        start = pos + 1;
    }
    return TextStream::readViews(object, tag, lines);
}

bool blockText(std::string_view text, std::string_view tag, std::string_view& block) {
    block = {};
    if (!usableContents(text, tag)) return false;
    // The lines of splitLines and the rule of findBlock: the last opening line
    // before the first closing line after it. (The trailing control lines
    // that reading drops were cut off above.) Only a line that starts with
    // "<" can be either, so only those are looked at.
    const std::string open = openingLine(tag);
    const std::string close = closingLine(tag);
    std::size_t start = std::string_view::npos;  // of the block's first line
    std::size_t at = 0;
    for (;;) {
        const std::size_t tagAt = text.find('<', at);
        if (tagAt == std::string_view::npos) return false;
        at = tagAt + 1;
        if (tagAt > 0 && text[tagAt - 1] != '\n' && text[tagAt - 1] != '\r') continue;  // not a line's start
        std::size_t lineEnd = lineBreakFrom(text, tagAt);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(tagAt, lineEnd - tagAt);
        if (start != std::string_view::npos && line == close) {
            block = text.substr(start, tagAt - start);
            return true;
        }
        if (line == open) {
            start = lineEnd + 1;
            if (lineEnd + 1 < text.size() && text[lineEnd] == '\r' && text[lineEnd + 1] == '\n') ++start;
            start = std::min(start, text.size());
        }
        at = lineEnd;
    }
}

std::vector<std::optional<std::string_view>> findValuesIn(std::string_view block,
                                                          std::initializer_list<std::string_view> keys) {
    std::vector<std::optional<std::string_view>> values(keys.size());
    std::size_t missing = keys.size();
    LineBreaks breaks(block);
    std::size_t start = 0;
    while (missing > 0 && start < block.size()) {
        auto pos = breaks.from(start);
        if (pos == std::string_view::npos) pos = block.size();
        std::string_view key;
        std::string_view value;
        if (splitKey(block.substr(start, pos - start), key, value)) {
            std::size_t i = 0;
            for (const std::string_view wanted : keys) {
                if (!values[i] && wanted == key) {
                    values[i] = value;
                    --missing;
                }
                ++i;
            }
        }
        if (pos + 1 < block.size() && block[pos] == '\r' && block[pos + 1] == '\n') ++pos;
        start = pos + 1;
    }
    return values;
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
