// Whole-file reading and writing with byte-order-mark decoding and atomic replacement.
#include "Core/IO/FileHelper.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

namespace {
// Moves whole files between disk and memory, with UTF-8 as the text form in memory. Loading reads
// all bytes, picks a decoder from the leading mark and optionally splits lines; saving encodes the
// text and hands the bytes to WriteFileAtomically. Both directions share NextUtf8, which turns
// malformed input into U+FFFD instead of failing. Temporaries carry the writer's process id in
// their name, and RemoveStaleTempFiles parses it back to tell abandoned files from those still
// being written, so MakeTempPath and TempFileOwner must agree on the format.
constexpr char32_t ReplacementChar = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads one code point at pos and advances pos; malformed input yields U+FFFD and skips one byte.
char32_t NextUtf8(const uint8_t* data, size_t size, size_t& pos) {
  const uint8_t lead = data[pos];
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t length = 0;
  char32_t cp = 0;
  // Smallest code point that needs this length; anything below it is an overlong form and is
  // rejected after decoding.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1Fu;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0Fu;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07u;
    minimum = 0x10000;
  } else {
    ++pos;
    return ReplacementChar;
  }
  // Callers keep pos below size, so the subtraction cannot wrap. A sequence cut off by the end
  // gives one U+FFFD per remaining byte.
  if (size - pos < length) {
    ++pos;
    return ReplacementChar;
  }
  for (size_t i = 1; i < length; ++i) {
    const uint8_t next = data[pos + i];
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return ReplacementChar;
    }
    cp = (cp << 6) | (next & 0x3Fu);
  }
  // Rejects overlong forms, values past the Unicode range and encoded surrogates. C0 80 decodes to
  // 0, below 0x80, so it yields U+FFFD, and the stray 80 then yields a second one.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return ReplacementChar;
  }
  pos += length;
  return cp;
}

std::string DecodeUtf8(const uint8_t* data, size_t size) {
  std::string out;
  out.reserve(size);
  size_t pos = 0;
  while (pos < size) AppendUtf8(out, NextUtf8(data, size, pos));
  return out;
}

std::string DecodeUtf16(const uint8_t* data, size_t size, bool bigEndian) {
  std::string out;
  out.reserve(size);
  const size_t units = size / 2;
  auto unitAt = [&](size_t i) -> char32_t {
    const uint8_t a = data[2 * i];
    const uint8_t b = data[2 * i + 1];
    return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
  };
  for (size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    // The bound on i + 1 keeps a high surrogate in the last unit from reading past the data.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const char32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // An unpaired surrogate is replaced alone; the unit after it is decoded on its own in the next
    // round.
    AppendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? ReplacementChar : unit);
  }
  if (size % 2 != 0) AppendUtf8(out, ReplacementChar);  // a dangling half unit at the end
  return out;
}

void AppendUtf16LE(std::vector<uint8_t>& out, char32_t cp) {
  auto pushUnit = [&](char32_t unit) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  };
  if (cp >= 0x10000) {
    // The reverse of the pairing in DecodeUtf16: U+1F600 leaves 0xF600, which splits into D83D and
    // DE00, written as 3D D8 00 DE.
    const char32_t v = cp - 0x10000;
    pushUnit(0xD800 + (v >> 10));
    pushUnit(0xDC00 + (v & 0x3FF));
  } else {
    pushUnit(cp);
  }
}

bool IsAllAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) > 127) return false;
  return true;
}

// Temporaries are named NAME.tmp-PID-RANDOM: sixteen hex digits from the system's random
// source, so neither a reused process id nor a leftover from a killed run can collide with them.
constexpr const char* kTempMark = ".tmp-";

std::string MakeTempPath(const std::string& path) {
  uint64_t random = 0;
  if (::getrandom(&random, sizeof(random), 0) != static_cast<ssize_t>(sizeof(random))) {
    static std::atomic<uint64_t> fallback{0};
    // Used when the random source fails. The counter separates calls made within the same second.
    random = (static_cast<uint64_t>(::time(nullptr)) << 20) ^ (fallback++ * 0x9E3779B97F4A7C15ull);
  }
  // Sixteen digits and the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(random));
  return path + kTempMark + std::to_string(::getpid()) + "-" + hex;
}

// The process id in a name of ours (NAME.tmp-PID-DIGITS), or 0 for any other name.
long TempFileOwner(const std::string& name) {
  // The last mark counts, so a target whose own name contains ".tmp-" still parses. A mark at the
  // very start has no target name before it and is refused.
  const size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return 0;
  const std::string rest = name.substr(mark + std::strlen(kTempMark));
  const size_t dash = rest.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  // The first character that is not a digit must be the dash itself: "a.txt.tmp-1234-00ff" gives
  // 1234, while "a.txt.tmp-12x4-00ff" gives 0.
  if (rest.find_first_not_of("0123456789") != dash) return 0;
  if (rest.find_first_not_of("0123456789abcdef", dash + 1) != std::string::npos) return 0;
  // Nine digits at most keep the number within int, so neither stol nor the later cast to pid_t
  // can overflow.
  if (dash > 9) return 0;
  return std::stol(rest.substr(0, dash));
}

