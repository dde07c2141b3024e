// Fuzz target: arbitrary bytes as the automation script ("test.txt" in the Saved folder), run
// for a few seconds of game time.
#include "GameFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameFuzz::World().WriteSaved("test.txt", GameFuzz::Text(data, size));
  if (GameFuzz::Enter() != nullptr) GameFuzz::World().Step(GameFuzz::kDt, 60);
  GameFuzz::World().WriteSaved("test.txt", "");
  return 0;
}
