#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "common/Llist.h"

/// Conversions between values and the texts stored in files and shown to the
/// user. Real numbers use a decimal separator chosen by the caller, normally
/// the one of the user's locale (`localeDecimalSeparator`).

/// The decimal separator of the current LC_NUMERIC locale ('.' or ',').
char localeDecimalSeparator();

std::string intToText(int value);
std::string boolToText(bool value);

/// Four significant digits in the common range: 440, 100.5, 12.5, 1.125,
/// 0.25, 0.0125; 0 as "0"; other magnitudes in scientific form ("1.235e+3").
std::string floatToText(double value, char separator);

/// Decimal integer: leading blanks skipped, optional sign, digits up to the
/// first other character; no digits give 0. Saturates at the int range.
int textToInt(std::string_view text);

/// True exactly when the text, trimmed of blanks at both ends, is "true".
bool textToBool(std::string_view text);

/// Parses a whole decimal number written with `separator`. When that fails
/// the first '.' becomes ',' (or, with no '.', the first ',' becomes '.') and
/// it is tried once more; when that fails too the result is 1.0.
double textToFloat(std::string_view text, char separator);

/// Strict parse of a whole number written with `separator`; false when the
/// text is not exactly one number (blanks around it are allowed).
bool parseFloatStrict(std::string_view text, char separator, double& out);

/// Splits at every `separator`; the text after the last one is the last part,
/// so a text without separators gives one part.
Llist<std::string> splitText(std::string_view text, char separator);

/// Splits at the first `separator` into head and tail; without one the head
/// is the whole text and the tail is empty.
std::pair<std::string, std::string> splitHeadTail(std::string_view text, char separator);
