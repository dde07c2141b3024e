// Grass grown in cells around the player: each cell laid out from a stream
// seeded by its coordinates (so a rebuilt cell looks as before), placed on
// ground tagged "GrassGround" and kept out of "NoGrass" areas, thinner with
// distance; cells far away are removed.
#include "Corvellin/CVNGrassField.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Core/Math/Quat.h"
#include "Core/Math/Transform.h"
#include "Core/Misc/Log.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/GameplayStatics.h"
#include "Framework/HierarchicalInstancedStaticMeshComponent.h"
#include "Framework/Pawn.h"
#include "Framework/PhysicsScene.h"
#include "Framework/SceneComponent.h"
#include "Framework/World.h"

namespace {

// Keeps a disc of grass cells around the player's pawn. Each Tick first drops the cells that fell
// out of reach, then builds the nearest missing ones within a budget, handing BuildCellOn the
// ground boxes it has just gathered. The Cells map is the shared record: an entry means the cell
// is done, even when it holds no components. BeginPlay must run first to fill NoGrassBoxes and
// create the material instance, which SetFar later updates together with the cells already built.
constexpr double kPi = 3.14159265358979323846;

// The cell's own stream: a 32-bit LCG whose fractions take the top 23 bits of the state.
struct CellStream {
  uint32_t State;
  float Next() {
    State = State * 196314165u + 907633515u;
    // The constant is the bit pattern of 1.0f, so filling the 23 mantissa bits gives a float in
    // [1, 2), and taking 1 off leaves [0, 1). With only the top mantissa bit set the float is 1.5
    // and the result 0.5.
    const uint32_t bits = 0x3F800000u | (State >> 9);
    float f = 0;
    std::memcpy(&f, &bits, sizeof(f));
    return f - 1.0f;
  }
};

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
int32_t RoundHalfUp(float v) { return static_cast<int32_t>(std::floor(v + 0.5f)); }

// Beyond these a field would look at more cells or trace more points than any frame can afford.
constexpr float kMostCellsAcross = 64.0f;   // cells from the player's to the edge of the reach
constexpr float kMostPointsAlong = 256.0f;  // grid points along a cell's side

// A trace can only find grass ground inside the ground's bounds; the margin
// covers collision shapes a little larger than what is drawn.
constexpr double kGroundMargin = 100.0;

// The comparisons are strict, so a point exactly on an edge counts as outside.
bool InsideAny(const std::vector<Box2D>& boxes, double x, double y) {
  return std::any_of(boxes.begin(), boxes.end(),
                     [&](const Box2D& b) { return b.Min.X < x && x < b.Max.X && b.Min.Y < y && y < b.Max.Y; });
}

}  // namespace

Class* CVNGrassField::StaticClass() {
  static Class* C = ClassBuilder<CVNGrassField, Actor>("/Script/Corvellin", "CVNGrassField", "Engine")
                        .Prop("Meshes", &CVNGrassField::Meshes, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Material", &CVNGrassField::Material, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("CellSize", &CVNGrassField::CellSize, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Spacing", &CVNGrassField::Spacing, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Far", &CVNGrassField::Far, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MinScale", &CVNGrassField::MinScale, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MaxScale", &CVNGrassField::MaxScale, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("CellsPerFrame", &CVNGrassField::CellsPerFrame, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MID", &CVNGrassField::MID, CPF_Held)
                        .Build();
  return C;
}

