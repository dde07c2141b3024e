// The ini cache: typed reads and writes, flushing and reloading, and files that are missing,
// hand-edited or plain junk.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Config/ConfigCacheIni.h"
#include "Core/IO/FileHelper.h"
#include "Core/Misc/Log.h"

namespace fs = std::filesystem;

namespace {
// Every test gets its own temporary folder and an empty cache. The ini file does not exist at
// first: a test writes it through WriteIni, or Flush creates it together with its Config folder.
class ConfigCacheIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
    // afterwards pattern holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "cvn-ini-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
    Ini = Dir + "/Config/GameUserSettings.ini";
    // The log setting is shared by the whole process, so TearDown must switch it back for the
    // tests that follow.
    Log::SetQuiet(true);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    // With an error code passed in, a failed removal is reported there instead of thrown out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
  // whatever is on disk. No byte-order mark is added, so the file starts with the given text.
  void WriteIni(const std::string& text) const {
    ASSERT_TRUE(FileHelper::SaveStringToFile(text, Ini, EncodingOptions::ForceUTF8WithoutBOM));
  }
  // The load result is ignored: a file that cannot be read shows up as empty text.
  std::string ReadIni() const {
    std::string text;
    FileHelper::LoadFileToString(text, Ini);
    return text;
  }

  std::string Dir;
  std::string Ini;
  FConfigCacheIni Config;
};

TEST_F(ConfigCacheIniTest, SetFlushAndReloadRoundTrip) {
  Config.SetBool("CVN", "FpsDefaulted", true, Ini);
  Config.SetString("CVN", "HardwareId", "llvmpipe (LLVM 15.0.6, 256 bits) | AMD Ryzen 7 | 16", Ini);
  Config.SetInt("ScalabilityGroups", "sg.ViewDistanceQuality", 3, Ini);
  Config.SetFloat("/Script/Engine.GameUserSettings", "FrameRateLimit", 60.5f, Ini);
  // Outer blanks are part of this value and must survive the trip, even though the reader
  // tolerates blanks around hand-written keys and values.
  Config.SetString("CVN", "Padded", "  two blanks  ", Ini);
  EXPECT_FALSE(fs::exists(Ini));  // nothing reaches the disk before Flush
  ASSERT_TRUE(Config.Flush(Ini));

  // A second cache knows nothing of the values set above, so what it returns must come from the
  // disk. It loads the file on its own at the first read, without a LoadFile call.
  FConfigCacheIni fresh;
  bool fps = false;
  std::string id;
  std::string padded;
  int32_t quality = 0;
  float limit = 0.0f;
  EXPECT_TRUE(fresh.GetBool("CVN", "FpsDefaulted", fps, Ini));
  // Section and key names are matched without regard to case.
  EXPECT_TRUE(fresh.GetString("cvn", "hardwareid", id, Ini));
  EXPECT_TRUE(fresh.GetString("CVN", "Padded", padded, Ini));
  EXPECT_TRUE(fresh.GetInt("ScalabilityGroups", "sg.ViewDistanceQuality", quality, Ini));
  EXPECT_TRUE(fresh.GetFloat("/Script/Engine.GameUserSettings", "FrameRateLimit", limit, Ini));
  EXPECT_TRUE(fps);
  EXPECT_EQ(id, "llvmpipe (LLVM 15.0.6, 256 bits) | AMD Ryzen 7 | 16");
  EXPECT_EQ(padded, "  two blanks  ");
  EXPECT_EQ(quality, 3);
  EXPECT_EQ(limit, 60.5f);
  // Keys stand in the order they were first set, and a bool is spelled True.
  EXPECT_NE(ReadIni().find("[CVN]\nFpsDefaulted=True\nHardwareId="), std::string::npos);
}

