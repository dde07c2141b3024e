// Folder locations (Saved folder, Pictures folder) and the small path helpers.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/IO/FileHelper.h"
#include "Core/IO/Paths.h"
#include "Support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {
// Each test works in its own temporary folder, created before the test body and removed after it,
// so files written by one case can't affect another. Touch fills that folder through the same path
// joining that the first test checks, and the returned paths serve as the expected values. The
// folder location tests steer the lookups with environment overrides held in local variables. The
// saved folder is process-wide state, so teardown has to set it again.
class IOPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
    // string holds the real folder name only after the call.
    std::string pattern = (fs::temp_directory_path() / "cvn-paths-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override {
    // The folder set through this static call outlives the fixture. Without this line the custom
    // folder of one test would still be in force in the next.
    Paths::SetSavedDir("");
    // With an error code, remove_all reports a failure instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  // Writes a single byte, which the file size check relies on. Parent folders such as sub/deeper
  // are not made here, so the save call has to create them.
  std::string Touch(const std::string& relative) const {
    const std::string path = Paths::Combine(Dir, relative);
    EXPECT_TRUE(FileHelper::SaveStringToFile("x", path));
    return path;
  }

  std::string Dir;
};

TEST_F(IOPathsTest, CombineJoinsWithExactlyOneSeparator) {
  // Separators on both sides of the joint collapse into one. An empty side adds nothing, so
  // "/saved/" keeps its trailing slash.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"/saved/", "settings.txt", "/saved/settings.txt"},
      {"/saved", "settings.txt", "/saved/settings.txt"},
      {"/saved//", "/Shots/a.png", "/saved/Shots/a.png"},
      {"/", "tmp", "/tmp"},
      {"", "a.txt", "a.txt"},
      {"/saved/", "", "/saved/"},
  };
  for (const auto& [a, b, expected] : cases) EXPECT_EQ(Paths::Combine(a, b), expected) << a << " + " << b;
}

TEST_F(IOPathsTest, ExtensionAndStemOfTheLastComponent) {
  // Only dots in the last component count, so the dot in "/a.b/file" gives no extension, and the
  // leading dot of ".hidden" belongs to the name.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"/pics/Holiday.JPG", "JPG", "Holiday"},
      {"/a.b/file", "", "file"},
      {"archive.tar.gz", "gz", "archive.tar"},
      {"/home/u/.hidden", "", ".hidden"},
      {"Content/Meshes/House_Floor.obj", "obj", "House_Floor"},
  };
  for (const auto& [path, extension, stem] : cases) {
    EXPECT_EQ(Paths::GetExtension(path), extension) << path;
    EXPECT_EQ(Paths::GetBaseFilename(path), stem) << path;
  }
  EXPECT_EQ(Paths::GetExtension("x/photo.png", true), ".png");
}

TEST_F(IOPathsTest, FindsFilesRecursivelyByExtensionIgnoringCase) {
  const std::string a = Touch("a.png");
  const std::string b = Touch("sub/deeper/B.PNG");
  const std::string c = Touch("sub/notes.txt");
  // The vectors are compared element by element, so the order of the results matters too.
  EXPECT_EQ(Paths::FindFilesRecursive(Dir, ".png"), (std::vector<std::string>{a, b}));
  EXPECT_EQ(Paths::FindFilesRecursive(Dir, "").size(), 3u);
  EXPECT_TRUE(Paths::FindFilesRecursive(Dir + "/missing", ".png").empty());
  EXPECT_TRUE(Paths::FindFilesRecursive(c, "").empty());  // a file is not a folder
}

TEST_F(IOPathsTest, FileQueriesAndDeletion) {
  const std::string file = Touch("f.txt");
  EXPECT_TRUE(Paths::FileExists(file));
  EXPECT_FALSE(Paths::FileExists(Dir));
  EXPECT_TRUE(Paths::DirectoryExists(Dir));
  EXPECT_EQ(Paths::FileSize(file), 1);
  // The value -1 tells a missing file from an empty one, whose size would be 0.
  EXPECT_EQ(Paths::FileSize(Dir + "/none"), -1);
  EXPECT_TRUE(Paths::MakeDirectory(Dir + "/x/y/z"));
  // The parent folder p does not exist, and the false argument forbids creating it on the way.
  EXPECT_FALSE(Paths::MakeDirectory(Dir + "/p/q", false));
  EXPECT_FALSE(Paths::DeleteFile(Dir + "/x"));  // folders are not deleted as files
  EXPECT_TRUE(Paths::DeleteFile(file));
  EXPECT_FALSE(Paths::FileExists(file));
  EXPECT_FALSE(Paths::DeleteFile(file));
}

TEST_F(IOPathsTest, SavedFolderFollowsXdgDataHomeThenHome) {
  {
    const ScopedEnv data("XDG_DATA_HOME", (Dir + "/data").c_str());
    EXPECT_EQ(Paths::ProjectSavedDir(), Dir + "/data/corvellin/Saved/");
    EXPECT_EQ(Paths::GameUserSettingsIni(), Dir + "/data/corvellin/Saved/Config/GameUserSettings.ini");
  }
  {
    const ScopedEnv data("XDG_DATA_HOME", nullptr);
    const ScopedEnv home("HOME", Dir.c_str());
    EXPECT_EQ(Paths::ProjectSavedDir(), Dir + "/.local/share/corvellin/Saved/");
  }
  // An explicitly set folder is returned with a trailing slash added.
  Paths::SetSavedDir(Dir + "/custom");
  EXPECT_EQ(Paths::ProjectSavedDir(), Dir + "/custom/");
}

TEST_F(IOPathsTest, PicturesFolderFromEnvironmentThenUserDirsThenDefault) {
  // Home must point into the temporary folder first, or the real user's settings could decide the
  // result.
  const ScopedEnv home("HOME", Dir.c_str());
  const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  const ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
  EXPECT_EQ(Paths::UserDir(), Dir);
  EXPECT_EQ(Paths::UserPicturesDir(), Dir + "/Pictures");
  {
    const ScopedEnv profile("USERPROFILE", nullptr);
    EXPECT_EQ(Paths::GetEnvironmentVariable("USERPROFILE"), Dir);  // the profile folder is the home
  }

  // The lookup has to skip the comment line and expand $HOME inside the quotes.
  ASSERT_TRUE(FileHelper::SaveStringToFile("# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                                           Dir + "/.config/user-dirs.dirs"));
  EXPECT_EQ(Paths::UserPicturesDir(), Dir + "/Bilder");

  // The variable wins over the file written above, and its trailing slash is dropped.
  const ScopedEnv direct("XDG_PICTURES_DIR", "/media/photos/");
  EXPECT_EQ(Paths::UserPicturesDir(), "/media/photos");
}

TEST_F(IOPathsTest, RelativePathsBecomeFull) {
  const std::string full = Paths::ConvertRelativePathToFull("Saved/../Saved/Shots");
  EXPECT_TRUE(full.front() == '/');
  EXPECT_EQ(full, (fs::current_path() / "Saved/Shots").generic_string());
  EXPECT_EQ(Paths::ConvertRelativePathToFull("/a/./b/../c"), "/a/c");
}
}  // namespace
