// A headless engine for tests: a temporary Saved folder, the repository's
// Content, a level from an inline fixture, frames stepped with a chosen dt
// and input injected on player 0.
#pragma once

#include <memory>
#include <string>

#include "Framework/Engine.h"
#include "Framework/World.h"

class PlayerController;
class Pawn;

class TestWorld {
 public:
  struct Options {
    std::string CommandLine;  // switches, as the program would get them
    bool bWithGameUserSettings = true;
    std::string SavedDir;  // empty: a fresh temporary folder
  };
  TestWorld();
  explicit TestWorld(const Options& options);
  ~TestWorld();

  // Loads the level at levelPath from the JSON text ("{\"actors\": [...]}").
  void Load(const std::string& levelPath, const std::string& levelJson, const std::string& levelOptions = "");
  // Loads a level file of the repository's Content.
  void LoadContent(const std::string& levelPath, const std::string& levelOptions = "");

  // Steps frames of dt seconds.
  void Step(float dt = 1.0f / 60.0f, int frames = 1);
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

  // Input on player 0, taking effect on the next step.
  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  // Down for one frame, then up.
  void Tap(const std::string& key, float dt = 1.0f / 60.0f);
  void Mouse(double dx, double dy);
  void Analog(const std::string& axis, float value);

  Engine& GetEngine() { return *EnginePtr; }
  World* GetWorld() const { return EnginePtr->GetWorld(); }
  PlayerController* GetPlayerController() const;
  Pawn* GetPawn() const;
  const std::string& SavedDir() const { return Saved; }
  // Writes a file into the Saved folder.
  void WriteSaved(const std::string& name, const std::string& bytes) const;
  std::string ReadSaved(const std::string& name) const;

  template <class T>
  T* Find() const {
    auto all = GetWorld()->GetActorsOfClass<T>();
    return all.empty() ? nullptr : all.back();
  }

  static std::string SourceDir();

 private:
  std::string Saved;
  bool bOwnsSaved = false;
  std::unique_ptr<Engine> EnginePtr;
};
