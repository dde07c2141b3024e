// Fuzz target: arbitrary bytes as "settings.txt", read by the director's begin-play. Every
// value comes out within its range.
#include <cstdlib>

#include "GameFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameFuzz::World().WriteSaved("settings.txt", GameFuzz::Text(data, size));
  CVNDirector* director = GameFuzz::Enter();
  if (director == nullptr) return 0;
  director->LoadSettings();
  if (!(director->Volume >= 0 && director->Volume <= 1) || director->DrawDistance < -1 || director->DrawDistance > 3)
    std::abort();
  if (const CVNPlayer* player = director->Player.Get()) {
    if (!(player->MouseSensitivity >= 0.1f && player->MouseSensitivity <= 2.0f)) std::abort();
  }
  return 0;
}
