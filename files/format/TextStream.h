#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Llist.h"
#include "files/format/AtomicFile.h"
#include "files/format/TextConvert.h"

/// An ordered list of text lines, without line breaks.
using Text_ = Llist<std::string>;

/// The base of every object stored in the program's tagged text files.
///
/// A derived class names its fields once, in order, in `exchange`; the same
/// code writes the object when the stream is writing and reads it when the
/// stream is reading:
///
///     void GrChord::exchange() { value("root", root); value("type", type); }
///
/// A file is one block: "<tag>", then "key=value" lines and nested blocks,
/// then "</tag>". Values are neither quoted nor escaped.
class TextStream {
public:
    TextStream();
    virtual ~TextStream() = default;
    // Copies and moves take the lines, mode and separator; a lookup index in
    // use by a running exchange belongs to the original alone.
    TextStream(const TextStream& other);
    TextStream& operator=(const TextStream& other);
    TextStream(TextStream&& other) noexcept;
    TextStream& operator=(TextStream&& other) noexcept;

    /// Names the object's fields; see the class comment.
    virtual void exchange() = 0;

    /// The lines of the last exchange (scratch space between exchanges). A
    /// nested object is left without lines once it has been written or read.
    Text_ lines;

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }
    void setWriting(bool writing) { writing_ = writing; }

    /// The decimal separator used for real numbers; the locale's by default.
    char decimalSeparator() const { return separator_; }
    void setDecimalSeparator(char separator) { separator_ = separator; }

    // Typed exchange operations. Writing appends a line; reading looks the key
    // up and reports whether it was found (a missing key keeps the field).
    bool value(std::string_view key, int& field);
    bool value(std::string_view key, bool& field);
    bool value(std::string_view key, double& field);
    bool value(std::string_view key, std::string& field);
    /// A block `name` with one "i=" line per element; a missing block reads as empty.
    bool intList(std::string_view name, Llist<int>& list);
    bool textList(std::string_view name, Llist<std::string>& list);
    /// A nested object in the block `tag`; an empty tag writes the object's
    /// lines without a block (and reads them from all of this object's lines).
    bool object(std::string_view tag, TextStream& child);

    /// One block `tag` per element, in order. Reading replaces the list with
    /// default-constructed elements, one per block found.
    template <class T>
    bool objectList(std::string_view tag, Llist<T>& list) {
        if (writing_) {
            for (int i = 0; i <= list.top(); ++i) object(tag, list.at(i));
            return true;
        }
        list.clear();
        std::size_t from = 0;
        int begin = 0;
        int end = 0;
        while (findOwnBlock(tag, from, begin, end)) {
            readChild(list.addDefault(), begin, end);
            from = static_cast<std::size_t>(end) + 1;
        }
        return list.count() > 0;
    }

    /// Looks a key up in `source` the way reading does: the first line whose
    /// part before "=" (leading blanks removed) equals `key`.
    static bool findValue(const Text_& source, std::string_view key, std::string_view& valueOut);

    /// Finds the first complete block `tag` in `source` at or after line
    /// `from`: `begin` and `end` are the indexes of its opening and closing
    /// lines, which must be exactly "<tag>" and "</tag>". A later opening line
    /// before the closing one replaces an earlier.
    static bool findBlock(const Text_& source, std::string_view tag, std::size_t from, int& begin, int& end);

