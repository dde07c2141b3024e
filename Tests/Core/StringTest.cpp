// String helpers: search, splitting, numbers and UTF conversions.
#include <clocale>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Core/String/StringUtil.h"

// Pins down how the string helpers treat edge cases: missing matches, positions past the end,
// empty pieces, malformed numbers and broken Unicode. Many checks are tables of inputs and
// results, where each row stands for one rule. Searches ignore case unless told otherwise and fold
// ASCII letters only, and number formatting must not depend on the process locale. The conversion
// tests go from UTF-8 to the wider forms and back, then feed in invalid sequences to fix how many
// replacement characters come out.
TEST(StringSearch, CaseFoldingIsAsciiOnly) {
  EXPECT_TRUE(Str::EqualsIgnoreCase("RedHills", "redhills"));
  EXPECT_FALSE(Str::EqualsIgnoreCase("\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9"));  // É vs é: not folded
  EXPECT_EQ(Str::CompareIgnoreCase("abc", "ABD"), -1);
  EXPECT_EQ(Str::CompareIgnoreCase("ab", "AB"), 0);
  EXPECT_EQ(Str::CompareIgnoreCase("abc", "AB"), 1);
  // The result is a byte position counted from 0; "/Game/City/" takes up the first 11.
  EXPECT_EQ(Str::Find("/Game/City/RainTest", "raintest"), 11);
  EXPECT_EQ(Str::Find("/Game/City/RainTest", "raintest", false), -1);
  // The search starts at position 1 and so skips the match at 0, but the result still counts from
  // the beginning of the string. A start past the end finds nothing.
  EXPECT_EQ(Str::Find("abab", "ab", true, 1), 2);
  EXPECT_EQ(Str::Find("abab", "ab", true, 5), -1);
  EXPECT_EQ(Str::FindLast("abab", "AB"), 2);
  EXPECT_TRUE(Str::Contains("Hill_Main", "hill"));
  EXPECT_FALSE(Str::Contains("Hill_Main", "RedHills"));
  EXPECT_TRUE(Str::StartsWith("Door:/Game/X", "door:"));
  EXPECT_FALSE(Str::StartsWith("Door:/Game/X", "door:", false));
  EXPECT_TRUE(Str::EndsWith("photo.PNG", ".png"));
  // A suffix longer than the text can't match, so the lengths have to be compared before the
  // characters.
  EXPECT_FALSE(Str::EndsWith("png", ".png"));
}