TEST_F(ConfigCacheIniTest, ReadsHandEditedFiles) {
  // Line ends are mixed on purpose. A carriage return left on "Flag=1" would make the value "1\r",
  // which is not a spelling of true.
  WriteIni(
      "; user settings\n"
      "[CVN]\n"
      "  FpsDefaulted = yes  \n"
      "# a note\n"
      "HousePhotos=0\n"
      "Rate = 0.25 \n"
      "Empty=\n"
      "[Other]\r\n"
      "Flag=1\r\n"
      "Off=False\r\n"
      "Dup=first\n"
      "Dup=second\n");
  // The starting values differ from what the file holds, so a read that stored nothing would be
  // noticed.
  bool value = false;
  int32_t photos = -1;
  float rate = 0.0f;
  std::string text = "unset";
  EXPECT_TRUE(Config.GetBool("CVN", "fpsdefaulted", value, Ini));
  EXPECT_TRUE(value);
  EXPECT_TRUE(Config.GetInt("CVN", "HousePhotos", photos, Ini));
  EXPECT_EQ(photos, 0);
  EXPECT_TRUE(Config.GetFloat("CVN", "Rate", rate, Ini));
  EXPECT_EQ(rate, 0.25f);
  // An empty value is still a value: the read succeeds and overwrites "unset", unlike a missing
  // key.
  EXPECT_TRUE(Config.GetString("CVN", "Empty", text, Ini));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(Config.GetBool("Other", "Flag", value, Ini));
  EXPECT_TRUE(value);
  EXPECT_TRUE(Config.GetBool("Other", "Off", value, Ini));
  EXPECT_FALSE(value);
  // When a key is repeated within a section, the last line wins.
  EXPECT_TRUE(Config.GetString("Other", "Dup", text, Ini));
  EXPECT_EQ(text, "second");
  EXPECT_FALSE(Config.GetString("Other", "HousePhotos", text, Ini));  // keys belong to their section
  EXPECT_TRUE(Config.HasSection("other", Ini));
  EXPECT_FALSE(Config.HasSection("Missing", Ini));
}

// Only the true spellings give true, in any case. Other text, including "" and "maybe", reads as
// false, yet GetBool still returns true because the key exists.
TEST_F(ConfigCacheIniTest, BoolSpellings) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"True", true},   {"true", true}, {"TRUE", true}, {"1", true}, {"yes", true},    {"False", false},
      {"false", false}, {"0", false},   {"no", false},  {"", false}, {"maybe", false},
  };
  for (const auto& [text, expected] : cases) {
    Config.SetString("CVN", "B", text, Ini);
    // Starting from the opposite value makes a read that stores nothing fail the check below.
    bool value = !expected;
    EXPECT_TRUE(Config.GetBool("CVN", "B", value, Ini));
    EXPECT_EQ(value, expected) << text;
  }
}

TEST_F(ConfigCacheIniTest, SavingKeepsCommentsOrderAndUnknownLines) {
  WriteIni("; keep me\n[CVN]\nB=1\nA=2\nthis line has no equals sign\n\n[Z]\nK=v\n");
  Config.SetString("CVN", "A", "3", Ini);
  Config.SetString("CVN", "C", "4", Ini);
  Config.SetString("New", "N", "5", Ini);
  ASSERT_TRUE(Config.Flush(Ini));
  // A is changed where it stands. C goes in after the last key of its section, ahead of the line
  // without an equals sign, and the new section is added at the end after a blank line.
  EXPECT_EQ(ReadIni(), "; keep me\n[CVN]\nB=1\nA=3\nC=4\nthis line has no equals sign\n\n[Z]\nK=v\n\n[New]\nN=5\n");
}

TEST_F(ConfigCacheIniTest, RemovedKeyStaysRemovedAfterReload) {
  WriteIni("[CVN]\nHardwareId=old pc\nFpsDefaulted=True\n");
  // Removal ignores case and tells whether there was a key to remove, so the second call returns
  // false.
  EXPECT_TRUE(Config.RemoveKey("CVN", "hardwareid", Ini));
  EXPECT_FALSE(Config.RemoveKey("CVN", "HardwareId", Ini));
  ASSERT_TRUE(Config.Flush(Ini));
  // Without this reload the check would be answered from memory and would say nothing about the
  // file.
  Config.LoadFile(Ini);
  std::string id;
  EXPECT_FALSE(Config.GetString("CVN", "HardwareId", id, Ini));
  EXPECT_EQ(ReadIni(), "[CVN]\nFpsDefaulted=True\n");
}

