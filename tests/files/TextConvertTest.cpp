/*
 * Checks the text conversions used when saving and reading settings. floatToText writes a double
 * with a chosen decimal separator: fixed with up to four significant digits in a common range,
 * scientific outside it. textToFloat reads either separator back and gives 1.0 for anything else.
 * textToInt clamps at the int limits, textToBool accepts only trimmed lower-case true, and
 * splitText and splitHeadTail cut text at a separator. Each test walks a table of cases and names
 * the failing one with SCOPED_TRACE.
 */
#include "files/format/TextConvert.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <vector>

TEST(TextConvertTest, FloatFormatKeepsFourSignificantDigitsInTheCommonRange) {
    struct Case {
        double value;
        const char* point;
        const char* comma;
    };
    // Trailing zeros go, so 3.0 gives "3", and -0.0 prints with no minus sign. 999.94 rounds to
    // four significant digits as "999.9", while the leading zeros of 0.0125 are not counted.
    const Case cases[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {440.0, "440", "440"},
        {100.5, "100.5", "100,5"},
        {999.94, "999.9", "999,9"},
        {12.5, "12.5", "12,5"},
        {12.345, "12.35", "12,35"},
        {1.5, "1.5", "1,5"},
        {1.125, "1.125", "1,125"},
        {2.5, "2.5", "2,5"},
        {0.25, "0.25", "0,25"},
        {0.5, "0.5", "0,5"},
        {0.1234, "0.1234", "0,1234"},
        {0.0125, "0.0125", "0,0125"},
        {-2.5, "-2.5", "-2,5"},
        {-0.0125, "-0.0125", "-0,0125"},
        {3.0, "3", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(floatToText(c.value, '.'), c.point);
        EXPECT_EQ(floatToText(c.value, ','), c.comma);
    }
}

TEST(TextConvertTest, FloatFormatUsesScientificFormOutsideTheCommonRangeAndReadsItBack) {
    // 1234.5 would need five significant digits, and 0.001 lies below the smallest fixed value
    // above, 0.0125. The tolerance of a thousandth of the value allows for the four kept digits.
    for (double value : {1234.5, 1e6, 0.001, -0.005, 1e300, 5e-300}) {
        SCOPED_TRACE(value);
        for (char separator : {'.', ','}) {
            const std::string text = floatToText(value, separator);
            EXPECT_NE(text.find('e'), std::string::npos) << text;
            EXPECT_NEAR(textToFloat(text, separator), value, std::abs(value) * 1e-3) << text;
        }
    }
}

TEST(TextConvertTest, FloatFormatIgnoresTheProcessLocale) {
    // The program switches LC_NUMERIC to the user's locale; the separator must
    // still be the one asked for, and trailing zeros must still go.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // Locales not installed are skipped, so on a bare system only "C" is checked.
        if (!std::setlocale(LC_NUMERIC, name)) continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(floatToText(2.5, '.'), "2.5");
        EXPECT_EQ(floatToText(2.5, ','), "2,5");
        EXPECT_DOUBLE_EQ(textToFloat("2.5", '.'), 2.5);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TextConvertTest, ReadingFloatsTriesTheOtherSeparatorThenFallsBackToOne) {
    struct Case {
        const char* text;
        char separator;
        double expected;
    };
    // A text with the other separator is still read, as "0,5" with '.'. Anything that is not
    // wholly one finite decimal number, such as "1.2.3", "12abc", "nan", "0x10" or the overflowing
    // "1e999", gives 1.0. Blanks around the number are allowed.
    const Case cases[] = {
        {"0.5", '.', 0.5},   {"0,5", '.', 0.5},   {"0,5", ',', 0.5},   {"0.5", ',', 0.5}, {"  2.25 ", '.', 2.25},
        {"-3.5", '.', -3.5}, {"+3.5", '.', 3.5},  {"7", ',', 7.0},     {"abc", '.', 1.0}, {"", '.', 1.0},
        {"1.2.3", '.', 1.0}, {"1,5.5", '.', 1.0}, {"nan", '.', 1.0},   {"inf", '.', 1.0}, {"0x10", '.', 1.0},
        {"+-2", '.', 1.0},   {"1e999", '.', 1.0}, {"12abc", '.', 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' with " << c.separator);
        EXPECT_DOUBLE_EQ(textToFloat(c.text, c.separator), c.expected);
    }
}

TEST(TextConvertTest, ReadingIntegersTakesLeadingDigits) {
    struct Case {
        const char* text;
        int expected;
    };
    // Unlike floats, integers take their leading digits, so "12abc" gives 12 and " 3 4" gives 3.
    // No digits give 0, and overflow clamps to the int limits.
    const Case cases[] = {
        {"42", 42},
        {"  -17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {" 3 4", 3},
        {"99999999999999999999", std::numeric_limits<int>::max()},
        {"-99999999999999999999", std::numeric_limits<int>::min()},
        {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToInt(c.text), c.expected);
    }
}

TEST(TextConvertTest, ReadingBooleansIsTrueOnlyForTrimmedLowerCaseTrue) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"true", true}, {"  true  ", true}, {"True", false},  {"TRUE", false},
        {"1", false},   {"", false},        {"truex", false}, {"false", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToBool(c.text), c.expected);
    }
    EXPECT_EQ(boolToText(true), "true");
    EXPECT_EQ(boolToText(false), "false");
    EXPECT_EQ(intToText(-12), "-12");
}

TEST(TextConvertTest, SplittingAtEverySeparatorAndAtTheFirst) {
    auto parts = [](std::string_view text) {
        const Llist<std::string> list = splitText(text, ';');
        return std::vector<std::string>(list.begin(), list.end());
    };
    EXPECT_EQ(parts("a;b;c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(parts("abc"), (std::vector<std::string>{"abc"}));
    // A trailing separator gives an empty last part, and empty text gives one empty part rather
    // than none.
    EXPECT_EQ(parts("a;"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(parts(""), (std::vector<std::string>{""}));

    // Only the first separator splits, so the tail keeps its '='; without one the tail is empty.
    EXPECT_EQ(splitHeadTail("key=a=b", '='), (std::pair<std::string, std::string>{"key", "a=b"}));
    EXPECT_EQ(splitHeadTail("none", '='), (std::pair<std::string, std::string>{"none", ""}));
}
