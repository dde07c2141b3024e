// Text files in the Saved folder: encodings chosen by content, decoding by byte-order mark,
// line splitting, and saves that never leave a half-written or lost file behind.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Core/IO/FileHelper.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

// Every test works in its own temporary folder. ReadBytes and WriteBytes go around FileHelper on
// purpose, so the bytes on disk are judged without help from the code under test.
class IOFileHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the six X characters within this string, which is why it is built as a
    // writable buffer first.
    std::string pattern = (fs::temp_directory_path() / "cvn-io-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

  // Binary mode and raw stream iterators deliver the bytes untouched. A file that cannot be opened
  // gives an empty result, just like an empty file.
  static Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Lists the top level only, in no fixed order. Comparing it with one expected name shows that a
  // save left no temporary behind.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path Dir;
};

// One row of the save test: UTF-8 text going in, the encoding asked for, and the exact bytes the
// file must then hold, mark included.
struct EncodeCase {
  const char* Name;
  std::string Text;
  EncodingOptions Encoding;
  Bytes Expected;
};

TEST_F(IOFileHelperTest, SavedFilesHoldTheExpectedBytesAndReadBackUnchanged) {
  // AutoDetect writes ASCII as it is and other text as UTF-16 with the mark FF FE. U+1F327 shows
  // the pair: less 0x10000 it is 0xF327, whose upper ten bits give D83C and lower ten DF27, stored
  // low byte first as 3C D8 27 DF. Empty text gets no mark, even with ForceUTF8.
  const std::vector<EncodeCase> cases = {
      {"ascii auto has no mark",
       "drawdist=2\nquestions=1\n",
       EncodingOptions::AutoDetect,
       {'d', 'r', 'a', 'w', 'd', 'i', 's', 't', '=', '2', '\n', 'q',
        'u', 'e', 's', 't', 'i', 'o', 'n', 's', '=', '1', '\n'}},
      {"non-ascii auto is utf-16le with mark",
       "a\xC3\xA9\xE2\x82\xAC",
       EncodingOptions::AutoDetect,
       {0xFF, 0xFE, 'a', 0, 0xE9, 0, 0xAC, 0x20}},
      {"astral char becomes a surrogate pair",
       "\xF0\x9F\x8C\xA7",
       EncodingOptions::AutoDetect,
       {0xFF, 0xFE, 0x3C, 0xD8, 0x27, 0xDF}},
      {"utf-8 form has its mark",
       "Mar 07 \xC2\xB7 hi",
       EncodingOptions::ForceUTF8,
       {0xEF, 0xBB, 0xBF, 'M', 'a', 'r', ' ', '0', '7', ' ', 0xC2, 0xB7, ' ', 'h', 'i'}},
      {"utf-8 without mark", "\xC3\xA9", EncodingOptions::ForceUTF8WithoutBOM, {0xC3, 0xA9}},
      {"empty text is an empty file", "", EncodingOptions::AutoDetect, {}},
      {"empty utf-8 text is an empty file", "", EncodingOptions::ForceUTF8, {}},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // All rows share one path, so each save also replaces a file in another encoding.
    const std::string path = PathOf("out.txt");
    ASSERT_TRUE(FileHelper::SaveStringToFile(c.Text, path, c.Encoding));
    EXPECT_EQ(ReadBytes(path), c.Expected);
    std::string back;
    // Loading is not told the encoding and has to find it from the content, with or without a
    // mark.
    ASSERT_TRUE(FileHelper::LoadFileToString(back, path));
    EXPECT_EQ(back, c.Text);
  }
}

