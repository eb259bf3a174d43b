/*
 * Tests TextStream, a base whose subclasses name their fields in exchange(), which serves for both
 * writing and reading. saveToText writes a "<Tag>" line, one key=value line per value, a tagged
 * block per nested object or list element unless the tag is empty, and "</Tag>". loadFromText,
 * loadWholeFromText and loadWholeTextInPlace read such text back into an object, and loadFromFile
 * with an empty name rereads the object's own lines. Note and Settings cover every kind of field,
 * and their defaults show in the tables whenever a key is not found. Besides exact output and
 * round trips, the tests pin down which line or block a lookup finds, also in long line lists.
 */
#include "files/format/TextStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Note : TextStream {
    int pitch = 60;
    std::string name = "C";
    void exchange() override {
        value("pitch", pitch);
        value("name", name);
    }
};

struct Settings : TextStream {
    int count = 7;
    bool flag = false;
    double level = 0.5;
    std::string label = "default";
    Llist<int> numbers;
    Llist<std::string> words;
    Note lead;
    Llist<Note> notes;

    void exchange() override {
        value("count", count);
        value("flag", flag);
        value("level", level);
        value("label", label);
        intList("numbers", numbers);
        textList("words", words);
        object("lead", lead);
        // Each list element gets its own block tagged "note", with no enclosing block for the
        // list, as the expected output below shows.
        objectList("note", notes);
    }
};

std::vector<std::string> lineVector(const Text_& lines) { return std::vector<std::string>(lines.begin(), lines.end()); }

// Reads `body` wrapped in the block "Test".
bool readBody(TextStream& object, const std::string& body) {
    // Returns whether loadFromText accepted the text; acceptance alone does not mean any key was
    // read.
    return loadFromText(object, "Test", "<Test>\n" + body + "</Test>\n");
}

Settings filledSettings() {
    Settings s;
    s.count = -42;
    s.flag = true;
    s.level = 1.125;
    // The '=' and the trailing blank check that a text is written as is after the first '='. The
    // empty word checks an empty list element.
    s.label = "a=b c ";
    s.numbers.add(3);
    s.numbers.add(-1);
    s.words.add("x y");
    s.words.add("");
    s.lead.pitch = 64;
    s.lead.name = "E";
    Note n;
    n.pitch = 1;
    s.notes.add(n);
    n.pitch = 2;
    n.name = "second";
    s.notes.add(n);
    return s;
}

}  // namespace

TEST(TextStreamTest, WritesExactlyTheDocumentedLines) {
    Settings s = filledSettings();
    s.setDecimalSeparator('.');
    const std::string text = saveToText(s, "Test");
    // Values come in exchange order, and each list's elements are written as i= lines inside a
    // block named by the list's key. level uses the '.' set just above.
    EXPECT_EQ(text,
              "<Test>\n"
              "count=-42\n"
              "flag=true\n"
              "level=1.125\n"
              "label=a=b c \n"
              "<numbers>\ni=3\ni=-1\n</numbers>\n"
              "<words>\ni=x y\ni=\n</words>\n"
              "<lead>\npitch=64\nname=E\n</lead>\n"
              "<note>\npitch=1\nname=C\n</note>\n"
              "<note>\npitch=2\nname=second\n</note>\n"
              "</Test>\n");
}

// With either separator, reading the saved text restores every field, and saving the read object
// again reproduces the text byte for byte.
TEST(TextStreamTest, WritingThenReadingGivesIdenticalLinesAndValues) {
    for (char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        Settings written = filledSettings();
        written.setDecimalSeparator(separator);
        const std::string text = saveToText(written, "Test");

        Settings read;
        read.setDecimalSeparator(separator);
        ASSERT_TRUE(loadFromText(read, "Test", text));
        EXPECT_EQ(read.count, written.count);
        EXPECT_EQ(read.flag, written.flag);
        EXPECT_DOUBLE_EQ(read.level, written.level);
        EXPECT_EQ(read.label, written.label);
        EXPECT_EQ(read.numbers, written.numbers);
        EXPECT_EQ(read.words, written.words);
        EXPECT_EQ(read.lead.pitch, 64);
        ASSERT_EQ(read.notes.count(), 2);
        EXPECT_EQ(read.notes.get(1).name, "second");
        EXPECT_EQ(saveToText(read, "Test"), text);
    }
}

