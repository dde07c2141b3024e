// Folder locations and file-system helpers built on std::filesystem's non-throwing overloads.
#include "Core/IO/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

#include "Core/IO/FileHelper.h"

namespace fs = std::filesystem;

namespace {
// Works out the program's folders and wraps file-system calls so that failures come back as false,
// -1, an empty result or the unchanged input. GRootDir and GSavedDir are the shared state, guarded
// by this mutex, and an empty string in either means not set. The setters store a full path with a
// trailing slash, and the folder getters return it or derive a default from the program's location
// or the environment. Set the folders before other code asks for them, because strings already
// handed out do not follow a later change.
std::mutex GPathsMutex;
std::string GRootDir;
std::string GSavedDir;

// An empty string becomes "/", the file-system root, so the setters test for empty before calling
// this.
std::string WithTrailingSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Changes only A to Z, so the result does not depend on the locale and UTF-8 bytes pass through
// untouched.
std::string ToLowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Gives an empty string for a path that ends in '/', such as "a/b/".
std::string LastComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of the running program, or of its parent folders, that holds Content/.
std::string FindDefaultRootDir() {
  std::error_code ec;
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (int depth = 0; !ec && !dir.empty() && depth < 4; ++depth) {
    if (fs::is_directory(dir / "Content", ec)) return WithTrailingSlash(dir.string());
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  ec.clear();
  // With no match the working directory serves as the root, or "./" if even that cannot be read.
  const fs::path cwd = fs::current_path(ec);
  return ec ? std::string("./") : WithTrailingSlash(cwd.string());
}

std::string DefaultSavedDir() {
  const std::string dataHome = Paths::GetEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, since it would make the folder depend on the working
  // directory.
  if (!dataHome.empty() && dataHome.front() == '/') return Paths::Combine(dataHome, "corvellin/Saved/");
  return Paths::Combine(Paths::UserDir(), ".local/share/corvellin/Saved/");
}

// Expands a leading $HOME or ${HOME} as user-dirs.dirs writes it.
std::string ExpandHome(std::string value) {
  // UserDir has no trailing slash, so the rest of the value supplies it: with home /home/u,
  // "$HOME/Pictures" becomes "/home/u/Pictures".
  for (const std::string prefix : {"$HOME", "${HOME}"})
    if (value.rfind(prefix, 0) == 0) return Paths::UserDir() + value.substr(prefix.size());
  return value;
}

std::string PicturesDirFromUserDirsFile() {
  std::string configHome = Paths::GetEnvironmentVariable("XDG_CONFIG_HOME");
  if (configHome.empty() || configHome.front() != '/') configHome = Paths::Combine(Paths::UserDir(), ".config");
  std::vector<std::string> lines;
  if (!FileHelper::LoadFileToStringArray(lines, Paths::Combine(configHome, "user-dirs.dirs"))) return {};
  const std::string key = "XDG_PICTURES_DIR=";
  for (const std::string& raw : lines) {
    const size_t first = raw.find_first_not_of(" \t");
    // The key must be the first thing after the indent, so a line commented out with '#' does not
    // match.
    if (first == std::string::npos || raw.compare(first, key.size(), key) != 0) continue;
    std::string value = raw.substr(first + key.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    // Quotes come off after the trailing blanks and before the expansion, which looks for $HOME at
    // the very start: "$HOME/Art" in quotes loses them, then becomes /home/u/Art.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    value = ExpandHome(value);
    // An entry that is not absolute is passed over and the search goes on to later lines.
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

// Stops at one character so that "/" survives.
std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}
}  // namespace

void Paths::SetRootDir(const std::string& dir) {
  // Resolved before the lock is taken. An empty dir stays empty, which makes the next RootDir call
  // search again.
  const std::string full = dir.empty() ? std::string() : WithTrailingSlash(ConvertRelativePathToFull(dir));
  const std::lock_guard<std::mutex> lock(GPathsMutex);
  GRootDir = full;
}

void Paths::SetSavedDir(const std::string& dir) {
  // An empty dir clears the override and brings back the default.
  const std::string full = dir.empty() ? std::string() : WithTrailingSlash(ConvertRelativePathToFull(dir));
  const std::lock_guard<std::mutex> lock(GPathsMutex);
  GSavedDir = full;
}

std::string Paths::RootDir() {
  {
    const std::lock_guard<std::mutex> lock(GPathsMutex);
    if (!GRootDir.empty()) return GRootDir;
  }
  // The search reads the disk, so it runs with the mutex released. Two threads may both search;
  // the second check keeps whichever value was stored first, including one from SetRootDir.
  const std::string found = FindDefaultRootDir();
  const std::lock_guard<std::mutex> lock(GPathsMutex);
  if (GRootDir.empty()) GRootDir = found;
  return GRootDir;
}

std::string Paths::ProjectSavedDir() {
  {
    const std::lock_guard<std::mutex> lock(GPathsMutex);
    if (!GSavedDir.empty()) return GSavedDir;
  }
  // Unlike the root, this default is not stored, so a changed environment shows at the next call.
  return WithTrailingSlash(DefaultSavedDir());
}

std::string Paths::ProjectContentDir() { return RootDir() + "Content/"; }

std::string Paths::ProjectConfigDir() { return RootDir() + "Config/"; }

std::string Paths::GameUserSettingsIni() { return ProjectSavedDir() + "Config/GameUserSettings.ini"; }

// An absolute b is placed under a, where the / operator of fs::path would let it replace a. "a//"
// and "/b" give "a/b", "/" and "b" give "/b", and "a" and "/" give "a/".
std::string Paths::Combine(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  std::string out = a;
  while (!out.empty() && out.back() == '/') out.pop_back();
  const size_t start = b.find_first_not_of('/');
  out += '/';
  if (start != std::string::npos) out.append(b, start, std::string::npos);
  return out;
}

std::string Paths::ConvertRelativePathToFull(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(path), ec);
  if (ec) return path;
  // Normalising works on the text alone, so the path need not exist: "/a/b/../c" becomes "/a/c"
  // even if b is a symbolic link to somewhere else.
  return full.lexically_normal().generic_string();
}

bool Paths::FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool Paths::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

int64_t Paths::FileSize(const std::string& path) {
  std::error_code ec;
  // Directories and other non-regular files also give -1, while an empty file gives 0.
  if (path.empty() || !fs::is_regular_file(path, ec)) return -1;
  const auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

bool Paths::MakeDirectory(const std::string& path, bool tree) {
  if (path.empty()) return false;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  if (tree)
    fs::create_directories(path, ec);
  else
    fs::create_directory(path, ec);
  // Checks the result on disk because the create calls return false without an error when the
  // folder already exists, as when another process made it first.
  return !ec && fs::is_directory(path, ec);
}

bool Paths::DeleteFile(const std::string& path) {
  std::error_code ec;
  // fs::remove would also delete an empty directory, so directories are refused here.
  // symlink_status does not follow links, so a link to a directory counts as a link and can be
  // removed.
  if (path.empty() || fs::is_directory(fs::symlink_status(path, ec))) return false;
  return fs::remove(path, ec) && !ec;
}

std::vector<std::string> Paths::FindFilesRecursive(const std::string& dir, const std::string& extensionFilter) {
  std::vector<std::string> found;
  std::string filter = ToLowerAscii(extensionFilter);
  // Lets "PNG" and ".png" select the same files, as GetExtension is asked for the dot below.
  if (!filter.empty() && filter.front() != '.') filter.insert(filter.begin(), '.');
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return found;
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  const fs::recursive_directory_iterator end;
  while (!ec && it != end) {
    // A separate error code means one unreadable entry is skipped without ending the walk, which
    // stops on ec.
    std::error_code entryError;
    if (it->is_regular_file(entryError)) {
      const std::string path = it->path().generic_string();
      if (filter.empty() || ToLowerAscii(GetExtension(path, true)) == filter) found.push_back(path);
    }
    // If this fails the loop ends and the files found so far are still returned.
    it.increment(ec);
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

std::string Paths::GetExtension(const std::string& path, bool includeDot) {
  const std::string name = LastComponent(path);
  const size_t dot = name.find_last_of('.');
  // A dot in first place marks a hidden file, not an extension, so ".profile" gives nothing.
  // "a.tar.gz" gives "gz".
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(includeDot ? dot : dot + 1);
}

// Splits at the same dot as GetExtension: "a.tar.gz" gives "a.tar", and ".profile" stays whole.
std::string Paths::GetBaseFilename(const std::string& path) {
  std::string name = LastComponent(path);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return name;
  return name.substr(0, dot);
}

// Tries HOME, then the user database, then /tmp, so the result is never empty.
std::string Paths::UserDir() {
  std::string home = GetEnvironmentVariable("HOME");
  if (home.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
      home = entry->pw_dir;
  }
  return home.empty() ? std::string("/tmp") : WithoutTrailingSlash(home);
}

std::string Paths::UserPicturesDir() {
  std::string dir = GetEnvironmentVariable("XDG_PICTURES_DIR");
  dir = ExpandHome(dir);
  // A relative value counts as unset, because the result must be absolute.
  if (dir.empty() || dir.front() != '/') dir = PicturesDirFromUserDirsFile();
  if (dir.empty()) dir = Combine(UserDir(), "Pictures");
  return WithoutTrailingSlash(dir);
}

std::string Paths::GetEnvironmentVariable(const std::string& name) {
  if (name.empty()) return {};
  const char* value = std::getenv(name.c_str());
  // A variable set to an empty string is treated as unset.
  if (value != nullptr && *value != '\0') return value;
  // UserDir calls back into this method, but with "HOME", so the recursion ends there.
  if (name == "USERPROFILE") return UserDir();
  return {};
}