// Signal 0 delivers nothing and only tests for existence. EPERM means the process exists but
// belongs to another user.
bool ProcessIsRunning(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// Shared by all saves in the process; atomic, so it can be switched while another thread saves.
std::atomic<bool> GSyncOnSave{true};

// write may take fewer bytes than asked, so the loop advances and goes on. With size 0 the data
// pointer is never used, which lets an empty save pass null.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A rename is durable only once its directory is flushed. Errors are ignored because the new file
// is already in place. An empty path stands for the current directory.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes into a fresh temporary beside the target and renames it over the target.
bool WriteFileAtomically(const uint8_t* data, size_t size, const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const std::filesystem::path target(path);
  const std::filesystem::path parent = target.parent_path();
  // The error is not checked here: if the folder is still missing, opening the temporary fails and
  // the save returns false.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);

  std::string tempPath;
  int fd = -1;
  for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
    tempPath = MakeTempPath(path);
    // O_EXCL refuses an existing file, so another writer's temporary is never truncated. Only that
    // collision is retried, with a new name; other errors end the loop.
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return false;
  // The data is flushed before the rename, or a crash could leave the target's name on incomplete
  // contents.
  const bool written = WriteAll(fd, data, size) && (!GSyncOnSave.load() || ::fsync(fd) == 0);
  // Closed whether or not writing succeeded, and checked because close can report a late write
  // error.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(tempPath.c_str(), path.c_str()) != 0) {
    ::unlink(tempPath.c_str());
    return false;
  }
  if (GSyncOnSave.load()) SyncDirectory(parent);
  return true;
}
}  // namespace

bool FileHelper::LoadFileToBytes(std::vector<uint8_t>& out, const std::string& path) {
  out.clear();
  std::error_code ec;
  // A directory can be opened for reading, so it is refused up front.
  if (path.empty() || std::filesystem::is_directory(path, ec)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  uint8_t buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (got == 0) break;
    out.insert(out.end(), buffer, buffer + got);
  }
  ::close(fd);
  // A read error midway must not leave partial contents for the caller.
  if (!ok) out.clear();
  return ok;
}

bool FileHelper::LoadFileToString(std::string& out, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!LoadFileToBytes(bytes, path)) {
    out.clear();
    return false;
  }
  out = DecodeText(bytes.data(), bytes.size());
  return true;
}

bool FileHelper::LoadFileToStringArray(std::vector<std::string>& lines, const std::string& path) {
  std::string text;
  if (!LoadFileToString(text, path)) {
    lines.clear();
    return false;
  }
  lines = SplitLines(text);
  return true;
}

bool FileHelper::SaveStringToFile(std::string_view text, const std::string& path, EncodingOptions encoding) {
  const std::vector<uint8_t> bytes = EncodeText(text, encoding);
  return WriteFileAtomically(bytes.data(), bytes.size(), path);
}

bool FileHelper::SaveBytesToFile(const void* data, size_t size, const std::string& path) {
  // Null is accepted only with size 0, which writes an empty file.
  if (data == nullptr && size > 0) return false;
  return WriteFileAtomically(static_cast<const uint8_t*>(data), size, path);
}

std::string FileHelper::DecodeText(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return {};
  // The mark is dropped before decoding, so a file holding nothing but its mark gives empty text.
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) return DecodeUtf16(data + 2, size - 2, false);
  if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) return DecodeUtf16(data + 2, size - 2, true);
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) return DecodeUtf8(data + 3, size - 3);
  return DecodeUtf8(data, size);
}

std::vector<uint8_t> FileHelper::EncodeText(std::string_view text, EncodingOptions encoding) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  std::vector<uint8_t> out;
  // Empty text gets no mark, even when the encoding asks for one.
  if (text.empty()) return out;
  if (encoding == EncodingOptions::ForceUTF8WithoutBOM ||
      (encoding == EncodingOptions::AutoDetect && IsAllAscii(text))) {
    // Copied unchecked: malformed UTF-8 stays as it is here and under ForceUTF8, while the UTF-16
    // branch replaces it with U+FFFD.
    out.assign(data, data + text.size());
    return out;
  }
  if (encoding == EncodingOptions::ForceUTF8) {
    out.reserve(3 + text.size());
    out.push_back(0xEF);
    out.push_back(0xBB);
    out.push_back(0xBF);
    for (size_t i = 0; i < text.size(); ++i) out.push_back(data[i]);
    return out;
  }
  // Enough for any input, since each UTF-8 byte yields at most one two-byte unit. "é" (C3 A9)
  // becomes FF FE E9 00.
  out.reserve(2 + 2 * text.size());
  out.push_back(0xFF);
  out.push_back(0xFE);
  size_t pos = 0;
  while (pos < text.size()) AppendUtf16LE(out, NextUtf8(data, text.size(), pos));
  return out;
}

std::vector<std::string> FileHelper::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c != '\n' && c != '\r') {
      ++pos;
      continue;
    }
    lines.emplace_back(text.substr(start, pos - start));
    // CR LF counts as one break: "a\r\n\nb\r" gives "a", "" and "b".
    pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    start = pos;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

void FileHelper::SetSyncOnSave(bool sync) { GSyncOnSave = sync; }

// Call it before this process starts saving, since temporaries with its own id are removed too. A
// missing folder or a failed step ends the walk quietly with the count so far.
size_t FileHelper::RemoveStaleTempFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  size_t removed = 0;
  const long self = static_cast<long>(::getpid());
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // is_regular_file follows links, so links are excluded separately.
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    const long owner = TempFileOwner(it->path().filename().string());
    // Another running game may be writing its temporary right now; ours at start is stale.
    if (owner <= 0 || (owner != self && ProcessIsRunning(owner))) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}
