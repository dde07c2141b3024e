// The render scene's store of primitives, its captures and the gathering of
// one view: culling by the view, by draw distance and the quality levels.
#include "Render/RenderScene.h"

#include <algorithm>

#include "Core/Math/Transform.h"
#include "Render/LightingModel.h"
#include "Render/MaterialInterface.h"
#include "Render/QualityScales.h"
#include "Render/RenderCommands.h"
#include "Render/StaticMesh.h"
#include "Render/TextureRenderTarget2D.h"
#include "Render/ViewFrustum.h"

namespace {

// Keeps primitives in a map ordered by handle and turns them into a flat list of draws for each
// view. RenderCaptures belongs first in a frame, because it calls StartFrame and drains the
// capture queue; RenderView follows, and both go through Gather into the subclass's DrawView.
// Instance sets are shuffled when built, by ThinningOrder, and the keep functions at the end rely
// on that order to thin a set by cutting off its tail. Draws point at meshes and instance sets
// without owning them, so a gathered frame must be used before its primitives change.
double DistanceTo(const Box& bounds, const Vector& from) { return (bounds.GetClosestPointTo(from) - from).Size(); }

// A sheet of cloud around the camera at the layer's height, out to the far clip (the plane
// mesh is 100 cm across).
void PlaceCloudLayer(const RenderPrimitive& layer, const SceneView& view, MeshDraw& d) {
  // The mesh reaches 50 cm from its centre, hence the division by 50: a far clip of 1000000 gives
  // a scale of 20000, and the sheet spans 2000000 cm, one far clip to each side.
  const double half = view.FarClip;
  const Transform place(Rotator::ZeroRotator, Vector(view.Location.X, view.Location.Y, layer.CloudHeight),
                        Vector(half / 50.0, half / 50.0, 1));
  FillMatrix(place, d.Matrix);
  d.Bounds = Box(Vector(view.Location.X - half, view.Location.Y - half, layer.CloudHeight - 1),
                 Vector(view.Location.X + half, view.Location.Y + half, layer.CloudHeight + 1));
  d.bCastShadow = false;
}

}  // namespace

RenderScene::RenderScene() = default;
RenderScene::~RenderScene() = default;

uint32_t RenderScene::AddPrimitive(RenderPrimitive primitive) {
  const uint32_t handle = NextHandle++;
  Primitives.emplace(handle, std::move(primitive));
  return handle;
}

void RenderScene::UpdatePrimitive(uint32_t handle, RenderPrimitive primitive) {
  auto it = Primitives.find(handle);
  if (it != Primitives.end()) it->second = std::move(primitive);
}

// Materials, instances and cull distances stay as they were. The bounds must match the new matrix,
// since Gather culls by the bounds and never derives them from the matrix.
void RenderScene::MovePrimitive(uint32_t handle, const double matrix[12], const Box& bounds) {
  auto it = Primitives.find(handle);
  if (it == Primitives.end()) return;
  std::copy(matrix, matrix + 12, it->second.Matrix);
  it->second.Bounds = bounds;
}

void RenderScene::RemovePrimitive(uint32_t handle) { Primitives.erase(handle); }

// Map nodes do not move, so the pointer survives adding or removing other primitives, but not the
// removal of this one.
const RenderPrimitive* RenderScene::FindPrimitive(uint32_t handle) const {
  auto it = Primitives.find(handle);
  return it != Primitives.end() ? &it->second : nullptr;
}

void RenderScene::QueueCapture(RenderCapture capture) {
  TextureRenderTarget2D* target = capture.Target.Get();
  if (target == nullptr) return;
  // The replacement joins the back of the queue, so asking again also moves a target's turn behind
  // the others.
  std::erase_if(Captures, [&](const RenderCapture& c) { return c.Target.Get() == target; });
  Captures.push_back(std::move(capture));
}