TEST(StringPieces, TrimChopAndReplace) {
  EXPECT_EQ(Str::Trim(" \t\r\n hello world \n\t"), "hello world");
  EXPECT_EQ(Str::TrimStart("  a "), "a ");
  EXPECT_EQ(Str::TrimEnd("  a "), "  a");
  EXPECT_EQ(Str::Trim(" \t "), "");
  EXPECT_EQ(Str::ToLower("MiXeD 1"), "mixed 1");
  EXPECT_EQ(Str::ToUpper("MiXeD 1"), "MIXED 1");
  // RightChop drops characters from the front and keeps the right part; LeftChop drops them from
  // the end. A count larger than the string leaves it empty.
  EXPECT_EQ(Str::RightChop("door:/Game/X", 5), "/Game/X");
  EXPECT_EQ(Str::RightChop("abc", 10), "");
  EXPECT_EQ(Str::LeftChop("abc", 1), "ab");
  EXPECT_EQ(Str::Left("abc", 2), "ab");
  EXPECT_EQ(Str::Left("abc", -1), "");
  EXPECT_EQ(Str::Right("abc", 2), "bc");
  EXPECT_EQ(Str::Mid("abcdef", 2, 3), "cde");
  EXPECT_EQ(Str::Mid("abcdef", 4), "ef");
  // A start past the end gives an empty string, whereas std::string::substr would throw.
  EXPECT_EQ(Str::Mid("abcdef", 9, 2), "");
  // The replacement contains the searched text, so the scan must go on after what it inserted or
  // it would not end.
  EXPECT_EQ(Str::Replace("a\nb\n", "\n", " \n "), "a \n b \n ");
  // Matches are taken from the left and don't overlap: the first two letters become "b" and the
  // third stays.
  EXPECT_EQ(Str::Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(Str::Replace("xAx", "a", "-"), "xAx");
  EXPECT_EQ(Str::Replace("xAx", "a", "-", true), "x-x");
  // An empty search text would match at every position, so the input is returned unchanged.
  EXPECT_EQ(Str::Replace("abc", "", "-"), "abc");
  // The value does not fit in 32 bits, so the conversion must work on a wider integer.
  EXPECT_EQ(Str::FromInt(-1234567890123), "-1234567890123");
}

TEST(StringSplit, ParseIntoArrayCullsEmptyPartsOnlyWhenAsked) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Str::ParseIntoArray("1,,2,3,90,", ","), (V{"1", "2", "3", "90"}));
  // With culling off, the trailing comma also produces an empty last part. For the same reason an
  // empty input gives one empty part below, but none when culling is on.
  EXPECT_EQ(Str::ParseIntoArray("1,,2,", ",", false), (V{"1", "", "2", ""}));
  EXPECT_EQ(Str::ParseIntoArray("a\n\nb", "\n", false), (V{"a", "", "b"}));
  EXPECT_EQ(Str::ParseIntoArray("", ","), V{});
  EXPECT_EQ(Str::ParseIntoArray("", ",", false), V{""});
  EXPECT_EQ(Str::ParseIntoArray("top=3;warp=1,2,3,90", ";"), (V{"top=3", "warp=1,2,3,90"}));
  EXPECT_EQ(Str::ParseIntoArray("a<>b<>c", "<>"), (V{"a", "b", "c"}));
  // An empty delimiter can't split anything, so the whole text comes back as a single part.
  EXPECT_EQ(Str::ParseIntoArray("abc", ""), V{"abc"});
  EXPECT_EQ(Str::ParseIntoArrayWhitespace("  shot \t a.png\r\n  "), (V{"shot", "a.png"}));
  EXPECT_EQ(Str::ParseIntoArrayWhitespace(" \t "), V{});
  // "\r\n" counts as one break and a lone "\r" as another. The break at the very end does not
  // start an extra empty line.
  EXPECT_EQ(Str::ParseIntoLines("a\r\nb\nc\rd\n"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(Str::ParseIntoLines("a\n\n\r\nb"), (V{"a", "", "", "b"}));
  EXPECT_EQ(Str::ParseIntoLines("a\n\n\r\nb", true), (V{"a", "b"}));
  EXPECT_EQ(Str::Join({"a", "b", "c"}, ", "), "a, b, c");
}

TEST(StringSplit, SplitAtFirstOrLast) {
  struct Case {
    const char* S;
    const char* Delim;
    bool IgnoreCase, FromEnd, Found;
    const char* Left;
    const char* Right;
  };
  // Rows with "?" expect no match. The single letter x in "KEYxSEPvalue" shows that the whole
  // delimiter must match, with or without regard to case.
  const Case cases[] = {
      {"3|Stay here", "|", true, false, true, "3", "Stay here"},
      {"a|b|c", "|", true, false, true, "a", "b|c"},
      {"a|b|c", "|", true, true, true, "a|b", "c"},
      {"volume=0.5=x", "=", true, false, true, "volume", "0.5=x"},
      {"=x", "=", true, false, true, "", "x"},
      {"x=", "=", true, false, true, "x", ""},
      {"KEYxSEPvalue", "sep", true, false, true, "KEYx", "value"},
      {"KEYxSEPvalue", "sep", false, false, false, "?", "?"},
      {"no delimiter", "|", true, false, false, "?", "?"},
  };
  for (const Case& c : cases) {
    // The start value "?" reveals whether a failed split leaves the outputs untouched.
    std::string left = "?", right = "?";
    EXPECT_EQ(Str::Split(c.S, c.Delim, &left, &right, c.IgnoreCase, c.FromEnd), c.Found) << c.S;
    EXPECT_EQ(left, c.Left) << c.S;
    EXPECT_EQ(right, c.Right) << c.S;
  }
  std::string right;
  // Either output may be null when the caller needs only the other half.
  EXPECT_TRUE(Str::Split("k=v", "=", nullptr, &right));
  EXPECT_EQ(right, "v");
}

TEST(StringNumbers, ToDoubleReadsLikeStrtod) {
  struct Case {
    const char* S;
    double Expected;
  };
  // Reading stops at the first character that can't continue the number, so "1,5" gives 1 and "1e"
  // ignores the unfinished exponent. Hexadecimal is accepted, with a binary exponent in "0x1p4": 1
  // * 2^4 = 16.
  const Case cases[] = {
      {"12", 12},
      {" 12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-4", -4},
      {"+2.5", 2.5},
      {"1e3", 1000},
      {"1.5E-2", 0.015},
      {"0x10", 16},
      {"0x1p4", 16},
      {"\t\n 7", 7},
      {".5", 0.5},
      {"5.", 5},
      {"-", 0},
      {"e5", 0},
      {"1,5", 1},
      {"  -0.25m", -0.25},
      {"1e", 1},
      {"3.14159", 3.14159},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Str::ToDouble(c.S), c.Expected) << '"' << c.S << '"';
  EXPECT_TRUE(std::isinf(Str::ToDouble("inf")));
  EXPECT_TRUE(std::isinf(Str::ToDouble("-Infinity")));
  EXPECT_LT(Str::ToDouble("-inf"), 0);
  EXPECT_TRUE(std::isnan(Str::ToDouble("nan")));
  EXPECT_TRUE(std::isnan(Str::ToDouble(" NaN(1)")));
  // A value too large for a double becomes infinity rather than an error.
  EXPECT_TRUE(std::isinf(Str::ToDouble("1e999")));
  // Reads only the view, not what follows it in memory.
  const std::string_view view = std::string_view("123456").substr(0, 3);
  EXPECT_DOUBLE_EQ(Str::ToDouble(view), 123);
}

TEST(StringNumbers, ToIntReadsLikeStrtolAndClamps) {
  struct Case {
    const char* S;
    int32_t Expected;
  };
  const Case cases[] = {
      {"12", 12},
      {" 12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-4", -4},
      {"+7", 7},
      {"3.9", 3},
      {"0x10", 0},
      {"1e3", 1},
      {" \t-0012", -12},
      {"- 5", 0},
      {"99999999999", std::numeric_limits<int32_t>::max()},
      {"-99999999999", std::numeric_limits<int32_t>::min()},
      {"999999999999999999999999", std::numeric_limits<int32_t>::max()},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(Str::ToInt(c.S), c.Expected) << '"' << c.S << '"';
}

TEST(StringNumbers, PrintfIgnoresTheProcessLocale) {
  EXPECT_EQ(Str::Printf("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
  // The output is long enough to show a fixed small buffer, which would cut it off.
  const std::string longText(1000, 'a');
  EXPECT_EQ(Str::Printf("%s!", longText.c_str()), longText + "!");
  // With a comma-decimal locale in force (when this machine has one), output and parsing keep '.'.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The returned pointer refers to storage that a later setlocale call may overwrite, so the name
  // is copied before the locale changes.
  const std::string saved = previous ? previous : "C";
  // The second locale is tried only if the first is not available. With neither installed, the
  // checks inside are skipped.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
    EXPECT_EQ(Str::Printf("%.1f %g", 2.5, 0.25), "2.5 0.25");
    EXPECT_DOUBLE_EQ(Str::ToDouble("2.5"), 2.5);
  }
  // The locale belongs to the whole process, so later tests would inherit it if it were not
  // restored.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(StringUnicode, RoundTripsIncludingCharactersBeyondTheBasicPlane) {
  // a, é (2 bytes), · (2 bytes), € (3 bytes), 😀 U+1F600 (4 bytes), 𝄞 U+1D11E (4 bytes)
  const std::string text = "a\xC3\xA9\xC2\xB7\xE2\x82\xAC\xF0\x9F\x98\x80\xF0\x9D\x84\x9E";
  const std::u16string utf16 = Str::Utf8ToUtf16(text);
  // Characters above U+FFFF take two units. For U+1F600, subtracting 0x10000 leaves 0xF600; its
  // upper ten bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
  EXPECT_EQ(utf16, (std::u16string{u'a', 0xE9, 0xB7, 0x20AC, 0xD83D, 0xDE00, 0xD834, 0xDD1E}));
  EXPECT_EQ(Str::Utf16ToUtf8(utf16), text);
  const std::u32string utf32 = Str::Utf8ToUtf32(text);
  EXPECT_EQ(utf32, (std::u32string{U'a', 0xE9, 0xB7, 0x20AC, 0x1F600, 0x1D11E}));
  EXPECT_EQ(Str::Utf32ToUtf8(utf32), text);
  // Length counts characters, not bytes: the text takes 16 bytes and 8 UTF-16 units but has 6
  // characters.
  EXPECT_EQ(Str::Utf8Length(text), 6);
  EXPECT_EQ(Str::Utf8Left(text, 0), "");
  EXPECT_EQ(Str::Utf8Left(text, 2), "a\xC3\xA9");
  // The cut is also counted in characters, so it falls after the full four bytes of the fifth one
  // and does not split a sequence.
  EXPECT_EQ(Str::Utf8Left(text, 5), "a\xC3\xA9\xC2\xB7\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Str::Utf8Left(text, 99), text);
  EXPECT_FALSE(Str::IsAscii(text));
  // 0x7F is the highest ASCII value and still counts.
  EXPECT_TRUE(Str::IsAscii("plain\ttext\x7F"));
  EXPECT_TRUE(Str::IsAscii(""));
}

TEST(StringUnicode, InvalidInputBecomesReplacementCharacters) {
  struct Case {
    std::string Utf8;
    std::u32string Expected;
  };
  // The first literal is split in two because b is a hexadecimal digit and would otherwise be read
  // as part of the escape. A truncated but valid beginning becomes one replacement character.
  // Where the second byte can't follow the first, as in the overlong, surrogate and too large
  // forms, each byte is replaced separately.
  const Case cases[] = {
      {"a\xFF"
       "b",
       {U'a', 0xFFFD, U'b'}},
      {"\xC3", {0xFFFD}},      // truncated two-byte sequence
      {"\xE2\x82", {0xFFFD}},  // truncated three-byte sequence, one maximal subpart
      {"\xE2\x82"
       "x",
       {0xFFFD, U'x'}},
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong form
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // an encoded surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
      {"\x80\x80", {0xFFFD, 0xFFFD}},                          // stray continuation bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Str::Utf8ToUtf32(c.Utf8), c.Expected);
    // The length must count broken bytes just as the decoder does, or positions taken from it
    // would not fit the decoded text.
    EXPECT_EQ(Str::Utf8Length(c.Utf8), static_cast<int>(c.Expected.size()));
    // The sizes can be compared directly because each expected character, including U+FFFD, fits
    // in one UTF-16 unit.
    EXPECT_EQ(Str::Utf8ToUtf16(c.Utf8).size(), c.Expected.size());
  }
  // EF BF BD is U+FFFD in UTF-8. The lone surrogate is replaced and the b after it must not be
  // swallowed.
  EXPECT_EQ(Str::Utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}),
            "a\xEF\xBF\xBD"
            "b");                                                                           // lone high
  EXPECT_EQ(Str::Utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");                      // lone low
  EXPECT_EQ(Str::Utf16ToUtf8(std::u16string{0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");  // wrong order
  // One value lies above the Unicode limit and the other is a surrogate; neither may be encoded,
  // so both are replaced.
  EXPECT_EQ(Str::Utf32ToUtf8(std::u32string{0x110000, 0xD800}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}
