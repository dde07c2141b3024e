// Every place can be walked to from the hill: the doors of the shipped levels, read through
// the engine, join them all (the city is reached by letting go at the hill's edge).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LevelTestSupport.h"

namespace {

using namespace LevelTest;

class LevelDoors : public ShippedLevel {
 protected:
  // The levels this level's door spots open.
  std::vector<std::string> DoorsOf(const std::string& level) {
    MakeWorld();
    World->LoadContent(level, "Door");
    std::vector<std::string> out;
    for (CVNSpot* spot : All<CVNSpot>()) {
      if (!Str::StartsWith(spot->Id, "door:", true)) continue;
      // A door that opens only later (the stairwell's) keeps its prompt aside until then.
      if (!spot->Prompt.empty() || spot->ActorHasTag("LoopDoor")) out.push_back(spot->Id.substr(5));
    }
    return out;
  }
};

TEST_F(LevelDoors, EveryPlaceIsReachableFromTheHill) {
  const std::vector<std::string> places = {"/Game/Hill/Hill", "/Game/City/RainTest", "/Game/Dream/Pasture",
                                           "/Game/Dream/Poolrooms", "/Game/Dream/RedHills"};
  std::map<std::string, std::vector<std::string>> doors;
  for (const std::string& place : places) doors[place] = DoorsOf(place);
  doors["/Game/Hill/Hill"].push_back("/Game/City/RainTest");  // the fall from the edge

  std::set<std::string> reached = {"/Game/Hill/Hill"};
  std::vector<std::string> open = {"/Game/Hill/Hill"};
  while (!open.empty()) {
    const std::string at = open.back();
    open.pop_back();
    for (const std::string& to : doors[at]) {
      if (reached.insert(to).second) open.push_back(to);
    }
  }
  for (const std::string& place : places) EXPECT_TRUE(reached.count(place)) << place << " cannot be walked to";
  // And none is a dead end: each place has a way on.
  for (const std::string& place : places) {
    if (place == "/Game/City/RainTest") continue;  // F8 takes the player home from there
    EXPECT_FALSE(doors[place].empty()) << place;
  }
}

}  // namespace
