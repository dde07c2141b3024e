// The one actor per level that runs the level's flow: the title, arrival,
// lines of text, prompts and interactions, menus and the automation script.
#pragma once

#include <string>
#include <vector>

#include "Framework/Actor.h"
#include "Render/Texture2D.h"

class CVNDirector : public Actor {
  CVN_CLASS(CVNDirector, Actor)
 public:
  CVNDirector();
  ~CVNDirector() override;

  // The hardware check: measures this computer once and picks the graphics
  // quality; returns the title-screen message, or empty when nothing ran.
  static std::string RunHardwareCheck(bool Force);
  // The hardware id: "GPU | CPU | logical processors".
  static std::string BuildHardwareId();

  // The message of the last hardware check, for the whole run.
  static std::string HardwareMessage;

  // The player's own pictures, kept alive while the level runs.
  std::vector<Texture2D*> YourPhotos;
};
