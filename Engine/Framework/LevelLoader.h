// Reads a level file (JSON under Content/) into a world: each placed actor
// by class path, with its transform, tags, flags and reflected properties.
#pragma once

#include <string>

class World;

struct LevelLoader {
  // Spawns the level's actors into world. False (and one line on standard
  // error) when the file is missing or not a level; the world stays empty
  // then. Bad actors or properties are skipped with a warning each.
  static bool LoadLevelFile(World& world, const std::string& filePath);
  static bool LoadLevelText(World& world, const std::string& jsonText, const std::string& nameForErrors);
  // "/Game/Hill/Hill" -> "<Content>/Hill/Hill.json"
  static std::string LevelPathToFile(const std::string& levelPath);
};