TEST_F(ConfigCacheIniTest, LoadFileDropsUnsavedChangesAndSeesNewDiskContent) {
  WriteIni("[CVN]\nFpsDefaulted=False\n");
  // This changes memory only. The file is then rewritten behind the cache's back, so memory says
  // True and the disk False when LoadFile has to choose, and the disk wins.
  Config.SetBool("CVN", "FpsDefaulted", true, Ini);
  WriteIni("[CVN]\nFpsDefaulted=False\nHousePhotos=1\n");
  Config.LoadFile(Ini);
  bool fps = true;
  int32_t photos = 0;
  EXPECT_TRUE(Config.GetBool("CVN", "FpsDefaulted", fps, Ini));
  EXPECT_FALSE(fps);
  EXPECT_TRUE(Config.GetInt("CVN", "HousePhotos", photos, Ini));
  EXPECT_EQ(photos, 1);
}

TEST_F(ConfigCacheIniTest, MissingEmptyAndJunkFilesAreEmptyConfigs) {
  // The binary row passes its length because the text begins with a NUL, where a plain C string
  // would end.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"binary", std::string("\x00\x01\xFF\xFE[CVN]\x00=\x7F", 10)},
      {"only junk", "]]][[[\n=\n==\n[\n"},
      {"utf-16 mark and nothing", "\xFF\xFE"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteIni(bytes);
    // The cache and path are the same for every row, so each one needs a reload to see its own
    // bytes.
    Config.LoadFile(Ini);
    // A failed read must leave the caller's variable untouched, so both start with values the
    // checks below can recognise.
    std::string value = "kept";
    bool flag = true;
    EXPECT_FALSE(Config.GetString("CVN", "HardwareId", value, Ini));
    EXPECT_FALSE(Config.GetBool("CVN", "FpsDefaulted", flag, Ini));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(flag);
  }
  int32_t value = 7;
  EXPECT_FALSE(Config.GetInt("CVN", "X", value, Dir + "/none.ini"));
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(Config.Flush(Dir + "/none.ini"));  // nothing changed, nothing written
  EXPECT_FALSE(fs::exists(Dir + "/none.ini"));
}

// An '=' in a key would be read back as the end of the key, a line break would split the entry,
// and a ']' would end the section header early. Such calls are dropped, and Flush still succeeds.
TEST_F(ConfigCacheIniTest, KeysThatWouldBreakTheFileAreRefused) {
  Config.SetString("CVN", "a=b", "1", Ini);
  Config.SetString("CVN", "line\nbreak", "1", Ini);
  Config.SetString("CV]N", "k", "1", Ini);
  Config.SetString("CVN", "Multi", "one\ntwo", Ini);
  ASSERT_TRUE(Config.Flush(Ini));
  // A line break is allowed in a value, because it is written as an escape inside quotes and
  // turned back on reading. The refused section leaves no header behind.
  EXPECT_EQ(ReadIni(), "[CVN]\nMulti=\"one\\ntwo\"\n");
  FConfigCacheIni fresh;
  std::string value;
  EXPECT_TRUE(fresh.GetString("CVN", "Multi", value, Ini));
  EXPECT_EQ(value, "one\ntwo");
}

