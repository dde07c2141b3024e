// Ini parsing, lookup and writing. Comments, blank lines and unreadable lines are kept where
// they stood so that a hand-edited file survives a save by the engine.
#include "Core/Config/ConfigCacheIni.h"

#include <algorithm>
#include <filesystem>

#include "Core/IO/FileHelper.h"
#include "Core/Misc/Log.h"
#include "Core/Misc/NumberText.h"

// Holds each ini file in memory as ordered sections of lines, so that lookups, edits and saves
// share one parsed copy. Text comes in through ParseFile, on first use or by an explicit load;
// setters change lines and mark the file dirty, and Flush turns them back into text. Typed getters
// and setters convert to and from strings around FindValue and SetString. One non-recursive mutex
// guards the map: FindOrLoad, FindSection and FindKey take no lock themselves, so their callers
// hold it, and a locked method must not call another that locks.
FConfigCacheIni* GConfig = nullptr;

FConfigCacheIni& ConfigCache() {
  static FConfigCacheIni cache;
  return cache;
}

namespace {
// Folds only A to Z, so accented letters in UTF-8 must match byte for byte. The size test comes
// first because std::equal reads as many characters from b as a has.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// An all-blank string leaves begin equal to end and gives an empty result.
std::string Trimmed(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Expects text already trimmed; an indented comment would otherwise not be recognised.
bool IsCommentOrBlank(const std::string& trimmed) {
  return trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#';
}

// Undoes Quote. Text without a quote at both ends is returned untouched, backslashes included.
std::string Unquote(const std::string& value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
  std::string out;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    const char c = value[i];
    // The bound keeps the closing quote from being taken as an escaped one: in "a\" the backslash
    // is the last inner character and stays literal. Unknown escapes such as \t also keep both
    // characters.
    if (c == '\\' && i + 2 < value.size()) {
      const char next = value[i + 1];
      if (next == '"' || next == '\\') {
        out += next;
        ++i;
        continue;
      }
      if (next == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (next == 'r') {
        out += '\r';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// Picks the values that would not survive being written bare: blanks at the ends would be trimmed,
// a leading quote could be stripped, and a line break would split the line. A bare C:\new needs no
// quotes, since escapes are only read inside them.
bool NeedsQuotes(const std::string& value) {
  if (value.empty()) return false;
  return IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"' ||
         value.find_first_of("\r\n") != std::string::npos;
}

std::string Quote(const std::string& value) {
  std::string out = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  out += '"';
  return out;
}

// Accepts only keys that read back as the same key. An '=' would cut the key short, a leading ';'
// or '#' would make a comment, and key "[a" with value "b]" would be written as [a=b], a section
// header. Empty is refused because an empty Key marks a raw line.
bool IsValidKey(const std::string& key) {
  return !key.empty() && key == Trimmed(key) && key.find_first_of("=\r\n") == std::string::npos && key.front() != ';' &&
         key.front() != '#' && key.front() != '[';
}

// The empty name passes: it addresses the lines before any header.
bool IsValidSectionName(const std::string& section) {
  return section == Trimmed(section) && section.find_first_of("[]\r\n") == std::string::npos;
}

// A line the engine could not have written: a NUL byte or bytes that are not UTF-8.
bool IsBadLine(const std::string& line) {
  // The three bytes are U+FFFD, the replacement character, in UTF-8. A line that really contains
  // that character is therefore skipped too.
  return line.find('\0') != std::string::npos || line.find("\xEF\xBF\xBD") != std::string::npos;
}

// UTF-16 without a byte-order mark, told by its zero high bytes: 0 for none, 1 little-endian,
// 2 big-endian. Plain text never has a zero in every other byte.
int Utf16WithoutMark(const std::vector<uint8_t>& bytes) {
  // Looks at no more than the first 4096 bytes, as pairs.
  const size_t pairs = std::min<size_t>(bytes.size() / 2, 2048);
  if (pairs < 2) return 0;
  size_t zeroEven = 0, zeroOdd = 0;
  for (size_t i = 0; i < pairs; ++i) {
    zeroEven += bytes[2 * i] == 0 ? 1 : 0;
    zeroOdd += bytes[2 * i + 1] == 0 ? 1 : 0;
  }
  // At least 40% of the second bytes must be zero and under 5% of the first ones. "[A]" and a
  // newline in little-endian UTF-16 make 4 pairs with zeroOdd 4 and zeroEven 0: 40 >= 16 and 0 <
  // 4, so the answer is 1.
  if (zeroOdd * 10 >= pairs * 4 && zeroEven * 20 < pairs) return 1;
  if (zeroEven * 10 >= pairs * 4 && zeroOdd * 20 < pairs) return 2;
  return 0;
}

// The file's text whatever its encoding; the marks FF FE, FE FF and EF BB BF are honoured.
std::string DecodeIni(std::vector<uint8_t> bytes) {
  // Only the two UTF-16 marks count here; a file with the UTF-8 mark still goes through the
  // zero-byte test.
  const bool marked =
      bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
  if (!marked) {
    if (const int order = Utf16WithoutMark(bytes); order != 0) {
      const uint8_t mark[2] = {static_cast<uint8_t>(order == 1 ? 0xFF : 0xFE),
                               static_cast<uint8_t>(order == 1 ? 0xFE : 0xFF)};
      // The guessed byte order is passed on to DecodeText as a mark in front of the bytes.
      bytes.insert(bytes.begin(), mark, mark + 2);
    }
  }
  std::string text = FileHelper::DecodeText(bytes.data(), bytes.size());
  // A second mark after the first would otherwise become part of the first line.
  while (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

// A free name beside the file for a copy of what could not be read: NAME.unreadable, then
// NAME.unreadable-1 and so on, so an earlier copy is never replaced.
std::string CopyNameBeside(const std::string& filename) {
  std::error_code ec;
  std::string name = filename + ".unreadable";
  // symlink_status does not follow links, so a dangling link also counts as a taken name, as does
  // a status that cannot be read.
  for (int n = 1; std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found; ++n) {
    // Gives up once -999 is taken too; Flush treats the empty name as a failed copy.
    if (n > 999) return {};
    name = filename + ".unreadable-" + std::to_string(n);
  }
  return name;
}

// Other than the three words, text counts as a number, so "2" is true.
bool ParseBool(const std::string& value) {
  if (EqualsIgnoreCase(value, "true") || EqualsIgnoreCase(value, "yes") || EqualsIgnoreCase(value, "on")) return true;
  return NumberText::ParseInt(value) != 0;
}
}  // namespace

// Touches no member state, which lets LoadFile run it without the lock.
FConfigCacheIni::File FConfigCacheIni::ParseFile(const std::string& filename) {
  File file;
  // The unnamed section must exist and come first: current starts at index 0, and Serialise leaves
  // out the header of the front section when its name is empty.
  file.Sections.push_back(Section{});
  std::vector<uint8_t> bytes;
  if (!FileHelper::LoadFileToBytes(bytes, filename)) {
    // A missing file is an empty config, no fuss; one that is there but cannot be read is
    // never saved over.
    std::error_code ec;
    if (std::filesystem::symlink_status(filename, ec).type() != std::filesystem::file_type::not_found) {
      Log::Warning("config file %s could not be read; using defaults and leaving it as it is", filename.c_str());
      // Without this flag the empty result would look like a missing file, and a later Flush would
      // replace the real one.
      file.Unreadable = true;
    }
    return file;
  }
  size_t unreadable = 0;
  size_t skipped = 0;
  // An index rather than a pointer, because adding a section can move the vector's storage.
  size_t current = 0;
  for (std::string raw : FileHelper::SplitLines(DecodeIni(std::move(bytes)))) {
    // A mark at the start of a line (files joined together) is no part of it; kept, it would
    // turn into the file's own mark once a save puts this line first.
    while (raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
    if (IsBadLine(raw)) {
      ++skipped;  // the file is copied beside before it is ever saved without this line
      continue;
    }
    const std::string trimmed = Trimmed(raw);
    // A lone "[" fails the second test, so the text has at least two characters and the substr
    // length cannot wrap. "[]" gives the empty name and returns to the first section.
    if (!trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']') {
      // A repeated header continues the earlier section.
      const std::string name = Trimmed(trimmed.substr(1, trimmed.size() - 2));
      const Section* existing = FindSection(file, name);
      if (existing == nullptr) {
        file.Sections.push_back(Section{name, {}, false});
        existing = &file.Sections.back();
      }
      current = static_cast<size_t>(existing - file.Sections.data());
      continue;
    }
    Section& section = file.Sections[current];
    const size_t equals = trimmed.find('=');
    // Stays empty both for a line without '=' and for one that starts with it.
    const std::string key = equals == std::string::npos ? std::string() : Trimmed(trimmed.substr(0, equals));
    if (IsCommentOrBlank(trimmed) || key.empty()) {
      // These lines are counted for the warning only. They are kept as raw text, so unlike skipped
      // lines they need no copy of the file before a save.
      if (!IsCommentOrBlank(trimmed)) ++unreadable;
      section.Lines.push_back(Line{{}, {}, raw});
      continue;
    }
    // Splits at the first '=', so A=B=C gives key A and value B=C. Spacing around the '=' is not
    // remembered; a save writes Key=Value.
    const std::string value = Unquote(Trimmed(trimmed.substr(equals + 1)));
    if (Line* existing = FindKey(section, key))
      existing->Value = value;  // the last of repeated keys counts
    else
      section.Lines.push_back(Line{key, value, {}});
  }
  file.SkippedLines = skipped;
  if (unreadable + skipped > 0)
    Log::Warning("config file %s: ignored %zu unreadable line(s)", filename.c_str(), unreadable + skipped);
  return file;
}

// The caller must hold the mutex. A missing file is cached as an empty one, so it is not looked
// for again until LoadFile or UnloadFile. The reference survives other files being added, since
// map nodes do not move.
FConfigCacheIni::File& FConfigCacheIni::FindOrLoad(const std::string& filename) {
  auto found = Files.find(filename);
  if (found == Files.end()) found = Files.emplace(filename, ParseFile(filename)).first;
  return found->second;
}

// The pointer is valid only until a section is added to the file.
FConfigCacheIni::Section* FConfigCacheIni::FindSection(File& file, const std::string& section) {
  for (Section& candidate : file.Sections)
    if (EqualsIgnoreCase(candidate.Name, section)) return &candidate;
  return nullptr;
}

// Skips raw lines, whose Key is empty. Inserting or erasing a line invalidates the pointer.
FConfigCacheIni::Line* FConfigCacheIni::FindKey(Section& section, const std::string& key) {
  for (Line& line : section.Lines)
    if (!line.Key.empty() && EqualsIgnoreCase(line.Key, key)) return &line;
  return nullptr;
}

bool FConfigCacheIni::FindValue(const std::string& section, const std::string& key, std::string& value,
                                const std::string& filename) {
  const std::lock_guard<std::mutex> lock(Mutex);
  Section* found = FindSection(FindOrLoad(filename), section);
  Line* line = found != nullptr ? FindKey(*found, key) : nullptr;
  if (line == nullptr) return false;
  // Copied while the lock is held, so the typed getters can parse their text after it is released.
  value = line->Value;
  return true;
}

bool FConfigCacheIni::GetBool(const std::string& section, const std::string& key, bool& value,
                              const std::string& filename) {
  std::string text;
  if (!FindValue(section, key, text, filename)) return false;
  value = ParseBool(text);
  return true;
}

bool FConfigCacheIni::GetInt(const std::string& section, const std::string& key, int32_t& value,
                             const std::string& filename) {
  std::string text;
  if (!FindValue(section, key, text, filename)) return false;
  // A key that exists counts as found whatever its text is, so true does not mean the text was a
  // number.
  value = NumberText::ParseInt(text);
  return true;
}

bool FConfigCacheIni::GetFloat(const std::string& section, const std::string& key, float& value,
                               const std::string& filename) {
  std::string text;
  if (!FindValue(section, key, text, filename)) return false;
  value = NumberText::ParseFloat(text);
  return true;
}

bool FConfigCacheIni::GetString(const std::string& section, const std::string& key, std::string& value,
                                const std::string& filename) {
  return FindValue(section, key, value, filename);
}

// The typed setters all end here, so validation, change detection and the dirty flag live in one
// place.
void FConfigCacheIni::SetString(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& filename) {
  if (!IsValidKey(key) || !IsValidSectionName(section)) {
    Log::Warning("config: refused to store key \"%s\" in section \"%s\"", key.c_str(), section.c_str());
    return;
  }
  const std::lock_guard<std::mutex> lock(Mutex);
  File& file = FindOrLoad(filename);
  Section* target = FindSection(file, section);
  if (target == nullptr) {
    file.Sections.push_back(Section{section, {}, true});
    // Taken after the push_back, which may have moved the sections.
    target = &file.Sections.back();
  }
  if (Line* line = FindKey(*target, key)) {
    // An equal value leaves the file clean, so Flush has nothing to write. The comparison is on
    // text: SetBool(true) over a stored "1" still counts as a change.
    if (line->Value == value) return;
    // Only the value changes; the key keeps the spelling it already had.
    line->Value = value;
  } else {
    // New keys go after the section's last key, before trailing blank lines and comments.
    auto insertAt = target->Lines.end();
    while (insertAt != target->Lines.begin() && std::prev(insertAt)->Key.empty()) --insertAt;
    // With the lines A=1 and a blank, a new B lands between them. In a section without keys it
    // goes to the very top, above any comments.
    target->Lines.insert(insertAt, Line{key, value, {}});
  }
  file.Dirty = true;
}

void FConfigCacheIni::SetBool(const std::string& section, const std::string& key, bool value,
                              const std::string& filename) {
  SetString(section, key, value ? "True" : "False", filename);
}

void FConfigCacheIni::SetInt(const std::string& section, const std::string& key, int32_t value,
                             const std::string& filename) {
  SetString(section, key, std::to_string(value), filename);
}

void FConfigCacheIni::SetFloat(const std::string& section, const std::string& key, float value,
                               const std::string& filename) {
  SetString(section, key, NumberText::FormatFloat(value), filename);
}

bool FConfigCacheIni::RemoveKey(const std::string& section, const std::string& key, const std::string& filename) {
  const std::lock_guard<std::mutex> lock(Mutex);
  File& file = FindOrLoad(filename);
  Section* found = FindSection(file, section);
  if (found == nullptr) return false;
  Line* line = FindKey(*found, key);
  if (line == nullptr) return false;
  // Turns the pointer back into an iterator through its index. The section stays, even when this
  // was its last key.
  found->Lines.erase(found->Lines.begin() + (line - found->Lines.data()));
  file.Dirty = true;
  return true;
}

bool FConfigCacheIni::HasSection(const std::string& section, const std::string& filename) {
  const std::lock_guard<std::mutex> lock(Mutex);
  // The empty name is always found, because ParseFile creates that section for every file.
  return FindSection(FindOrLoad(filename), section) != nullptr;
}

std::string FConfigCacheIni::Serialise(const File& file) {
  std::string out;
  // Text shorter than two characters counts as ending in a blank line.
  auto lastLineBlank = [&out]() { return out.size() < 2 || out.compare(out.size() - 2, 2, "\n\n") == 0; };
  for (const Section& section : file.Sections) {
    if (!section.Name.empty() || &section != &file.Sections.front()) {
      // After "A=1" a new section B is set off by one blank line; if the text already ends with
      // one, none is added.
      if (section.AddedInMemory && !out.empty() && !lastLineBlank()) out += '\n';
      out += '[' + section.Name + "]\n";
    }
    for (const Line& line : section.Lines) {
      if (line.Key.empty())
        out += line.Raw;
      else
        out += line.Key + '=' + (NeedsQuotes(line.Value) ? Quote(line.Value) : line.Value);
      out += '\n';
    }
  }
  return out;
}

std::string FConfigCacheIni::ToText(const std::string& filename) {
  const std::lock_guard<std::mutex> lock(Mutex);
  return Serialise(FindOrLoad(filename));
}

bool FConfigCacheIni::Flush(const std::string& filename) {
  const std::lock_guard<std::mutex> lock(Mutex);
  const auto found = Files.find(filename);
  // A file that was never loaded or has no changes succeeds without touching the disk.
  if (found == Files.end() || !found->second.Dirty) return true;
  File& file = found->second;
  if (file.Unreadable) {
    Log::Warning("config file %s could not be read, so it is not written over", filename.c_str());
    // Dirty stays set, so later calls keep returning false until the file is loaded again or
    // unloaded.
    return false;
  }
  if (file.SkippedLines > 0) {
    // What could not be read goes beside the file before the file is rewritten without it.
    std::vector<uint8_t> original;
    const std::string copy = CopyNameBeside(filename);
    // Reads the bytes from disk again, since the parsed form no longer has the skipped lines. Any
    // failure stops here, before the original is overwritten.
    if (copy.empty() || !FileHelper::LoadFileToBytes(original, filename) ||
        !FileHelper::SaveBytesToFile(original.data(), original.size(), copy)) {
      Log::Warning("config file %s could not be copied aside, so it is not written over", filename.c_str());
      return false;
    }
    Log::Warning("config file %s had unreadable lines; the old file is kept as %s", filename.c_str(), copy.c_str());
    // Cleared as soon as the copy exists, so a retry after a failed write does not make a second
    // one.
    file.SkippedLines = 0;
  }
  if (!FileHelper::SaveStringToFile(Serialise(file), filename, EncodingOptions::ForceUTF8WithoutBOM)) {
    Log::Warning("could not write config file %s", filename.c_str());
    return false;
  }
  // Cleared only after a successful write, which leaves a failed save to be tried again.
  file.Dirty = false;
  return true;
}

void FConfigCacheIni::LoadFile(const std::string& filename) {
  // Reads the disk before taking the lock, so other callers are not held up; a value set in the
  // meantime is dropped by the assignment below.
  File parsed = ParseFile(filename);
  const std::lock_guard<std::mutex> lock(Mutex);
  Files[filename] = std::move(parsed);
}

void FConfigCacheIni::UnloadFile(const std::string& filename) {
  const std::lock_guard<std::mutex> lock(Mutex);
  // Unsaved changes go with the entry, and the next use reads the file afresh.
  Files.erase(filename);
}