// Nested objects are written and read through their parent's lines; only the top object is left
// holding them.
TEST(TextStreamTest, NestedObjectsKeepNoLinesAfterWritingOrReading) {
    Settings written = filledSettings();
    const std::string text = saveToText(written, "Test");
    EXPECT_TRUE(written.lead.lines.empty());
    EXPECT_TRUE(written.notes.get(1).lines.empty());

    Settings read;
    ASSERT_TRUE(loadFromText(read, "Test", text));
    EXPECT_EQ(read.lead.name, "E");
    EXPECT_TRUE(read.lead.lines.empty());
    EXPECT_TRUE(read.notes.get(0).lines.empty());
    EXPECT_FALSE(read.lines.empty()) << "the top object keeps the file's lines";
}

TEST(TextStreamTest, ReadingEdgeCases) {
    struct Case {
        const char* name;
        std::string body;
        int count;
        bool flag;
        double level;
        std::string label;
    };
    // Leading blanks before a key are skipped, but the key must then be followed directly by '=',
    // so "count =3" misses, and case counts. A text keeps everything after the first '=', blanks
    // included. A key is also found inside a nested block when the block's own lines lack it.
    const Case cases[] = {
        {"two leading blanks before a key", "  count=5\n", 5, false, 0.5, "default"},
        {"trailing blank of a text is kept", "label=tail \n", 7, false, 0.5, "tail "},
        {"leading blank of a text is kept", "label= head\n", 7, false, 0.5, " head"},
        {"text containing =", "label=a=b\n", 7, false, 0.5, "a=b"},
        {"empty text", "label=\n", 7, false, 0.5, ""},
        {"blanks around true", "flag=  true \n", 7, true, 0.5, "default"},
        {"capital True is false", "flag=True\n", 7, false, 0.5, "default"},
        {"integer 12abc", "count=12abc\n", 12, false, 0.5, "default"},
        {"empty integer", "count=\n", 0, false, 0.5, "default"},
        {"float with the other separator", "level=0,5\n", 7, false, 0.5, "default"},
        {"float abc", "level=abc\n", 7, false, 1.0, "default"},
        {"first matching line wins", "count=1\ncount=2\n", 1, false, 0.5, "default"},
        {"keys are case-sensitive", "Count=3\n", 7, false, 0.5, "default"},
        {"blank after the key is part of the key", "count =3\n", 7, false, 0.5, "default"},
        {"a nested key is found when the own key is missing", "<lead>\ncount=9\n</lead>\n", 9, false, 0.5, "default"},
        {"lines without = are skipped", "count\nflag=true\n", 7, true, 0.5, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.setDecimalSeparator('.');
        ASSERT_TRUE(readBody(s, c.body));
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.flag, c.flag);
        EXPECT_DOUBLE_EQ(s.level, c.level);
        EXPECT_EQ(s.label, c.label);
    }
}

