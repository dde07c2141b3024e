// Fuzz target: arbitrary text as the Id of a spot beside the player (ladders, doors, lines,
// teleports and the rest), used and climbed as a player would.
#include "GameFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string spot = R"({"class": "CVNSpot", "name": "Fuzzed", "location": [60, 0, 90],
      "properties": {"Id": )" +
                           GameFuzz::JsonString(GameFuzz::Text(data, size)) +
                           R"(, "Prompt": "use", "Radius": 300, "bNeedFacing": false}})";
  if (GameFuzz::Enter(spot) == nullptr) return 0;
  TestWorld& world = GameFuzz::World();
  world.Step(GameFuzz::kDt);
  world.Tap("E", GameFuzz::kDt);
  world.KeyDown("W");
  world.Step(GameFuzz::kDt, 30);
  world.KeyUp("W");
  world.Tap("E", GameFuzz::kDt);
  world.Step(GameFuzz::kDt, 30);
  return 0;
}