// Bad input does not fail the decoding: each broken piece becomes U+FFFD, the bytes EF BF BD, and
// reading goes on. A stray C3 before 'b' is replaced but the 'b' is kept, and the overlong pair C0
// AF gives two replacements.
TEST_F(IOFileHelperTest, DecodesByByteOrderMark) {
  struct DecodeCase {
    const char* Name;
    Bytes Input;
    std::string Expected;
  };
  // Some expected strings are split in two because a hex escape takes in every hex digit that
  // follows: "\xBD" directly before an 'a' or 'b' would be read as one longer number.
  const std::vector<DecodeCase> cases = {
      {"utf-16be", {0xFE, 0xFF, 0x00, 'h', 0x00, 0xE9, 0x20, 0xAC}, "h\xC3\xA9\xE2\x82\xAC"},
      {"utf-16le", {0xFF, 0xFE, 'o', 0x00, 'k', 0x00}, "ok"},
      {"utf-8 mark skipped", {0xEF, 0xBB, 0xBF, 'x', '1'}, "x1"},
      {"plain bytes", {'3'}, "3"},
      {"mark only", {0xFF, 0xFE}, ""},
      {"dangling half unit", {0xFF, 0xFE, 'a', 0x00, 'b'}, "a\xEF\xBF\xBD"},
      {"lone surrogate",
       {0xFF, 0xFE, 0x00, 0xD8, 'a', 0x00},
       "\xEF\xBF\xBD"
       "a"},
      {"invalid utf-8",
       {'a', 0xC3, 'b', 0xFF},
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
      {"overlong utf-8", {0xC0, 0xAF}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FileHelper::DecodeText(c.Input.data(), c.Input.size()), c.Expected);
  }
}

// A break ends a line rather than starting one, so a final break adds no empty line and empty text
// has no lines. CR followed by LF counts once: in "\r\r\n" the first CR ends one empty line and
// the pair ends a second.
TEST_F(IOFileHelperTest, SplitsLinesAtEveryKindOfBreak) {
  using Lines = std::vector<std::string>;
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"one\n", {"one"}},
      {"one\r\n", {"one"}},
      {"one\r", {"one"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"a\n\n", {"a", ""}},
      {"\r\r\n", {"", ""}},
      {"", {}},
      {"no break", {"no break"}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FileHelper::SplitLines(text), expected);
  }
}

TEST_F(IOFileHelperTest, LoadsLinesOfAUtf16File) {
  const std::string path = PathOf("questions_seen.txt");
  // Accented letters make this text non-ASCII. The loader has to decode before it splits, because
  // a line break in UTF-16 takes two bytes.
  ASSERT_TRUE(FileHelper::SaveStringToFile("Où vas-tu ?\r\n\nWhere to?", path));
  std::vector<std::string> lines;
  ASSERT_TRUE(FileHelper::LoadFileToStringArray(lines, path));
  EXPECT_EQ(lines, (std::vector<std::string>{"Où vas-tu ?", "", "Where to?"}));
}

TEST_F(IOFileHelperTest, MissingFilesReadAsFailureWithNothingInside) {
  // The outputs start with old content to show that a failed load empties them. Callers therefore
  // cannot keep a default in the variable they pass.
  std::string text = "stale";
  std::vector<std::string> lines = {"stale"};
  Bytes bytes = {1};
  EXPECT_FALSE(FileHelper::LoadFileToString(text, PathOf("missing.txt")));
  EXPECT_FALSE(FileHelper::LoadFileToStringArray(lines, PathOf("missing.txt")));
  EXPECT_FALSE(FileHelper::LoadFileToBytes(bytes, Dir.string()));  // a folder is not a file
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(bytes.empty());
}

TEST_F(IOFileHelperTest, SaveReplacesTheWholeFileAndCreatesFolders) {
  const std::string path = PathOf("deep/er/letters.txt");
  ASSERT_TRUE(FileHelper::SaveStringToFile("a much longer first text", path));
  // The second text is much shorter, so any bytes left over from the first would show in the check
  // below.
  ASSERT_TRUE(FileHelper::SaveStringToFile("3", path));
  EXPECT_EQ(ReadBytes(path), Bytes{'3'});
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"deep"});
  // A default directory iterator is the end, so the distance is the number of entries: the saved
  // file and no temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "deep/er"), fs::directory_iterator()), 1);
}

TEST_F(IOFileHelperTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  // The target is a folder holding a file: it cannot be replaced.
  const std::string target = PathOf("settings.txt");
  fs::create_directory(target);
  WriteBytes(target + "/keep", {'o', 'l', 'd'});

  EXPECT_FALSE(FileHelper::SaveStringToFile("sensitivity=0.60\n", target));
  const Bytes payload = {1, 2, 3};
  EXPECT_FALSE(FileHelper::SaveBytesToFile(payload.data(), payload.size(), target));

  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(ReadBytes(target + "/keep"), (Bytes{'o', 'l', 'd'}));
  // The target is the only name left, so both failed saves cleaned up after themselves.
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"settings.txt"});
}

