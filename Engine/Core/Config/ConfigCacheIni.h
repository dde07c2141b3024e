// Ini settings files kept in memory: "[Section]" headers, "Key=Value" lines, ';' or '#'
// comments; a line that is not text (a NUL byte, bytes that are not UTF-8) is skipped alone.
// Files load lazily on first use by file name and are written back atomically.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class FConfigCacheIni {
 public:
  // Getters leave value alone and return false when the key is missing.
  bool GetBool(const std::string& section, const std::string& key, bool& value, const std::string& filename);
  bool GetInt(const std::string& section, const std::string& key, int32_t& value, const std::string& filename);
  bool GetFloat(const std::string& section, const std::string& key, float& value, const std::string& filename);
  bool GetString(const std::string& section, const std::string& key, std::string& value, const std::string& filename);

  void SetBool(const std::string& section, const std::string& key, bool value, const std::string& filename);
  void SetInt(const std::string& section, const std::string& key, int32_t value, const std::string& filename);
  void SetFloat(const std::string& section, const std::string& key, float value, const std::string& filename);
  void SetString(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& filename);

  bool RemoveKey(const std::string& section, const std::string& key, const std::string& filename);
  bool HasSection(const std::string& section, const std::string& filename);

  // Writes the file when it changed since it was read (UTF-8, no mark). True when the file
  // on disk holds the cached content afterwards. A file that could not be read is never
  // written over; one whose unreadable lines were skipped is first copied beside itself
  // (NAME.unreadable).
  bool Flush(const std::string& filename);
  // (Re)reads the file from disk, dropping unsaved changes.
  void LoadFile(const std::string& filename);
  void UnloadFile(const std::string& filename);

  // The text Flush would write.
  std::string ToText(const std::string& filename);

 private:
  struct Line {
    std::string Key;  // empty for a comment, blank or unreadable line kept as it was
    std::string Value;
    std::string Raw;
  };
  struct Section {
    std::string Name;
    std::vector<Line> Lines;
    bool AddedInMemory = false;  // written after a blank line; sections read from disk keep their look
  };
  struct File {
    std::vector<Section> Sections;  // the first one, named "", holds lines before any header
    bool Dirty = false;
    bool Unreadable = false;  // there, but not readable: never written over
    size_t SkippedLines = 0;  // lines dropped as unreadable: the old file is copied beside before a save
  };

  File& FindOrLoad(const std::string& filename);
  static File ParseFile(const std::string& filename);
  static Section* FindSection(File& file, const std::string& section);
  static Line* FindKey(Section& section, const std::string& key);
  bool FindValue(const std::string& section, const std::string& key, std::string& value, const std::string& filename);
  static std::string Serialise(const File& file);

  std::mutex Mutex;
  std::map<std::string, File> Files;
};

// The engine's one config cache, created on first use.
FConfigCacheIni& ConfigCache();
extern FConfigCacheIni* GConfig;