CVNGrassField::CVNGrassField() {
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNGrassField::~CVNGrassField() = default;

void CVNGrassField::BeginPlay() {
  Actor::BeginPlay();
  if (Material != nullptr) {
    MID = MaterialInstanceDynamic::Create(Material, this);
    if (MID != nullptr) MID->SetScalarParameterValue("GrassFar", Far);
  }
  // The boxes are taken once, from where the actors stand now, and widened by 30 units on each
  // side. Height is dropped, so an area bars grass above and below it as well.
  for (Actor* actor : GetWorld()->GetActors()) {
    if (!IsValid(actor) || !actor->ActorHasTag("NoGrass")) continue;
    Vector origin, extent;
    actor->GetActorBounds(false, origin, extent);
    NoGrassBoxes.emplace_back(Vector2D(origin.X - extent.X - 30, origin.Y - extent.Y - 30),
                              Vector2D(origin.X + extent.X + 30, origin.Y + extent.Y + 30));
  }
}

// Treats the cell as its surrounding circle and ignores height, which makes the result a cheap low
// estimate. With CellSize 2000, cell (0, 0) has its centre at (1000, 1000); from (5000, 1000) that
// gives 4000 - 1414 = 2586, while the nearest edge is 3000 away.
double CVNGrassField::CellDistance(CellCoord Cell, const Vector& P) const {
  const double cx = static_cast<double>((static_cast<float>(Cell.first) + 0.5f) * CellSize);
  const double cy = static_cast<double>((static_cast<float>(Cell.second) + 0.5f) * CellSize);
  const double halfDiagonal = static_cast<double>(0.7071f * CellSize);
  return std::max(0.0, std::sqrt((P.X - cx) * (P.X - cx) + (P.Y - cy) * (P.Y - cy)) - halfDiagonal);
}

bool CVNGrassField::CanGrow() {
  // The finite and positive tests stand before the ratios, so no division sees a zero size. They
  // also keep the later casts to int32_t in range. The defaults give 9000 / 2000 = 4.5 cells and
  // 2000 / 80 = 25 points.
  const bool usable = std::isfinite(CellSize) && std::isfinite(Spacing) && std::isfinite(Far) && CellSize > 0 &&
                      Spacing > 0 && Far / CellSize <= kMostCellsAcross && CellSize / Spacing <= kMostPointsAlong;
  // Tick asks every frame, so the flag keeps the warning from filling the log.
  if (!usable && !bToldUnusable) {
    bToldUnusable = true;
    Log::Warning("%s: grass with CellSize %g, Spacing %g and Far %g would need too many cells or points; it grows none",
                 GetName().c_str(), CellSize, Spacing, Far);
  }
  return usable;
}

std::vector<Box2D> CVNGrassField::FindGroundBoxes() const {
  std::vector<Box2D> boxes;
  for (Actor* actor : GetWorld()->GetActors()) {
    if (!IsValid(actor) || !actor->ActorHasTag("GrassGround")) continue;
    Vector origin, extent;
    actor->GetActorBounds(false, origin, extent);
    const double ex = extent.X + kGroundMargin, ey = extent.Y + kGroundMargin;
    boxes.emplace_back(Vector2D(origin.X - ex, origin.Y - ey), Vector2D(origin.X + ex, origin.Y + ey));
  }
  return boxes;
}

void CVNGrassField::Tick(float DeltaSeconds) {
  Actor::Tick(DeltaSeconds);
  const Pawn* pawn = GameplayStatics::GetPlayerPawn(GetWorld(), 0);
  if (pawn == nullptr || !CanGrow()) return;
  const Vector P = pawn->GetActorLocation();
  // Rounded up so that a partly reached cell is still looked at: 9000 / 2000 = 4.5 gives 5, a
  // square of 11 by 11 cells.
  const auto R = static_cast<int32_t>(std::ceil(Far / CellSize));
  // floor, not a plain cast: at X = -100 the cell is -1, whereas truncation would give 0 and merge
  // the cells on both sides of the origin.
  const auto px = static_cast<int32_t>(std::floor(P.X / static_cast<double>(CellSize)));
  const auto py = static_cast<int32_t>(std::floor(P.Y / static_cast<double>(CellSize)));

  // Removal waits until 1.1 times the reach while building stops at the reach itself. With Far
  // 9000 a cell is built up to 9000 and kept up to 9900, so small steps back and forth don't
  // destroy and rebuild it.
  const double removeBeyond = static_cast<double>(1.1f * Far);
  for (auto it = Cells.begin(); it != Cells.end();) {
    if (CellDistance(it->first, P) <= removeBeyond) {
      ++it;
      continue;
    }
    // The map entry holds the list of this cell's components, so they are destroyed before it is
    // erased.
    for (HierarchicalInstancedStaticMeshComponent* c : it->second) {
      if (IsValid(c)) c->DestroyComponent();
    }
    it = Cells.erase(it);
  }

  struct Candidate {
    float Dist;
    CellCoord Cell;
  };
  std::vector<Candidate> candidates;
  for (int32_t x = px - R; x <= px + R; ++x) {
    for (int32_t y = py - R; y <= py + R; ++y) {
      // Empty entries count as well, so a cell without grass is not traced again every frame.
      if (Cells.count({x, y}) != 0) continue;
      const auto d = static_cast<float>(CellDistance({x, y}, P));
      if (d <= Far) candidates.push_back({d, {x, y}});
    }
  }
  // Nearest first, because the budget below may cover only the front of the list.
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.Dist < b.Dist; });
  // With no cells left, at the start or after a long jump, up to 400 are built at once so the
  // field appears whole; otherwise CellsPerFrame spreads the cost. The lower bound of 0 matters
  // because a negative count would turn into a huge size_t.
  const size_t budget = static_cast<size_t>(std::max(Cells.empty() ? 400 : CellsPerFrame, 0));
  const size_t count = std::min(budget, candidates.size());
  if (count == 0) return;
  const std::vector<Box2D> grounds = FindGroundBoxes();
  for (size_t i = 0; i < count; ++i) BuildCellOn(candidates[i].Cell, candidates[i].Dist, grounds);
}