void RenderScene::RenderCaptures() {
  StartFrame();
  std::vector<RenderCapture> captures;
  // Emptying the member before drawing keeps the loop valid if a capture is queued meanwhile; that
  // one waits for the next call.
  captures.swap(Captures);
  SceneFrame frame;
  for (const RenderCapture& c : captures) {
    TextureRenderTarget2D* target = c.Target.Get();
    // The target is held weakly and may have gone since it was queued.
    if (target == nullptr) continue;
    Gather(c.View, static_cast<double>(target->SizeX) / std::max(target->SizeY, 1), frame, &c);
    DrawView(frame, &c);
  }
}

void RenderScene::RenderView(const SceneView& view, double aspect) {
  SceneFrame frame;
  Gather(view, aspect, frame);
  DrawView(frame, nullptr);
}

void RenderScene::Gather(const SceneView& view, double aspect, SceneFrame& out, const RenderCapture* capture) const {
  out.View = view;
  out.Draws.clear();
  // RenderCaptures reuses one frame for all its captures, so lighting restarts from the defaults
  // and nothing carries over from the previous one.
  out.Lighting = SceneLighting{};
  LightingModel::Build(Lights, out.Lighting);
  const ScalabilityQualityLevels& q = Settings.Quality;
  // A capture draws no shadow maps of its own; only the frame's view is tone-mapped.
  out.View.ShadowQuality = capture == nullptr ? q.ShadowQuality : 0;
  out.View.PostProcessQuality = q.PostProcessQuality;
  out.View.TextureQuality = q.TextureQuality;
  const double viewScale = QualityScales::ViewDistance(q.ViewDistanceQuality);
  const double foliageReach = QualityScales::FoliageReach(q.FoliageQuality);
  const float foliageDensity = QualityScales::FoliageDensity(q.FoliageQuality);
  const ViewFrustum frustum(view.Location, view.Rotation, view.FOV, aspect, view.NearClip, view.FarClip);
  for (const auto& [handle, p] : Primitives) {
    if (capture != nullptr &&
        std::find(capture->HiddenOwners.begin(), capture->HiddenOwners.end(), p.Owner) != capture->HiddenOwners.end())
      continue;
    MeshDraw d;
    d.Mesh = p.Mesh;
    std::copy(p.Matrix, p.Matrix + 12, d.Matrix);
    d.Bounds = p.Bounds;
    d.bCastShadow = p.bCastShadow;
    d.bDecal = p.Kind == RenderPrimitiveKind::Decal;
    d.Fade = p.Fade;
    // A cloud layer follows the camera, so its stored matrix and bounds are replaced and the
    // frustum test is skipped.
    if (p.Kind == RenderPrimitiveKind::CloudLayer) {
      PlaceCloudLayer(p, view, d);
    } else if (p.Bounds.IsValid && !frustum.IntersectsBox(p.Bounds)) {
      continue;
    }
    if (p.Instances != nullptr) {
      if (p.Instances->empty()) continue;
      const double scale = p.bFoliage ? foliageReach : viewScale;
      d.Instances = p.Instances.get();
      // An end of 0 stays 0 after scaling, so a set without a limit remains without one.
      d.CullStart = static_cast<float>(p.CullStart * scale);
      d.CullEnd = static_cast<float>(p.CullEnd * scale);
      d.Density = p.bFoliage ? foliageDensity : 1.0f;
      if (capture != nullptr && p.bFoliage && capture->MaxFoliageDistance > 0) {
        // An end of 0 means no limit, so a plain minimum would discard the capture's cap. With a
        // cap of 5000, a range of 8000 to 10000 becomes 5000 to 5000, which KeepNeeded treats as a
        // hard cut.
        d.CullEnd = d.CullEnd > 0 ? std::min(d.CullEnd, capture->MaxFoliageDistance) : capture->MaxFoliageDistance;
        d.CullStart = std::min(d.CullStart, d.CullEnd);
      }
      // A whole set beyond its reach costs nothing.
      if (d.CullEnd > 0 && p.Bounds.IsValid && DistanceTo(p.Bounds, view.Location) > d.CullEnd) continue;
    } else if (p.Kind == RenderPrimitiveKind::Mesh && p.Bounds.IsValid) {
      const double drawDistance = QualityScales::DrawDistanceForRadius(p.Bounds.GetExtent().Size()) * viewScale;
      if (DistanceTo(p.Bounds, view.Location) > drawDistance) continue;
    }
    d.Materials.reserve(p.Materials.size());
    // A material that is gone still adds a null, so later materials keep their section's index.
    for (const WeakObjectPtr<MaterialInterface>& m : p.Materials) d.Materials.push_back(m.Get());
    out.Draws.push_back(std::move(d));
  }
}

