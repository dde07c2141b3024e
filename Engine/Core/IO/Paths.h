// Where things live: the install folder (Content/, Config/), the Saved folder, the user's
// folders, plus small path and file-system helpers that never throw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Paths {
  // The install folder holding Content/ and Config/.
  static void SetRootDir(const std::string& dir);
  static void SetSavedDir(const std::string& dir);

  // All folder getters end with '/'.
  static std::string RootDir();
  // Default: $XDG_DATA_HOME/corvellin/Saved/, else $HOME/.local/share/corvellin/Saved/.
  static std::string ProjectSavedDir();
  static std::string ProjectContentDir();
  static std::string ProjectConfigDir();
  static std::string GameUserSettingsIni();

  // Joins with exactly one '/'.
  static std::string Combine(const std::string& a, const std::string& b);
  static std::string ConvertRelativePathToFull(const std::string& path);

  static bool FileExists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  static int64_t FileSize(const std::string& path);  // -1 when missing
  static bool MakeDirectory(const std::string& path, bool tree = true);
  static bool DeleteFile(const std::string& path);

  // Regular files under dir, sorted; extensionFilter like ".png" (case-insensitive, empty = all).
  static std::vector<std::string> FindFilesRecursive(const std::string& dir, const std::string& extensionFilter);

  static std::string GetExtension(const std::string& path, bool includeDot = false);
  static std::string GetBaseFilename(const std::string& path);  // the stem

  // The home folder (no trailing '/').
  static std::string UserDir();
  // $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of user-dirs.dirs, else ~/Pictures
  // (no trailing '/').
  static std::string UserPicturesDir();
  // Empty when unset. "USERPROFILE" falls back to the home folder, the profile folder here.
  static std::string GetEnvironmentVariable(const std::string& name);
};
