// String helpers. Every std::string in the engine and the game holds UTF-8.
// Case-insensitive operations fold ASCII letters only (A-Z to a-z); other bytes compare as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Str {
// --- comparison and search (byte indices) ---
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// <0, 0 or >0 like strcmp, after ASCII folding.
int CompareIgnoreCase(std::string_view a, std::string_view b);
// Byte index of the first occurrence at or after start, or -1. An empty needle is found at start.
int Find(std::string_view hay, std::string_view needle, bool ignoreCase = true, int start = 0);
// Byte index of the last occurrence, or -1.
int FindLast(std::string_view hay, std::string_view needle, bool ignoreCase = true);
bool Contains(std::string_view hay, std::string_view needle, bool ignoreCase = true);
bool StartsWith(std::string_view s, std::string_view prefix, bool ignoreCase = true);
bool EndsWith(std::string_view s, std::string_view suffix, bool ignoreCase = true);

// --- trimming and case (white space: blank, tab, CR, LF, vertical tab, form feed) ---
bool IsWhitespace(char c);
std::string Trim(std::string_view s);
std::string TrimStart(std::string_view s);
std::string TrimEnd(std::string_view s);
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);

// --- splitting ---
// The parts between occurrences of delim (matched exactly); empty parts dropped when cullEmpty.
// An empty delim gives the whole string as one part.
std::vector<std::string> ParseIntoArray(std::string_view s, std::string_view delim, bool cullEmpty = true);
// The words between runs of white space (blank, tab, CR, LF); never empty words.
std::vector<std::string> ParseIntoArrayWhitespace(std::string_view s);
// Lines split at CR LF, LF or CR; empty lines dropped when cullEmpty. A final line break does
// not start one more line.
std::vector<std::string> ParseIntoLines(std::string_view s, bool cullEmpty = false);
// Splits at the first (or, fromEnd, the last) occurrence of delim. Returns false and leaves the
// outputs untouched when delim does not occur. Either output may be null.
bool Split(std::string_view s, std::string_view delim, std::string* left, std::string* right, bool ignoreCase = true,
           bool fromEnd = false);
// Joins parts with sep between them.
std::string Join(const std::vector<std::string>& parts, std::string_view sep);

// --- pieces (byte counts, clamped to the string) ---
// All but the first count bytes.
std::string RightChop(std::string_view s, int count);
// All but the last count bytes.
std::string LeftChop(std::string_view s, int count);
// The first count bytes.
std::string Left(std::string_view s, int count);
// The last count bytes.
std::string Right(std::string_view s, int count);
// count bytes from start.
std::string Mid(std::string_view s, int start, int count = INT32_MAX);
// Every non-overlapping occurrence of from, left to right, replaced by to. An empty from
// changes nothing.
std::string Replace(std::string_view s, std::string_view from, std::string_view to, bool ignoreCase = false);

// --- numbers (locale-independent: '.' is always the decimal point) ---
// Like the C library's strtod / wcstod on the text: leading white space, sign, decimal digits,
// exponent, hexadecimal floats, "inf", "infinity" and "nan" are read; the text after the number
// is ignored; no number gives 0. Callers check finiteness.
double ToDouble(std::string_view s);
// Like strtol / wcstol in base 10: leading white space, optional sign, digits up to the first
// non-digit; no number gives 0; outside the int32 range clamps to INT32_MIN / INT32_MAX.
int32_t ToInt(std::string_view s);
// vsnprintf into a string, formatting numbers in the "C" locale whatever the process locale.
std::string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FromInt(int64_t v);

// --- Unicode ---
// Invalid or truncated sequences become U+FFFD (one per maximal ill-formed subpart).
std::u16string Utf8ToUtf16(std::string_view s);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);
std::u32string Utf8ToUtf32(std::string_view s);
// Surrogates and values above U+10FFFF become U+FFFD.
std::string Utf32ToUtf8(std::u32string_view s);
std::string CodePointToUtf8(char32_t c);
// Number of code points (each invalid subpart counts as one).
int Utf8Length(std::string_view s);
// The first codePoints code points, bytes unchanged.
std::string Utf8Left(std::string_view s, int codePoints);
// Every byte is at most 127.
bool IsAscii(std::string_view s);
}  // namespace Str
