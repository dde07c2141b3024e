// Fuzz target: arbitrary bytes as "letters.txt", read by the director's begin-play.
#include "GameFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameFuzz::World().WriteSaved("letters.txt", GameFuzz::Text(data, size));
  if (GameFuzz::Enter() != nullptr) GameFuzz::World().Step(GameFuzz::kDt, 2);
  return 0;
}
