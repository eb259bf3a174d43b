/*
 * Converts integers, booleans and reals to and from the text of files, with the decimal separator
 * chosen by the caller. Reals are written by `floatToText` through `fixedTrimmed` or `scientific`,
 * both ending in `trimFraction`, and read by `textToFloat` through up to two `parseFloatStrict`
 * attempts. The conversions use std::to_chars and std::from_chars, so their output does not depend
 * on the C locale; only `localeDecimalSeparator` reads it. Two helpers split texts at a separator.
 */
#include "files/format/TextConvert.h"

#include <langinfo.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

char localeDecimalSeparator() {
    // The same field of the thread's LC_NUMERIC locale that localeconv()
    // reports, without filling in its whole structure: every text object asks
    // once when it is made, and a session makes thousands.
    const char* point = nl_langinfo(RADIXCHAR);
    // Any radix other than ',' (or none) gives '.'.
    return point && point[0] == ',' ? ',' : '.';
}

std::string intToText(int value) { return std::to_string(value); }

std::string boolToText(bool value) { return value ? "true" : "false"; }

namespace {

// Drops trailing zeros of a fraction, and a bare point, then writes the
// point as `separator` ("1.500" -> "1,5", "2.000" -> "2").
void trimFraction(std::string& number, char separator) {
    // A text without a point is left alone, so the zeros of "440" stay.
    if (number.find('.') == std::string::npos) return;
    while (!number.empty() && number.back() == '0') number.pop_back();
    if (!number.empty() && number.back() == '.') number.pop_back();
    const auto point = number.find('.');
    if (point != std::string::npos) number[point] = separator;
}

// Fixed notation with at most `decimals` digits after the separator; trailing
// zeros and a bare separator are dropped ("0.##" style patterns). std::to_chars
// ignores the C locale, so the separator is exactly the one asked for even
// after the program has switched LC_NUMERIC to the user's locale.
std::string fixedTrimmed(double value, int decimals, char separator) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // If the conversion fails, the text is empty.
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    trimFraction(text, separator);
    // A negative value that rounds to zero at this precision prints as "0".
    if (text == "-0") text = "0";
    return text;
}

std::string scientific(double value, char separator) {
    char buffer[64];
    // Three digits after the point: 1500 gives "1.500e+03", written "1,5e+3" with ','.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 3);
    const std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    const auto e = text.find('e');
    // No 'e' means the conversion failed and the text is empty.
    if (e == std::string::npos) return "0";
    std::string mantissa = text.substr(0, e);
    int exponent = 0;
    const char* first = text.data() + e + 1;
    // std::from_chars does not accept a leading '+', so it is skipped.
    if (*first == '+') ++first;
    std::from_chars(first, text.data() + text.size(), exponent);
    trimFraction(mantissa, separator);
    return mantissa + (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
}

}  // namespace

std::string floatToText(double value, char separator) {
    if (value == 0.0) return "0";
    // NaN prints as "0", and infinities as ±1e308 ("1e+308").
    if (!std::isfinite(value)) return std::isnan(value) ? "0" : scientific(value > 0 ? 1e308 : -1e308, separator);
    // The magnitude bands are compared in single precision.
    const float magnitude = std::fabs(static_cast<float>(value));
    constexpr int places = 3;
    // Decimals shrink as the magnitude grows: 12.5 gets two, giving "12.50" and then "12.5";
    // values of 1000 or more, or under 0.01, go to scientific form.
    if (magnitude >= 100.0f && magnitude < 1000.0f) return fixedTrimmed(value, places - 2, separator);
    if (magnitude >= 10.0f && magnitude < 100.0f) return fixedTrimmed(value, places - 1, separator);
    if (magnitude >= 1.0f && magnitude < 10.0f) return fixedTrimmed(value, places, separator);
    if (magnitude >= 0.1f && magnitude < 1.0f) return fixedTrimmed(value, places + 1, separator);
    if (magnitude >= 0.01f && magnitude < 0.1f) return fixedTrimmed(value, places + 2, separator);
    return scientific(value, separator);
}

int textToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        any = true;
        // Accumulation stops once past INT_MAX + 1, so the long long cannot overflow however many
        // digits follow. "-2147483648" reaches exactly INT_MAX + 1 and negates to INT_MIN.
        if (value <= std::numeric_limits<int>::max() + 1LL) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool textToBool(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    // Only spaces are trimmed; a tab or "True" gives false.
    return text.substr(begin, end - begin) == "true";
}

bool parseFloatStrict(std::string_view text, char separator, double& out) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    // More than 400 characters is refused before any copy.
    if (begin == end || end - begin > 400) return false;
    std::string number(text.substr(begin, end - begin));
    for (char& c : number) {
        // With ',' as separator "1,5" becomes "1.5", while "1.5" is refused.
        if (c == separator) c = '.';
        else if (c == '.' || c == ',') return false;  // a foreign separator
    }
    const char* first = number.data();
    const char* last = first + number.size();
    // from_chars accepts no '+', so one is skipped by hand; "+-1" and "++1" are refused.
    const bool plus = *first == '+';
    if (plus) ++first;
    if (first == last || (plus && (*first == '+' || *first == '-'))) return false;
    // Only plain decimal and exponent forms; no "inf", "nan" or hexadecimal.
    for (const char* p = first; p != last; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
    }
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // The whole text must be consumed: "1.5x" or "1e" fails.
    if (result.ec != std::errc() || result.ptr != last) return false;
    out = value;
    return true;
}

double textToFloat(std::string_view text, char separator) {
    double value = 0;
    if (parseFloatStrict(text, separator, value)) return value;
    // With separator ',', "1.5" fails the strict parse, becomes "1,5" here and gives 1.5.
    std::string swapped(text);
    const auto point = swapped.find('.');
    if (point != std::string::npos) {
        swapped[point] = ',';
    } else {
        const auto comma = swapped.find(',');
        if (comma != std::string::npos) swapped[comma] = '.';
    }
    if (parseFloatStrict(swapped, separator, value)) return value;
    return 1.0;
}

Llist<std::string> splitText(std::string_view text, char separator) {
    Llist<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            // The text after the last separator, even an empty one, is the last part: "a,,b" gives
            // "a", "", "b", and "" gives one empty part.
            parts.add(std::string(text.substr(start)));
            return parts;
        }
        parts.add(std::string(text.substr(start, pos - start)));
        start = pos + 1;
    }
}

std::pair<std::string, std::string> splitHeadTail(std::string_view text, char separator) {
    const auto pos = text.find(separator);
    if (pos == std::string_view::npos) return {std::string(text), std::string()};
    // Only the first separator splits: "a=b=c" gives "a" and "b=c".
    return {std::string(text.substr(0, pos)), std::string(text.substr(pos + 1))};
}
