// Feeds arbitrary bytes to the tagged text reader through an object that uses
// every kind of field: scalars, lists, a nested object, an object list and a
// block of the object's own fields. Reading must never crash, hang or read
// out of bounds, and writing what was read must be repeatable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/format/TextStream.h"

namespace {

struct Leaf : TextStream {
    int number = 1;
    bool flag = false;
    double level = 0.5;
    std::string text = "leaf";
    Llist<int> numbers;

    void exchange() override {
        value("number", number);
        value("flag", flag);
        value("level", level);
        value("text", text);
        intList("numbers", numbers);
    }
};

struct Root : TextStream {
    int count = 0;
    double tempo = 120.0;
    std::string name;
    bool active = true;
    Llist<int> slots;
    Llist<std::string> notes;
    Leaf single;
    Llist<Leaf> leaves;
    int grouped = 0;
    bool inGroup = false;

    void exchange() override {
        if (inGroup) {
            value("grouped", grouped);
            return;
        }
        value("count", count);
        value("tempo", tempo);
        value("name", name);
        value("active", active);
        intList("slots", slots);
        textList("notes", notes);
        object("single", single);
        objectList("leaf", leaves);
        object("", single);
        inGroup = true;
        object("group", *this);
        inGroup = false;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the decimal separator; the rest is the file.
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    Root root;
    root.setDecimalSeparator(separator);
    if (!loadFromText(root, "Root", text)) return 0;

    const std::string first = saveToText(root, "Root");
    const std::string second = saveToText(root, "Root");
    if (first != second) std::abort();

    Root again;
    again.setDecimalSeparator(separator);
    if (!loadFromText(again, "Root", first)) std::abort();  // our own output always opens
    return 0;
}