TEST(TextStreamTest, FileLevelAcceptanceAndRejection) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        int count;
    };
    // The first line must be exactly "<Test>", with no blank after it and no empty line before it.
    // CRLF breaks and trailing empty, blank or control-character lines are accepted. A block
    // without its closing line is accepted yet reads nothing, so count keeps its default 7. The
    // junk case passes its length so the zero byte inside does not end the string.
    const Case cases[] = {
        {"plain LF", "<Test>\ncount=3\n</Test>\n", true, 3},
        {"CR LF line breaks", "<Test>\r\ncount=3\r\n</Test>\r\n", true, 3},
        {"no final line break", "<Test>\ncount=3\n</Test>", true, 3},
        {"trailing empty lines", "<Test>\ncount=3\n</Test>\n\n\r\n\n", true, 3},
        {"trailing control characters", "<Test>\ncount=3\n</Test>\n\t\x01\n", true, 3},
        {"trailing line of blanks is kept and harmless", "<Test>\ncount=3\n</Test>\n   \n", true, 3},
        {"blank after the opening tag", "<Test> \ncount=3\n</Test>\n", false, 7},
        {"another tag", "<Other>\ncount=3\n</Other>\n", false, 7},
        {"leading empty line", "\n<Test>\ncount=3\n</Test>\n", false, 7},
        {"empty text", "", false, 7},
        {"only empty lines", "\n\n\n", false, 7},
        {"missing closing line reads nothing", "<Test>\ncount=3\n", true, 7},
        {"binary junk inside the block", std::string("<Test>\n\0\xff\xfe=\x01\n</Test>\n", 21), true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        EXPECT_EQ(loadFromText(s, "Test", c.text), c.accepted);
        EXPECT_EQ(s.count, c.count);
    }
}

TEST(TextStreamTest, ListsAndNestedObjects) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<int> numbers;
        int notes;
        int leadPitch;
    };
    // Absent list blocks empty the lists, but an absent object keeps its values. A block lacking
    // its closing line is not found, while the closed blocks after its opening line still are.
    // List elements come only from lines starting with i= after blanks. A second opening line
    // before the close restarts the block, so pitch 2 is read.
    const Case cases[] = {
        {"two blocks with the same tag are two elements",
         "<note>\npitch=1\n</note>\n<note>\npitch=2\n</note>\n",
         {},
         2,
         61},
        {"absent blocks: empty lists, the nested object keeps its values", "count=1\n", {}, 0, 61},
        {"a block without its closing line is not found", "<lead>\npitch=70\n<numbers>\ni=1\n</numbers>\n", {1}, 0, 61},
        {"list lines other than i= are ignored", "<numbers>\ni=4\nj=5\n  i=6\nx\n</numbers>\n", {4, 6}, 0, 61},
        {"a later opening line restarts the block", "<lead>\npitch=1\n<lead>\npitch=2\n</lead>\n", {}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        // Non-default starting values show whether reading replaced a list or left the nested
        // object alone.
        s.numbers.add(9);
        s.notes.add(Note{});
        s.lead.pitch = 61;
        ASSERT_TRUE(readBody(s, c.body));
        EXPECT_EQ(std::vector<int>(s.numbers.begin(), s.numbers.end()), c.numbers);
        EXPECT_EQ(s.notes.count(), c.notes);
        EXPECT_EQ(s.lead.pitch, c.leadPitch);
    }
}

TEST(TextStreamTest, TextsHoldingTagsReadBackIntact) {
    // Tags are whole lines; a value line starts with its key, so no text can
    // open or close a block.
    for (const char* text : {"</lead>", "<lead>", "</Test>", "<Test>", "see <Test> header", "</numbers>"}) {
        SCOPED_TRACE(text);
        Settings written;
        written.lead.name = text;
        written.lead.pitch = 50;
        written.count = 4;
        written.numbers.add(8);
        written.words.add(text);
        const std::string saved = saveToText(written, "Test");
        Settings read;
        // Starting from pitch 1 shows the lead block was found despite the tag-like lines around
        // it.
        read.lead.pitch = 1;
        ASSERT_TRUE(loadFromText(read, "Test", saved));
        EXPECT_EQ(read.lead.name, text);
        EXPECT_EQ(read.lead.pitch, 50);
        EXPECT_EQ(read.count, 4);
        EXPECT_EQ(std::vector<int>(read.numbers.begin(), read.numbers.end()), std::vector<int>{8});
        EXPECT_EQ(lineVector(read.words), std::vector<std::string>{text});
    }
}

TEST(TextStreamTest, ReadingLeavesTheWholeLinesInTheObject) {
    Settings s;
    const std::string text = "<Test>\ncount=3\n<lead>\npitch=1\n</lead>\n</Test>\n";
    ASSERT_TRUE(loadFromText(s, "Test", text));
    EXPECT_EQ(lineVector(s.lines),
              (std::vector<std::string>{"<Test>", "count=3", "<lead>", "pitch=1", "</lead>", "</Test>"}));
    // Loading from the object's own lines (empty file name) reads them again.
    s.count = 0;
    ASSERT_TRUE(loadFromFile(s, "Test", ""));
    EXPECT_EQ(s.count, 3);
}

