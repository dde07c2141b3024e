// The grass field: cells near the player built nearest first and far ones
// removed, the same blades in a rebuilt cell, ground and "NoGrass" rules,
// thinning with distance and the reach given by the draw-distance setting.
#include <gtest/gtest.h>

#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNGrassField.h"
#include "Framework/HierarchicalInstancedStaticMeshComponent.h"
#include "Framework/Pawn.h"
#include "Render/MaterialInstanceDynamic.h"
#include "TestWorld.h"

namespace {

// Flat ground that takes grass around the origin, a slope that is too steep, ground that does
// not take grass, and a shed that keeps its floor free. Cells of 400 cm, a grid point every 100.
const char* kLevel = R"({"actors": [
  {"class": "PlayerStart", "name": "PlayerStart", "location": [200, 200, 100]},
  {"class": "StaticMeshActor", "name": "Meadow", "location": [0, 0, -50], "scale": [40, 40, 1], "tags": ["GrassGround"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "StaticMeshActor", "name": "Rock", "location": [3000, 0, -50], "scale": [20, 40, 1],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "StaticMeshActor", "name": "Cliff", "location": [0, 3000, 0], "rotation": [60, 0, 0],
   "scale": [20, 20, 1], "tags": ["GrassGround"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "StaticMeshActor", "name": "Shed", "location": [-600, -600, 300], "scale": [1, 1, 1], "tags": ["NoGrass"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "CVNGrassField", "name": "Field", "properties": {
     "Meshes": ["/Engine/BasicShapes/Cone"], "Material": "/Game/Materials/M_Grass",
     "CellSize": 400, "Spacing": 100, "Far": 1000, "CellsPerFrame": 1}}
]})";

class GrassFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Test.Load("/Game/Tests/Grass", kLevel);
    Field = Test.Find<CVNGrassField>();
    ASSERT_NE(Field, nullptr);
    ASSERT_TRUE(Field->Cells.empty()) << "nothing grows before the first tick";
    // The director has given the field the draw distance's reach; these cases want a short one.
    EXPECT_FLOAT_EQ(Field->Far, 11000.0f) << "High quality's reach";
    Field->SetFar(1000);
    Test.GetPawn()->SetActorLocation(Vector(200, 200, 100));
  }
  std::vector<Transform> Layout(CVNGrassField::CellCoord cell) const {
    std::vector<Transform> out;
    for (auto* c : Field->Cells.at(cell)) {
      for (int i = 0; i < c->GetInstanceCount(); ++i) {
        out.emplace_back();
        c->GetInstanceTransform(i, out.back(), true);
      }
    }
    return out;
  }
  int Blades(CVNGrassField::CellCoord cell) const {
    auto it = Field->Cells.find(cell);
    if (it == Field->Cells.end()) return -1;
    int n = 0;
    for (auto* c : it->second) n += c->GetInstanceCount();
    return n;
  }
  TestWorld Test;
  CVNGrassField* Field = nullptr;
};

}  // namespace

TEST_F(GrassFieldTest, GrowsOnlyOnGrassGroundOutsideNoGrassAreasAndThinsWithDistance) {
  Test.Step();
  // Distance 0 keeps all 16 points of a cell; a cell at 0.3 to 0.55 of the reach keeps about 60%.
  EXPECT_EQ(Blades({0, 0}), 16);
  const int thinned = Blades({-2, 1});
  ASSERT_GE(thinned, 0);
  EXPECT_LT(thinned, 16);
  // The shed's box (a 1 m cube at -600, -600 plus 30 cm) covers the grid points at -650 and -550.
  for (auto* c : Field->Cells.at({-2, -2})) {
    for (int i = 0; i < c->GetInstanceCount(); ++i) {
      Transform t;
      c->GetInstanceTransform(i, t, true);
      const Vector p = t.GetLocation();
      EXPECT_FALSE(p.X > -680 && p.X < -520 && p.Y > -680 && p.Y < -520) << p.ToString();
      EXPECT_NEAR(p.Z, -3.0, 0.01) << "3 cm into the ground";
    }
  }
  // Ground without the tag, and the 60 degree slope, take none (far cells come in over frames).
  Test.GetPawn()->SetActorLocation(Vector(3000, 200, 100));
  Test.Step(1.0f / 60.0f, 200);
  EXPECT_EQ(Blades({7, 0}), 0);
  Test.GetPawn()->SetActorLocation(Vector(0, 3000, 500));
  Test.Step(1.0f / 60.0f, 200);
  EXPECT_EQ(Blades({0, 7}), 0);
}

