// String helpers: ASCII-folding search, splitting, number parsing and UTF conversions.
#include "Core/String/StringUtil.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <locale.h>

namespace Str {
namespace {
// Implements the string helpers on byte views, returning new strings or byte indices. Equality,
// searching and prefix or suffix tests rest on BytesEqual, and Find in turn serves Contains, Split
// and Replace. Folding changes only A to Z, so the bytes of multi-byte UTF-8 characters stay
// intact. Number parsing and Printf share one "C" locale, which keeps results independent of the
// process locale. The Unicode conversions are built from DecodeUtf8 and AppendUtf8, which put
// U+FFFD in place of anything ill-formed.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folding maps one byte to one byte, so strings of different sizes can never match and the loop
// may index both with i.
bool BytesEqual(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  if (!ignoreCase) return a == b;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// The "C" locale, made once, for number parsing and formatting.
locale_t CLocale() {
  // Initialised on first use, which the language makes thread-safe, and never freed, so the handle
  // stays usable until the process ends.
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// substr throws when start lies past the end; this returns an empty view instead. A count of npos
// means the rest of the string.
std::string_view Chop(std::string_view s, size_t start, size_t count) {
  if (start >= s.size()) return {};
  return s.substr(start, count);
}

// Negative counts become 0 before the conversion to size_t, where -1 would turn into a huge
// number. A count of 10 on 4 bytes gives 4.
size_t ClampCount(int count, size_t size) { return count <= 0 ? 0 : std::min(static_cast<size_t>(count), size); }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return BytesEqual(a, b, true); }

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so UTF-8 bytes above 0x7F sort after ASCII even where char is signed.
    const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
    const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With equal common parts the shorter string comes first: "ab" before "ABC".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int Find(std::string_view hay, std::string_view needle, bool ignoreCase, int start) {
  const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
  // The first test must come first, since it keeps the subtraction from wrapping below zero. A
  // start equal to the size is allowed, and there an empty needle is found.
  if (from > hay.size() || needle.size() > hay.size() - from) return -1;
  for (size_t i = from; i + needle.size() <= hay.size(); ++i)
    if (BytesEqual(hay.substr(i, needle.size()), needle, ignoreCase)) return static_cast<int>(i);
  return -1;
}

int FindLast(std::string_view hay, std::string_view needle, bool ignoreCase) {
  if (needle.size() > hay.size()) return -1;
  // Starts one past the last possible position and decrements inside the test, so the unsigned
  // index stops after 0 without wrapping. For 5 bytes and a needle of 2, i starts at 4 and the
  // first position tried is 3. An empty needle is found at the end.
  for (size_t i = hay.size() - needle.size() + 1; i-- > 0;)
    if (BytesEqual(hay.substr(i, needle.size()), needle, ignoreCase)) return static_cast<int>(i);
  return -1;
}

bool Contains(std::string_view hay, std::string_view needle, bool ignoreCase) {
  return Find(hay, needle, ignoreCase) >= 0;
}

bool StartsWith(std::string_view s, std::string_view prefix, bool ignoreCase) {
  return s.size() >= prefix.size() && BytesEqual(s.substr(0, prefix.size()), prefix, ignoreCase);
}

bool EndsWith(std::string_view s, std::string_view suffix, bool ignoreCase) {
  return s.size() >= suffix.size() && BytesEqual(s.substr(s.size() - suffix.size()), suffix, ignoreCase);
}

bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The temporary string from TrimStart lives until the full expression ends, so the view passed to
// TrimEnd stays valid.
std::string Trim(std::string_view s) { return TrimEnd(TrimStart(s)); }

std::string TrimStart(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsWhitespace(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimEnd(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsWhitespace(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

std::string ToUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Without culling, n delimiters give n + 1 parts: "a,,b" gives "a", "" and "b", and an empty input
// gives one empty part.
std::vector<std::string> ParseIntoArray(std::string_view s, std::string_view delim, bool cullEmpty) {
  std::vector<std::string> out;
  const auto add = [&](std::string_view part) {
    if (!cullEmpty || !part.empty()) out.emplace_back(part);
  };
  // An empty delimiter would be found at begin every time, and the loop below would never advance.
  if (delim.empty()) {
    add(s);
    return out;
  }
  size_t begin = 0;
  for (;;) {
    const size_t at = s.find(delim, begin);
    if (at == std::string_view::npos) {
      add(s.substr(begin));
      return out;
    }
    add(s.substr(begin, at - begin));
    begin = at + delim.size();
  }
}

std::vector<std::string> ParseIntoArrayWhitespace(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsWhitespace(s[i])) ++i;
    const size_t begin = i;
    while (i < s.size() && !IsWhitespace(s[i])) ++i;
    // After trailing white space the second loop finds nothing, i equals begin, and no empty word
    // is added.
    if (i > begin) out.emplace_back(s.substr(begin, i - begin));
  }
  return out;
}

std::vector<std::string> ParseIntoLines(std::string_view s, bool cullEmpty) {
  std::vector<std::string> out;
  size_t begin = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\r' || s[i] == '\n') {
      if (!cullEmpty || i > begin) out.emplace_back(s.substr(begin, i - begin));
      // CR LF is consumed as one break; taken singly it would produce an extra empty line.
      i += (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
      begin = i;
    } else {
      ++i;
    }
  }
  // Adds text after the last break. "a\n\n" therefore gives "a" and "", and an empty input gives
  // no lines at all, unlike ParseIntoArray.
  if (begin < s.size()) out.emplace_back(s.substr(begin));
  return out;
}

bool Split(std::string_view s, std::string_view delim, std::string* left, std::string* right, bool ignoreCase,
           bool fromEnd) {
  const int at = fromEnd ? FindLast(s, delim, ignoreCase) : Find(s, delim, ignoreCase);
  if (at < 0) return false;
  const auto pos = static_cast<size_t>(at);
  // s is read again for right after left is assigned, so when both outputs are wanted s must not
  // view the string that left points to.
  if (left) *left = std::string(s.substr(0, pos));
  if (right) *right = std::string(s.substr(pos + delim.size()));
  return true;
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

std::string RightChop(std::string_view s, int count) {
  return std::string(Chop(s, ClampCount(count, s.size()), std::string_view::npos));
}

std::string LeftChop(std::string_view s, int count) {
  return std::string(s.substr(0, s.size() - ClampCount(count, s.size())));
}

// Counts bytes, so the cut can fall inside a multi-byte character; Utf8Left cuts between code
// points.
std::string Left(std::string_view s, int count) { return std::string(s.substr(0, ClampCount(count, s.size()))); }

std::string Right(std::string_view s, int count) {
  const size_t n = ClampCount(count, s.size());
  return std::string(s.substr(s.size() - n));
}

std::string Mid(std::string_view s, int start, int count) {
  // Start -2 with count 5 becomes start 0 with count 3. INT32_MAX stands for "to the end" and is
  // therefore not reduced.
  if (start < 0) {
    count = count == INT32_MAX ? count : count + start;  // the part before 0 is lost
    start = 0;
  }
  if (count <= 0) return {};
  return std::string(Chop(s, static_cast<size_t>(start), static_cast<size_t>(count)));
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to, bool ignoreCase) {
  // An empty from would match at begin forever.
  if (from.empty()) return std::string(s);
  std::string out;
  int begin = 0;
  for (;;) {
    const int at = Find(s, from, ignoreCase, begin);
    if (at < 0) break;
    out += s.substr(static_cast<size_t>(begin), static_cast<size_t>(at - begin));
    out += to;
    // Continues behind the match in s, so inserted text is never searched. Replacing "aa" by "b"
    // in "aaa" gives "ba".
    begin = at + static_cast<int>(from.size());
  }
  out += s.substr(static_cast<size_t>(begin));
  return out;
}

double ToDouble(std::string_view s) {
  const std::string text(s);  // strtod needs a terminating zero
  return strtod_l(text.c_str(), nullptr, CLocale());
}

int32_t ToInt(std::string_view s) {
  const std::string text(s);
  const long long v = strtoll_l(text.c_str(), nullptr, 10, CLocale());
  // strtoll itself saturates at the long long limits, so even a number too long for 64 bits ends
  // up at the right int32 limit.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

std::string Printf(const char* fmt, ...) {
  // vsnprintf takes no locale argument, so the locale is switched for the call. uselocale affects
  // only the current thread, and the previous one must be restored before returning.
  const locale_t previous = uselocale(CLocale());
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // The first vsnprintf consumes args, so a second pass over the same arguments needs its own
  // copy, made beforehand.
  va_copy(copy, args);
  char small[256];
  // n is the full length without the terminating zero, even if the output was cut: 255 still fits
  // in small, 256 takes the second pass.
  const int n = std::vsnprintf(small, sizeof small, fmt, args);
  va_end(args);
  std::string out;
  if (n < 0) {
    // Only an invalid format gets here; give back nothing.
  } else if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    // One extra byte gives vsnprintf room for its terminating zero, which the later resize drops
    // again.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, copy);
    out.resize(static_cast<size_t>(n));
  }
  va_end(copy);
  uselocale(previous);
  return out;
}

std::string FromInt(int64_t v) { return std::to_string(v); }

// --- Unicode ---

namespace {
constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at s[i] and advances i past it. An ill-formed sequence yields U+FFFD
// and advances past its maximal valid prefix (at least one byte).
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  // Reads without a bounds check, so callers must ensure i < s.size().
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int need;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0)
      lo = 0xA0;  // no overlong forms
    else if (b0 == 0xED)
      hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0)
      lo = 0x90;
    else if (b0 == 0xF4)
      hi = 0x8F;  // nothing above U+10FFFF
  } else {
    // Reached by stray continuation bytes 80 to BF, by C0 and C1, which could only begin overlong
    // forms, and by F5 and above.
    ++i;
    return Replacement;
  }
  size_t j = i + 1;
  for (int k = 0; k < need; ++k, ++j) {
    if (j >= s.size()) {
      i = j;
      return Replacement;
    }
    const auto b = static_cast<unsigned char>(s[j]);
    if (b < (k == 0 ? lo : 0x80) || b > (k == 0 ? hi : 0xBF)) {
      // The offending byte is not consumed, as it may begin the next character: E2 82 41 gives
      // U+FFFD and then "A".
      i = j;
      return Replacement;
    }
    // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x02 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  i = j;
  return cp;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so invalid values are written as the three bytes of
  // U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = Replacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for any input, since UTF-16 never needs more units than UTF-8 needs bytes; a four-byte
  // character takes two units.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const char32_t c = DecodeUtf8(s, i);
    if (c >= 0x10000) {
      // The 20 bits left after the subtraction are split in halves. U+1F600 leaves 0xF600, which
      // gives D83D and DE00.
      const char32_t v = c - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t u = s[i];
    // A pair is joined only when a low surrogate directly follows; the size test keeps s[i + 1] in
    // range. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      AppendUtf8(out, c);
      ++i;
    } else {
      AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD here
    }
  }
  return out;
}

std::u32string Utf8ToUtf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) out += DecodeUtf8(s, i);
  return out;
}

std::string Utf32ToUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char32_t c : s) AppendUtf8(out, c);
  return out;
}

std::string CodePointToUtf8(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

// Code points are not visible characters: a letter followed by a combining accent counts as two.
int Utf8Length(std::string_view s) {
  int n = 0;
  size_t i = 0;
  while (i < s.size()) {
    DecodeUtf8(s, i);
    ++n;
  }
  return n;
}

// DecodeUtf8 is used only to move i to a boundary, so ill-formed bytes are copied as they are. A
// count of 0 or less gives an empty string, one beyond the end the whole text.
std::string Utf8Left(std::string_view s, int codePoints) {
  size_t i = 0;
  for (int n = 0; n < codePoints && i < s.size(); ++n) DecodeUtf8(s, i);
  return std::string(s.substr(0, i));
}

bool IsAscii(std::string_view s) {
  // Without the cast, bytes above 127 would be negative where char is signed and pass the test. An
  // empty string counts as ASCII.
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 127; });
}
}  // namespace Str