TEST_F(ConfigCacheIniTest, FailedFlushKeepsValuesInMemoryAndReportsFalse) {
  fs::create_directories(Ini);  // the file's place is taken by a folder
  Config.SetBool("CVN", "FpsDefaulted", true, Ini);
  EXPECT_FALSE(Config.Flush(Ini));
  bool fps = false;
  // The value is still served from memory, so a failed save costs the user nothing until the
  // program ends.
  EXPECT_TRUE(Config.GetBool("CVN", "FpsDefaulted", fps, Ini));
  EXPECT_TRUE(fps);
  EXPECT_TRUE(fs::is_directory(Ini));
}
// One stray byte costs its own line, never the file: the other settings survive, and the
// first save keeps the file as it was beside it.
TEST_F(ConfigCacheIniTest, ABadLineIsSkippedAndTheFileIsCopiedBesideBeforeASave) {
  const std::string good = "[/Script/Engine.GameUserSettings]\nFrameRateLimit=60\n[CVN]\nHousePhotos=1\n";
  // Widens each character to two bytes, which is right for ASCII text only. No byte-order mark is
  // written, so the reader has to recognise the encoding from the bytes themselves.
  auto utf16 = [](const std::string& text, bool bigEndian) {
    std::string out;
    for (const char c : text) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  struct Case {
    const char* Name;
    std::string Bytes;
    // Tells whether a copy is expected beside the file. Unmarked UTF-16 is read in full, so
    // nothing would be lost by a save and no copy is made.
    bool Copied;
  };
  // The length of 7 counts the NUL and the line break after it. Without it the string would stop
  // after "Junk=".
  const std::vector<Case> cases = {
      {"a NUL byte", "; note\n" + std::string("Junk=\0\n", 7) + good, true},
      {"a Latin-1 comment", "; caf\xE9 au lait\n" + good, true},
      {"UTF-16 LE without a mark", utf16(good, false), false},
      {"UTF-16 BE without a mark", utf16(good, true), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears the previous row's copy too, which would otherwise be found by the rows that expect
    // none.
    fs::remove_all(Dir + "/Config");
    ASSERT_TRUE(FileHelper::SaveBytesToFile(c.Bytes.data(), c.Bytes.size(), Ini));
    FConfigCacheIni config;
    int32_t fps = 0, photos = 0;
    EXPECT_TRUE(config.GetInt("/Script/Engine.GameUserSettings", "FrameRateLimit", fps, Ini));
    EXPECT_TRUE(config.GetInt("CVN", "HousePhotos", photos, Ini));
    EXPECT_EQ(fps, 60);
    EXPECT_EQ(photos, 1);
    // Flush writes only when something has changed, so the test needs a real change, here from 1
    // to 0, to bring about the save and the copy.
    config.SetInt("CVN", "HousePhotos", 0, Ini);
    ASSERT_TRUE(config.Flush(Ini));
    std::vector<uint8_t> copy;
    EXPECT_EQ(FileHelper::LoadFileToBytes(copy, Ini + ".unreadable"), c.Copied);
    if (c.Copied) {
      EXPECT_EQ(std::string(copy.begin(), copy.end()), c.Bytes);
    }
    FConfigCacheIni fresh;
    EXPECT_TRUE(fresh.GetInt("/Script/Engine.GameUserSettings", "FrameRateLimit", fps, Ini));
    EXPECT_EQ(fps, 60);
  }
  // A second damaged file never replaces the first copy.
  const std::string again = "; \xFF\n[CVN]\nHousePhotos=1\n";
  // With the name ".unreadable" already taken by other content, the new copy has to go to the next
  // free name, ".unreadable-1".
  ASSERT_TRUE(FileHelper::SaveBytesToFile(again.data(), again.size(), Ini));
  ASSERT_TRUE(FileHelper::SaveBytesToFile("first", 5, Ini + ".unreadable"));
  FConfigCacheIni config;
  config.SetInt("CVN", "HousePhotos", 0, Ini);
  ASSERT_TRUE(config.Flush(Ini));
  std::string first;
  std::vector<uint8_t> second;
  FileHelper::LoadFileToString(first, Ini + ".unreadable");
  EXPECT_EQ(first, "first");
  ASSERT_TRUE(FileHelper::LoadFileToBytes(second, Ini + ".unreadable-1"));
  EXPECT_EQ(std::string(second.begin(), second.end()), again);
}

// A file that is there but cannot be read at all is never written over.
TEST_F(ConfigCacheIniTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  fs::create_directories(Dir + "/elsewhere");
  fs::create_directories(Dir + "/Config");
  // A link to a folder cannot be read as a file, but a rename onto it would replace the link.
  // Unlike with a real folder, the file system would not stop such a save, so Flush itself has to
  // refuse.
  fs::create_directory_symlink(Dir + "/elsewhere", Ini);
  Config.SetInt("CVN", "HousePhotos", 1, Ini);
  EXPECT_FALSE(Config.Flush(Ini));
  EXPECT_TRUE(fs::is_symlink(Ini));
  int32_t photos = 0;
  EXPECT_TRUE(Config.GetInt("CVN", "HousePhotos", photos, Ini));
  EXPECT_EQ(photos, 1) << "the choice holds in memory";
}
}  // namespace