TEST(TextStreamTest, AnEmptyTagReadsAndWritesWithoutABlock) {
    struct Flat : TextStream {
        Note inner;
        int own = 0;
        void exchange() override {
            value("own", own);
            // An empty tag writes the inner object's lines straight into the parent's block and
            // reads them from there.
            object("", inner);
        }
    };
    Flat written;
    written.own = 4;
    written.inner.pitch = 33;
    const std::string text = saveToText(written, "F");
    EXPECT_EQ(text, "<F>\nown=4\npitch=33\nname=C\n</F>\n");
    Flat read;
    ASSERT_TRUE(loadFromText(read, "F", text));
    EXPECT_EQ(read.inner.pitch, 33);
    EXPECT_EQ(read.own, 4);
}

TEST(TextStreamTest, AnObjectCanExchangeItsOwnFieldsInABlockOfItsOwn) {
    struct Grouped : TextStream {
        int outer = 0;
        int inner = 0;
        bool inGroup = false;
        void exchange() override {
            if (inGroup) {
                value("inner", inner);
                return;
            }
            value("outer", outer);
            // The flag makes the nested call take the inner branch instead of recursing again. It
            // is cleared afterwards so the next save or load starts with the outer fields.
            inGroup = true;
            object("group", *this);
            inGroup = false;
        }
    };
    Grouped written;
    written.outer = 1;
    written.inner = 2;
    const std::string text = saveToText(written, "G");
    EXPECT_EQ(text, "<G>\nouter=1\n<group>\ninner=2\n</group>\n</G>\n");
    Grouped read;
    ASSERT_TRUE(loadFromText(read, "G", text));
    EXPECT_EQ(read.outer, 1);
    EXPECT_EQ(read.inner, 2);
}

TEST(TextStreamTest, LongLineListsFindTheFirstMatchingLineLikeAShortOne) {
    // Above a few dozen lines the lookup goes through an index; its answers
    // must be those of the plain scan.
    std::string body;
    // Keys k0 to k49 repeat every fifty lines with value i, so each key's first line holds its own
    // number: 7 for k7 and 49 for k49. The later label=second and the never-written missing must
    // not be found.
    for (int i = 0; i < 500; ++i) body += "  k" + std::to_string(i % 50) + "=" + std::to_string(i) + "\n";
    body += "count=77\nlabel=first\nlabel=second\n<lead>\npitch=12\n</lead>\n";
    struct Wide : TextStream {
        int k7 = -1;
        int k49 = -1;
        int count = 0;
        std::string label;
        std::string missing = "kept";
        Note lead;
        void exchange() override {
            value("k7", k7);
            value("k49", k49);
            value("count", count);
            value("label", label);
            value("missing", missing);
            object("lead", lead);
        }
    };
    Wide w;
    ASSERT_TRUE(readBody(w, body));
    EXPECT_EQ(w.k7, 7);
    EXPECT_EQ(w.k49, 49);
    EXPECT_EQ(w.count, 77);
    EXPECT_EQ(w.label, "first");
    EXPECT_EQ(w.missing, "kept");
    EXPECT_EQ(w.lead.pitch, 12);
}