RenderInstanceSet::RenderInstanceSet(const std::vector<std::array<double, 12>>& rows) {
  const std::vector<uint32_t> order = ThinningOrder(static_cast<uint32_t>(rows.size()));
  Rows.resize(rows.size());
  // order[i] is the place row i moves to, not the row that comes i-th.
  for (size_t i = 0; i < rows.size(); ++i) Rows[order[i]] = rows[i];
  Box around;
  for (const auto& r : Rows) around += Vector(r[3], r[7], r[11]);
  if (around.IsValid) Origin = around.GetCenter();
}

RenderInstanceSet::~RenderInstanceSet() { RenderCommands::ForgetResource(this); }

void FillMatrix(const Transform& t, double out[12]) {
  const Vector x = t.TransformVector(Vector(1, 0, 0));
  const Vector y = t.TransformVector(Vector(0, 1, 0));
  const Vector z = t.TransformVector(Vector(0, 0, 1));
  const Vector p = t.GetLocation();
  // The location lands at indices 3, 7 and 11, where RenderInstanceSet reads it back.
  const double m[12] = {x.X, y.X, z.X, p.X, x.Y, y.Y, z.Y, p.Y, x.Z, y.Z, z.Z, p.Z};
  std::copy(m, m + 12, out);
}

namespace {

uint32_t Scramble(uint32_t index) {
  uint32_t h = index * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return h;
}

// The lowest keep value an instance at that distance needs.
double KeepNeeded(double distance, double start, double end, double density) {
  double needed = density < 1 ? 1 - density : 0;
  // Clamping start to end turns it into 0 when there is no limit, which switches the distance fade
  // off below.
  start = std::min(std::max(start, 0.0), end);
  // The stricter of the two shares wins, they do not multiply: density 0.6 needs 0.4, and distance
  // 2000 between 1000 and 3000 needs 0.5, so the result is 0.5.
  if (start > 0 && distance > start && end > start) needed = std::max(needed, (distance - start) / (end - start));
  return needed;
}

}  // namespace

std::vector<uint32_t> ThinningOrder(uint32_t count) {
  std::vector<uint32_t> byScramble(count);
  for (uint32_t i = 0; i < count; ++i) byScramble[i] = i;
  std::sort(byScramble.begin(), byScramble.end(), [](uint32_t a, uint32_t b) {
    const uint32_t sa = Scramble(a), sb = Scramble(b);
    return sa != sb ? sa < sb : a < b;
  });
  std::vector<uint32_t> position(count);
  // Inverts the sorted list: if it reads 2, 0, 1, the positions are 1, 2, 0.
  for (uint32_t p = 0; p < count; ++p) position[byScramble[p]] = p;
  return position;
}

bool IsInstanceKept(uint32_t index, uint32_t count, double distance, double start, double end, double density) {
  if (end > 0 && distance > end) return false;
  // The half step keeps the value strictly between 0 and 1, so a need of 0 keeps all instances and
  // a need of 1 keeps none.
  const double keep = 1.0 - (index + 0.5) / std::max(count, 1u);
  return keep >= KeepNeeded(distance, start, end, density);
}

uint32_t KeptInstancePrefix(uint32_t count, double distance, double start, double end, double density) {
  if (end > 0 && distance > end) return 0;
  // keep(i) >= needed  <=>  i <= count (1 - needed) - 0.5
  const double last = count * (1.0 - KeepNeeded(distance, start, end, density)) - 0.5;
  // Returns before a negative value reaches the unsigned cast. For 10 instances and a need of 0.5,
  // last is 4.5 and the prefix is 5: index 4 has keep 0.55, index 5 only 0.45.
  if (last < 0) return 0;
  return std::min(count, static_cast<uint32_t>(std::floor(last)) + 1);
}