// Builds a single cell on request, gathering the ground boxes itself. When the settings are
// unusable it still records the cell, and try_emplace leaves an existing entry as it was.
void CVNGrassField::BuildCell(CellCoord Cell, float Distance) {
  if (!CanGrow()) {
    Cells.try_emplace(Cell);
    return;
  }
  BuildCellOn(Cell, Distance, FindGroundBoxes());
}

void CVNGrassField::BuildCellOn(CellCoord Cell, float Distance, const std::vector<Box2D>& AllGrounds) {
  // The entry is created before the early returns, so a cell that ends up empty is still marked as
  // done. The reference stays valid because std::map doesn't move its elements.
  std::vector<HierarchicalInstancedStaticMeshComponent*>& built = Cells[Cell];
  if (Meshes.empty()) return;
  // Only the grounds that reach into this cell can take its grass; a cell that none reaches stays empty.
  const double x0 = static_cast<double>(Cell.first) * CellSize, y0 = static_cast<double>(Cell.second) * CellSize;
  const Box2D area(Vector2D(x0, y0), Vector2D(x0 + CellSize, y0 + CellSize));
  std::vector<Box2D> grounds;
  std::copy_if(AllGrounds.begin(), AllGrounds.end(), std::back_inserter(grounds), [&](const Box2D& g) {
    return g.Min.X <= area.Max.X && area.Min.X <= g.Max.X && g.Min.Y <= area.Max.Y && area.Min.Y <= g.Max.Y;
  });
  if (grounds.empty() && bSkipBareGround) return;
  // The share of grid points kept. With Far 9000: all below 2700, 60 % below 4950, 35 % below 7200
  // and 20 % from there on.
  const float density = Distance < 0.3f * Far    ? 1.0f
                        : Distance < 0.55f * Far ? 0.6f
                        : Distance < 0.8f * Far  ? 0.35f
                                                 : 0.2f;
  // 2000 / 80 gives 25, hence 625 points a cell; the minimum of 1 serves a Spacing more than twice
  // the CellSize.
  const int32_t n = std::max(RoundHalfUp(CellSize / Spacing), 1);
  const auto cx = static_cast<float>(Cell.first), cy = static_cast<float>(Cell.second);
  // Casting to unsigned makes negative coordinates wrap in a defined way, so they seed a stream
  // like the others.
  CellStream stream{static_cast<uint32_t>(Cell.first) * 73856093u ^ static_cast<uint32_t>(Cell.second) * 19349663u};
  const Pawn* pawn = GameplayStatics::GetPlayerPawn(GetWorld(), 0);
  CollisionQueryParams params("CVNGrass", false);
  // Otherwise the pawn could stop a trace and leave a bare spot where the player stands.
  if (pawn != nullptr) params.AddIgnoredActor(pawn);
  PhysicsScene::LineTraceBatch traces(*GetWorld()->GetSubsystem<PhysicsScene>(), ECollisionChannel::Visibility, params);
  const Vector up(0, 0, 1);
  std::vector<std::vector<Transform>> perMesh(Meshes.size());
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      // All six numbers are drawn before any test can skip the point. Each point thus gets the
      // same numbers whatever happened to the earlier ones, and a higher density adds grass
      // without moving what a lower one would place.
      const float r1 = stream.Next(), r2 = stream.Next(), r3 = stream.Next();
      const float r4 = stream.Next(), r5 = stream.Next(), r6 = stream.Next();
      if (r1 > density) continue;
      const double gx = static_cast<double>((static_cast<float>(i) + 0.5f) * Spacing + cx * CellSize);
      const double gy = static_cast<double>((static_cast<float>(j) + 0.5f) * Spacing + cy * CellSize);
      if (InsideAny(NoGrassBoxes, gx, gy)) continue;
      // The offset runs from 0.1 to 0.9 of a grid square, so neighbours stay at least 0.2 of
      // Spacing apart, 16 units at 80. The NoGrass test above uses the square's middle instead.
      const float x = (static_cast<float>(i) + 0.1f + 0.8f * r2) * Spacing + cx * CellSize;
      const float y = (static_cast<float>(j) + 0.1f + 0.8f * r3) * Spacing + cy * CellSize;
      if (bSkipBareGround && !InsideAny(grounds, x, y)) continue;
      if (!traces.Trace(Vector(x, y, 200000), Vector(x, y, -200000))) continue;
      const CollisionQueryHit& hit = traces.GetHit();
      const Actor* ground = traces.GetHitActor();
      // The tag is read from whatever the trace hit, so an untagged object that stops it keeps the
      // point bare.
      if (ground == nullptr || !ground->ActorHasTag("GrassGround")) continue;
      // 0.55 is the cosine of about 57 degrees; steeper ground gets no grass.
      if (hit.ImpactNormal.Z < static_cast<double>(0.55f)) continue;
      // Goes 60 % of the way from upright to the ground's normal: on a 45 degree slope the grass
      // leans about 27 degrees.
      const Vector leaning = (up + (hit.ImpactNormal - up) * 0.6).GetSafeNormal();
      const Quat rotation = Quat::FindBetweenNormals(up, leaning) * Quat(up, 2.0 * kPi * static_cast<double>(r4));
      const double scale = MinScale + (MaxScale - MinScale) * r5;
      // With 3 meshes, 0.7 gives 2.1 and so index 2. The cap guards against the float product
      // rounding up to the size, and the subtraction can't wrap because an empty Meshes returned
      // earlier.
      const auto k = std::min(static_cast<size_t>(r6 * static_cast<float>(Meshes.size())), Meshes.size() - 1);
      // Set 3 units below the hit, so the base doesn't hover on uneven ground.
      perMesh[k].emplace_back(rotation, hit.ImpactPoint - Vector(0, 0, 3), Vector(scale, scale, scale));
    }
  }
  // For Far 9000 this is 9450, with the thinning from 5670. It lies short of the 1.1 times Far at
  // which Tick removes a cell.
  const int32_t cullEnd = RoundHalfUp(1.05f * Far);
  for (size_t k = 0; k < Meshes.size(); ++k) {
    if (perMesh[k].empty()) continue;
    auto* grass = NewObject<HierarchicalInstancedStaticMeshComponent>(this);
    AddOwnedComponent(grass);
    grass->SetStaticMesh(Meshes[k]);
    if (MID != nullptr) grass->SetMaterial(0, MID);
    grass->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    grass->SetCastShadow(false);
    // From 60 % of the reach on the blades thin out, so the field fades rather than stops.
    grass->SetCullDistances(RoundHalfUp(0.6f * static_cast<float>(cullEnd)), cullEnd);
    grass->SetupAttachment(GetRootComponent());
    grass->RegisterComponent();
    grass->AddInstances(perMesh[k], false, true);
    built.push_back(grass);
  }
}

void CVNGrassField::SetFar(float NewFar) {
  Far = NewFar;
  if (MID != nullptr) MID->SetScalarParameterValue("GrassFar", NewFar);
  const int32_t cullEnd = RoundHalfUp(1.05f * NewFar);
  for (auto& [cell, components] : Cells) {
    for (HierarchicalInstancedStaticMeshComponent* c : components) {
      if (IsValid(c)) c->SetCullDistances(RoundHalfUp(0.6f * static_cast<float>(cullEnd)), cullEnd);
    }
  }
}