TEST(TextStreamTest, SplitLinesAcceptsLfAndCrLf) {
    // A CR before each LF is dropped and a final line break adds no empty line, while empty lines
    // in between are kept; empty text gives no lines at all.
    EXPECT_EQ(lineVector(splitLines("a\r\nb\nc")), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(lineVector(splitLines("a\n\nb\n")), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(splitLines("").empty());
}

TEST(TextStreamTest, ManyKeysOverManyLinesAreReadCorrectly) {
    // Sixty keys after 300000 filler lines: each key must still be found at
    // its first line, and the filler must not be mistaken for any key.
    struct ManyKeys : TextStream {
        int values[60] = {};
        void exchange() override {
            for (int i = 0; i < 60; ++i) value("key" + std::to_string(i), values[i]);
        }
    };
    std::string text = "<M>\n";
    // Half the filler opens blocks that never close, and the other half are values under the short
    // key "k".
    for (int i = 0; i < 300000; ++i) text += i % 2 ? "k=1\n" : "<block>\n";
    for (int i = 0; i < 60; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i * 3) + "\n";
    // This later key5 line must lose to the first one.
    text += "key5=999\n</M>\n";
    ManyKeys m;
    ASSERT_TRUE(loadFromText(m, "M", text));
    for (int i = 0; i < 60; ++i) EXPECT_EQ(m.values[i], i * 3) << i;
}

TEST(TextStreamTest, LineBreaksInsideTextsAreWrittenAsBlanks) {
    // Otherwise a folder name holding line breaks could write blocks and keys
    // of other fields.
    Settings written;
    // The CR LF pair becomes two blanks, as the expected "pitch=99  </lead>" shows. The label
    // therefore stays one line, and lead keeps its default pitch 60.
    written.label = "a\n<lead>\npitch=99\r\n</lead>";
    written.words.add("x\ny");
    const std::string text = saveToText(written, "Test");
    EXPECT_NE(text.find("\nlabel=a <lead> pitch=99  </lead>\n"), std::string::npos) << text;
    Settings read;
    ASSERT_TRUE(loadFromText(read, "Test", text));
    EXPECT_EQ(read.lead.pitch, 60);
    EXPECT_EQ(read.label, "a <lead> pitch=99  </lead>");
    ASSERT_EQ(read.words.count(), 1);
    EXPECT_EQ(read.words.get(0), "x y");
}

TEST(TextStreamTest, BlocksReadByNameFromALongListAreFoundLikeInAShortOne) {
    // Many blocks read by name from the top of hundreds of lines, as a session
    // reads its pages: past a few walks the search goes through an index of
    // the tag lines, whose answers must be the walk's.
    struct Paged : TextStream {
        Note pages[40];
        Llist<Note> notes;
        int after = 0;
        void exchange() override {
            // Pages are read in reverse order of the text, so each block sought lies before the
            // one found just before it.
            for (int i = 39; i >= 0; --i) object("page " + std::to_string(i), pages[i]);
            objectList("note", notes);
            value("after", after);  // found only inside a block read before
        }
    };
    std::string body;
    for (int i = 0; i < 300; ++i) body += "filler" + std::to_string(i) + "=1\n";
    for (int i = 0; i < 40; ++i) {
        if (i == 7) body += "<page 7>\npitch=1\n";  // restarted by the next opening line
        if (i == 9) body += "</page 9>\n";          // a closing line before any opening line
        body += "<page " + std::to_string(i) + ">\npitch=" + std::to_string(100 + i) + "\n";
        if (i == 12) body += "<note>\npitch=5\n</note>\nafter=3\n";
        if (i != 20) body += "</page " + std::to_string(i) + ">\n";  // page 20 closes only with page 21's line
        if (i == 21) body += "</page 20>\n";
    }
    // A note at the top and a second page 3 block follow. The notes list takes both notes, nested
    // and top, and page 3 keeps its first block's pitch 103.
    body += "<note>\npitch=6\n</note>\n<page 3>\npitch=1\n</page 3>\n";
    Paged p;
    ASSERT_TRUE(readBody(p, body));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(p.pages[i].pitch, 100 + i) << i;
    ASSERT_EQ(p.notes.count(), 2);
    EXPECT_EQ(p.notes.get(0).pitch, 5);
    EXPECT_EQ(p.notes.get(1).pitch, 6);
    EXPECT_EQ(p.after, 3);
    // The lines lent to the blocks' objects are all back.
    const std::string text = saveToText(p, "Test");
    Paged again;
    ASSERT_TRUE(loadFromText(again, "Test", text));
    EXPECT_EQ(saveToText(again, "Test"), text);
}

// loadFromText accepts an unclosed block and reads nothing, but a whole read refuses it, and
// refuses a wrong tag too. count stays at 7 until a closed block arrives.
TEST(TextStreamTest, AWholeReadRefusesABlockThatDoesNotClose) {
    Settings s;
    EXPECT_FALSE(loadWholeFromText(s, "Test", "<Test>\ncount=3\n"));
    EXPECT_EQ(s.count, 7);
    EXPECT_FALSE(loadWholeFromText(s, "Test", "<Other>\ncount=3\n</Other>\n"));
    ASSERT_TRUE(loadWholeFromText(s, "Test", "<Test>\ncount=3\n</Test>\n"));
    EXPECT_EQ(s.count, 3);
}

namespace {

// Every kind of reading at once: values, lists, nested objects and lists of
// them, a block of the object's own fields and an object without a block.
struct Everything : TextStream {
    Settings settings;
    Llist<Settings> more;
    Note flat;
    int outer = 0;
    int inner = 0;
    bool inGroup = false;
    void exchange() override {
        if (inGroup) {
            value("inner", inner);
            return;
        }
        value("outer", outer);
        inGroup = true;
        object("group", *this);
        inGroup = false;
        object("settings", settings);
        objectList("more", more);
        object("", flat);
    }
};

}  // namespace

TEST(TextStreamTest, ReadingInPlaceReadsWhatReadingCopiesReads) {
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "<more>\ncount=" + std::to_string(i) + "\n<note>\npitch=3\n</note>\n</more>\n";
    // Bodies cover an empty block and values read outside and inside the group block. They also
    // cover a full settings block, a restarted lead block followed by fields of the blockless flat
    // note, nested same-tag more blocks with an unclosed group, and 300 more blocks that make the
    // line list long.
    const std::string bodies[] = {
        "",
        "outer=1\n<group>\ninner=2\nouter=5\n</group>\n",
        "inner=4\n<group>\nouter=6\n</group>\n",
        "<settings>\ncount=3\nflag=true\nlevel=0.25\nlabel=a=b \n<numbers>\ni=1\nj=2\n  i=3\n</numbers>\n"
        "<words>\ni=x\n</words>\n<lead>\npitch=70\n</lead>\n<note>\npitch=1\n</note>\n<note>\n</note>\n</settings>\n",
        "<settings>\n<lead>\npitch=1\n<lead>\npitch=2\n</lead>\n</settings>\npitch=9\nname=flat\n",
        "<more>\ncount=1\n<more>\ncount=2\n</more>\n</more>\n<group>\ninner=8\n",
        "  pitch=4\n<settings>\ncount=5\n</settings>\nname=\n" + many + "outer=7\n<group>\ninner=1\n</group>\n",
    };
    for (const std::string& body : bodies) {
        // Each body ends with a plain closing line, a closing line followed by CRLF, empty and
        // control lines, or nothing at all, which the two reads must treat alike.
        for (const std::string& end : {std::string("</E>\n"), std::string("</E>\r\n\n\x01\n"), std::string()}) {
            const std::string text = "<E>\r\n" + body + end;
            SCOPED_TRACE(text.substr(0, 200));
            Everything copied;
            Everything inPlace;
            const bool read = loadWholeFromText(copied, "E", text);
            EXPECT_EQ(loadWholeTextInPlace(inPlace, "E", text), read);
            // Read in place, the object is left with no lines, and equal saved text shows that
            // both reads took the same values.
            EXPECT_TRUE(inPlace.lines.empty());
            EXPECT_EQ(saveToText(inPlace, "E"), saveToText(copied, "E"));
        }
    }
    Everything other;
    other.outer = 3;
    // A wrong tag or an empty first line is refused without touching outer.
    EXPECT_FALSE(loadWholeTextInPlace(other, "E", "<F>\nouter=1\n</F>\n"));
    EXPECT_FALSE(loadWholeTextInPlace(other, "E", "\n<E>\nouter=1\n</E>\n"));
    EXPECT_EQ(other.outer, 3);
}