TEST_F(IOFileHelperTest, FailedSaveIntoReadOnlyFolderKeepsTheOldFile) {
  // Root can write into a read-only folder, so the save would succeed and the test would prove
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  const std::string path = PathOf("ro/letters.txt");
  ASSERT_TRUE(FileHelper::SaveStringToFile("2", path));
  // Without write permission no entry can be created or renamed in the folder, although the old
  // file itself is still writable.
  fs::permissions(Dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(FileHelper::SaveStringToFile("3", path));
  // Write permission has to come back before TearDown, which could not delete the file otherwise.
  fs::permissions(Dir / "ro", fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(path), Bytes{'2'});
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "ro"), fs::directory_iterator()), 1);
}

TEST_F(IOFileHelperTest, BytesRoundTrip) {
  // The payload includes CR, LF and the bytes of a UTF-16 mark, which a raw save and load must
  // neither translate nor strip.
  const Bytes payload = {0, 255, 13, 10, 0xFE, 0xFF};
  const std::string path = PathOf("blob.bin");
  ASSERT_TRUE(FileHelper::SaveBytesToFile(payload.data(), payload.size(), path));
  Bytes back;
  ASSERT_TRUE(FileHelper::LoadFileToBytes(back, path));
  EXPECT_EQ(back, payload);
}
// Temporaries left by a killed run go at start, also below the folder; those of a game still
// running and files that only look alike stay. A save beside any of them still succeeds.
TEST_F(IOFileHelperTest, StaleTemporariesOfOursAreRemovedAndNeverBlockASave) {
  // This child ends at once and is waited for, which yields the id of a process that is no longer
  // there. Without the wait it would remain as a zombie and its id would still be in use.
  const pid_t dead = ::fork();
  // _exit ends the child without running the test program's exit handlers or flushing its buffers
  // a second time.
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  // The second child sleeps until it is killed, so its id belongs to a running process during the
  // clean-up. It must not be killed before RemoveStaleTempFiles has run.
  const pid_t alive = ::fork();
  if (alive == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string self = std::to_string(::getpid());
  const std::string gone = std::to_string(dead), running = std::to_string(alive);
  fs::create_directories(Dir / "Shots");
  // The flag says whether the file must stay. A temporary is named by ".tmp-", a process id, a
  // dash and hex digits, so "x" as the id, nothing after the last dash, or "XYZ" there all mark a
  // file as not ours.
  const std::vector<std::pair<std::string, bool>> files = {
      {"notebook.txt.tmp-" + gone + "-0123456789abcdef", false},
      {"notebook.txt.tmp-" + self + "-7", false},  // an older run with the same process id
      {"Shots/frame_3.png.tmp-" + gone + "-00000000000000ff", false},
      {"settings.txt.tmp-" + running + "-00000000000000aa", true},
      {"notes.tmp-x-1", true},
      {"notebook.txt.tmp-" + gone + "-", true},
      {"notebook.txt.tmp-" + gone + "-XYZ", true},
      {"notebook.txt", true},
  };
  for (const auto& [name, stays] : files) std::ofstream(Dir / name) << "old";
  // Three files go: two from the ended process, one of them in the Shots folder, and one bearing
  // this process's own id.
  EXPECT_EQ(FileHelper::RemoveStaleTempFiles(Dir.string()), 3u);
  ::kill(alive, SIGKILL);
  ::waitpid(alive, nullptr, 0);
  for (const auto& [name, stays] : files) EXPECT_EQ(fs::exists(Dir / name), stays) << name;

  EXPECT_TRUE(FileHelper::SaveStringToFile("new", PathOf("notebook.txt")));
  std::string text;
  ASSERT_TRUE(FileHelper::LoadFileToString(text, PathOf("notebook.txt")));
  EXPECT_EQ(text, "new");
  // A folder that does not exist counts as nothing to remove, not as an error.
  EXPECT_EQ(FileHelper::RemoveStaleTempFiles((Dir / "missing").string()), 0u);
}
}  // namespace