private:
    friend bool loadFromFile(TextStream& object, std::string_view tag, const std::string& path, ReadResult* result);
    friend bool loadFromText(TextStream& object, std::string_view tag, std::string_view text);
    friend bool loadWholeFromText(TextStream& object, std::string_view tag, std::string_view text);
    friend bool loadWholeTextInPlace(TextStream& object, std::string_view tag, std::string_view text);

    class KeyIndex;
    class BlockIndex;
    class IndexScope;

    // Reads `object` from the whole lines of a file: see loadFromFile. With
    // `wholeBlock` a block that does not close is refused before any reading.
    static bool readAll(TextStream& object, std::string_view tag, Text_ all, bool wholeBlock = false);
    // As readAll with `wholeBlock`, over views of a text's lines: see loadWholeTextInPlace.
    static bool readViews(TextStream& object, std::string_view tag, std::span<const std::string_view> all);
    // Runs `object`'s exchange over `views` (its block's lines, without the tag
    // lines) in place; the views are dropped again afterwards.
    static void exchangeInPlace(TextStream& object, std::span<const std::string_view> views);

    // Reads `child` from the lines strictly between `begin` and `end` of this
    // object's lines.
    void readChild(TextStream& child, int begin, int end);
    // findBlock over this object's lines, through the index while one is built.
    bool findOwnBlock(std::string_view tag, std::size_t from, int& begin, int& end);
    // The value of `key` in this object's lines, through the index while one is built.
    bool lookUp(std::string_view key, std::string_view& valueOut) const;
    bool readList(std::string_view name, Llist<std::string>& list);
    void writeLine(std::string line) { lines.add(std::move(line)); }

    // The lines reading looks at: the views while reading in place, else `lines`.
    int lineCount() const { return viewing_ ? static_cast<int>(views_.size()) : lines.count(); }
    std::string_view lineAt(int i) const { return viewing_ ? views_[static_cast<std::size_t>(i)] : lines.get(i); }
    // findValue and findBlock over those lines.
    bool scanValue(std::string_view key, std::string_view& valueOut) const;
    bool scanBlock(std::string_view tag, std::size_t from, int& begin, int& end) const;

    bool writing_ = true;
    char separator_;
    // Reading in place: the object's lines are views into the text being
    // read (which outlives the exchange), and `lines` is not used.
    bool viewing_ = false;
    std::span<const std::string_view> views_;
    // The key look-ups of the exchange this class is running, if any.
    IndexScope* index_ = nullptr;
};

/// Builds the object's lines inside the block `tag` and writes them whole to
/// `path` (through a temporary file and a rename, so a failed write leaves any
/// earlier file intact). An empty path only builds the lines. False when the
/// file cannot be written (with the reason in `error` when given).
bool saveToFile(TextStream& object, std::string_view tag, const std::string& path, std::string* error = nullptr);

/// Reads the file at `path` (an empty path uses the object's lines) and, when
/// its first line is exactly "<tag>", reads the object from the block `tag`.
/// False, with the object's fields untouched, when the file cannot be read,
/// is empty or starts with another line; `result` (when given) then says why.
bool loadFromFile(TextStream& object, std::string_view tag, const std::string& path, ReadResult* result = nullptr);

/// Reads a settings file of the config folder like `loadFromFile`; a file
/// whose block does not close (cut short) fails too, as it would read as
/// defaults. A file that exists but fails is damaged: it is kept aside
/// (`keepDamagedFile`), and `damaged` says what became of it.
bool loadSettingsFile(TextStream& object, std::string_view tag, const std::string& path, DamagedFile& damaged);

/// The same two operations on text in memory (lines joined by LF).
std::string saveToText(TextStream& object, std::string_view tag);
bool loadFromText(TextStream& object, std::string_view tag, std::string_view text);
/// As `loadFromText`, but a text whose block `tag` does not close (a file cut
/// short) is refused as well, with the object left untouched.
bool loadWholeFromText(TextStream& object, std::string_view tag, std::string_view text);

/// As `loadWholeFromText`, but the lines are read in place from `text`
/// (nothing is copied), and the object's lines are left empty. Only for
/// objects whose exchange, and that of every object nested in them, reads
/// through the typed operations alone and never looks at `lines` itself.
bool loadWholeTextInPlace(TextStream& object, std::string_view tag, std::string_view text);

/// Splits file contents into lines, accepting LF and CR LF line breaks.
Text_ splitLines(std::string_view contents);

/// The text of the block `tag` of file contents as `loadFromText` reads it,
/// as a view into `text` (nothing is copied): its lines from the one after
/// the opening line up to the closing line, each with its line break. For
/// reading a few values of a large file cheaply. False when `loadFromText`
/// would refuse the text or find no complete block `tag` in it.
bool blockText(std::string_view text, std::string_view tag, std::string_view& block);
/// The values of `keys` in block text (as `blockText` gives it): for each key
/// the value of the first line with that key, as reading finds it, or none.
/// One pass over the lines, which ends once every key is found.
std::vector<std::optional<std::string_view>> findValuesIn(std::string_view block,
                                                          std::initializer_list<std::string_view> keys);

/// File contents from lines: every line followed by LF.
std::string joinLines(const Text_& lines);