TEST_F(GrassFieldTest, CellsComeNearestFirstGoBeyondTheReachAndComeBackTheSame) {
  Test.Step();
  const size_t first = Field->Cells.size();
  EXPECT_GT(first, 1u) << "the first tick builds every cell in reach at once";
  for (const auto& [cell, components] : Field->Cells) {
    EXPECT_LE(Field->CellDistance(cell, Test.GetPawn()->GetActorLocation()), 1000.0);
  }
  const std::vector<Transform> before = Layout({0, 0});
  // Walk away: the old cells go once beyond 1.1 x the reach; new ones come one a frame.
  Test.GetPawn()->SetActorLocation(Vector(1530, 200, 100));
  Test.Step();
  EXPECT_EQ(Field->Cells.count({0, 0}), 1u) << "1000 < distance <= 1100 keeps the cell";
  Test.GetPawn()->SetActorLocation(Vector(2600, 200, 100));
  Test.Step();
  const size_t kept = Field->Cells.size();
  Test.Step();
  EXPECT_EQ(Field->Cells.size(), kept + 1) << "one new cell a frame";
  EXPECT_EQ(Field->Cells.count({0, 0}), 0u);
  // Back again: the cell is rebuilt with the same blades.
  Test.GetPawn()->SetActorLocation(Vector(200, 200, 100));
  Test.Step(1.0f / 60.0f, 60);
  const std::vector<Transform> after = Layout({0, 0});
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_TRUE(after[i].Equals(before[i], 1e-6)) << i;
  }
}

TEST_F(GrassFieldTest, TheDrawDistanceSettingGivesEveryFieldItsReach) {
  Test.Step();
  auto* director = Test.Find<CVNDirector>();
  ASSERT_NE(director, nullptr);
  director->DrawDistance = 0;
  director->ApplyDrawDistance();
  EXPECT_FLOAT_EQ(Field->Far, 5000.0f);
  float far = 0;
  ASSERT_NE(Field->MID, nullptr);
  Field->MID->GetScalarParameterValue("GrassFar", far);
  EXPECT_FLOAT_EQ(far, 5000.0f);
  for (const auto& [cell, components] : Field->Cells) {
    for (auto* c : components) {
      EXPECT_EQ(c->InstanceEndCullDistance, 5250);
      EXPECT_EQ(c->InstanceStartCullDistance, 3150) << "the blades thin out over the last 40 %";
    }
  }
}

// A shipped field's first fill traces only where its grass ground lies; every
// cell it builds must come out as tracing all of its points would have made it.
class GrassFieldOfAPlace : public ::testing::TestWithParam<const char*> {};

TEST_P(GrassFieldOfAPlace, SkippingBareGroundLeavesEveryCellAsFullTracingBuildsIt) {
  TestWorld test;
  test.LoadContent(GetParam(), "Door");
  test.Step();
  auto* field = test.Find<CVNGrassField>();
  ASSERT_NE(field, nullptr);
  ASSERT_GT(field->Cells.size(), 100u);
  const Vector P = test.GetPawn()->GetActorLocation();
  auto layout = [&](CVNGrassField::CellCoord cell) {
    std::vector<Transform> out;
    for (auto* c : field->Cells.at(cell)) {
      for (int i = 0; i < c->GetInstanceCount(); ++i) {
        out.emplace_back();
        c->GetInstanceTransform(i, out.back(), true);
      }
      c->DestroyComponent();
    }
    field->Cells.erase(cell);
    return out;
  };
  std::vector<CVNGrassField::CellCoord> cells;
  for (const auto& [cell, components] : field->Cells) cells.push_back(cell);
  int grown = 0;
  field->bSkipBareGround = false;
  for (const CVNGrassField::CellCoord& cell : cells) {
    const std::vector<Transform> skipped = layout(cell);
    field->BuildCell(cell, static_cast<float>(field->CellDistance(cell, P)));
    const std::vector<Transform> traced = layout(cell);
    ASSERT_EQ(skipped.size(), traced.size()) << cell.first << ", " << cell.second;
    for (size_t i = 0; i < traced.size(); ++i) EXPECT_TRUE(skipped[i].Equals(traced[i], 0.0)) << i;
    grown += skipped.empty() ? 0 : 1;
  }
  EXPECT_GT(grown, 0) << "some cells hold grass";
}
INSTANTIATE_TEST_SUITE_P(Places, GrassFieldOfAPlace, ::testing::Values("/Game/Hill/Hill", "/Game/Dream/Pasture"));

TEST_F(GrassFieldTest, ASpacingOrCellSizeThatWouldMakeTooManyPointsOrCellsGrowsNothingAndSaysSoOnce) {
  struct Case {
    float CellSize;
    float Spacing;
  };
  for (const Case& c : {Case{400, 0}, Case{400, -10}, Case{400, 0.001f}, Case{0.01f, 100}, Case{-400, 100}}) {
    SCOPED_TRACE(testing::Message() << c.CellSize << " / " << c.Spacing);
    TestWorld test;
    test.Load("/Game/Tests/Grass", kLevel);
    auto* field = test.Find<CVNGrassField>();
    ASSERT_NE(field, nullptr);
    field->CellSize = c.CellSize;
    field->Spacing = c.Spacing;
    testing::internal::CaptureStderr();
    test.Step(1.0f / 60.0f, 3);
    field->BuildCell({0, 0}, 0);
    const std::string said = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = said.find("grows none"); at != std::string::npos; at = said.find("grows none", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << said;
    for (const auto& [cell, components] : field->Cells) EXPECT_TRUE(components.empty());
  }
}
