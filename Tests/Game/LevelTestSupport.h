// Shared by the tests that hold a shipped level to the numbers the game reads:
// standing the player on the level's own floors, finding a place from which a
// spot is offered, the step sound a floor gives, and surfaces that would
// flicker because they lie in one plane.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Core/Math/Quat.h"
#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "DirectorTestSupport.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/SoundEngine.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Physics/CollisionShape.h"
#include "Render/StaticMesh.h"

namespace LevelTest {

using namespace DirectorTest;

class ShippedLevel : public Fixture {
 protected:
  // Opens the shipped level and leaves the title (which starts the level's sound).
  void Open(const std::string& levelPath, const std::string& options = "") {
    MakeWorld();
    World->LoadContent(levelPath, options);
    Bind();
    if (Director->State == 0) Arrive();
    ASSERT_EQ(Director->State, 1);
  }

  // The floor under (x, y), traced down from z; false over nothing.
  bool FloorUnder(double x, double y, double z, HitResult& hit) const {
    const CollisionQueryParams params("LevelTest", true, Player);
    return World->GetWorld()->LineTraceSingleByChannel(hit, Vector(x, y, z), Vector(x, y, z - 4000),
                                                       ECollisionChannel::Visibility, params);
  }

  // Where the player would stand on the floor under (x, y) (traced down from z): false when
  // there is no walkable floor there or the player's capsule would not fit.
  bool CanStand(double x, double y, double z, Vector& centre, HitResult& hit) const {
    if (!FloorUnder(x, y, z, hit) || hit.ImpactNormal.Z < 0.64) return false;
    const CollisionQueryParams params("LevelTest", false, Player);
    // On a stair the capsule touches the step above; one step higher it is clear and settles.
    for (const double lift : {0.0, 36.0}) {
      centre = Vector(x, y, hit.ImpactPoint.Z + 92 + lift);
      if (!World->GetWorld()->OverlapBlockingTestByChannel(centre, Quat::Identity, ECollisionChannel::Pawn,
                                                           CollisionShape::MakeCapsule(27, 88), params))
        return true;
    }
    return false;
  }
  // Stands the player there, looking along yaw, and lets one frame pass.
  bool StandAt(double x, double y, double z, double yaw) {
    Vector centre;
    HitResult hit;
    if (!CanStand(x, y, z, centre, hit)) return false;
    Director->WarpPending = false;
    Director->FadeTarget = 0;
    Place(centre, yaw);
    return true;
  }

  static double YawTo(const Vector& from, const Vector& to) {
    return std::atan2(to.Y - from.Y, to.X - from.X) * 180.0 / 3.14159265358979;
  }

  // Looks for a place on the level's floors within the spot's reach, facing it, where
  // `holds` is true after a frame there; leaves the player standing there when it finds one.
  bool FindPlace(const CVNSpot& spot, const std::function<bool()>& holds) {
    const Vector p = spot.GetActorLocation();
    for (double d = 40; d < spot.Radius; d += 25) {
      for (int k = 0; k < 16; ++k) {
        const double a = 2 * 3.14159265358979 * k / 16;
        const double x = p.X + d * std::cos(a), y = p.Y + d * std::sin(a);
        // A floor from which the eye comes within 220 of the spot lies at most 60 above it.
        if (StandAt(x, y, p.Z + 60, YawTo(Vector(x, y, 0), p)) && holds()) return true;
      }
    }
    return false;
  }
  // ... from which the director offers exactly this spot under its prompt.
  bool FindPlaceOffering(const CVNSpot& spot) {
    return FindPlace(spot, [&] { return Director->Target.Get() == &spot && Director->TargetKind.empty(); });
  }

  // The step sound the soundscape plays for a footfall where the player stands now.
  std::string StepHeard() {
    AudioMixer& mixer = World->GetEngine().GetSubsystem<SoundEngine>()->GetMixer();
    mixer.bKeepHistory = true;
    mixer.History.clear();
    Director->Footstep();
    for (const VoiceSettings& v : mixer.History) {
      if (v.Sound == nullptr) continue;
      const std::string name = Str::ToLower(v.Sound->GetName());
      for (const char* kind : {"wood", "stone", "grass"}) {
        if (name.find(std::string("step") + kind) != std::string::npos) return kind;
      }
    }
    return "none";
  }

  std::vector<CVNSpot*> SpotsWith(const std::string& prefix) const {
    std::vector<CVNSpot*> out;
    for (const WeakObjectPtr<CVNSpot>& weak : Director->Spots) {
      if (CVNSpot* spot = weak.Get(); spot != nullptr && Str::StartsWith(spot->Id, prefix, true)) out.push_back(spot);
    }
    return out;
  }

  template <typename T>
  std::vector<T*> All() const {
    return World->GetWorld()->GetActorsOfClass<T>();
  }
  CVNSpot* SpotWith(const std::string& prefix) const {
    for (CVNSpot* spot : All<CVNSpot>()) {
      if (Str::StartsWith(spot->Id, prefix, true)) return spot;
    }
    return nullptr;
  }
  // The walkable ground straight below a point (up to 5 m down), ignoring the pawn.
  bool GroundBelow(const Vector& at, HitResult& hit) const {
    return FloorUnder(at.X, at.Y, at.Z, hit) && at.Z - hit.ImpactPoint.Z < 500 && hit.ImpactNormal.Z > 0.64;
  }
  bool OfferedSomewhere(CVNSpot* spot) { return FindPlaceOffering(*spot); }
  // The step sound the director plays for the player standing at a point ("StepTile0").
  std::string SurfaceAt(const Vector& at) {
    HitResult ground;
    if (!GroundBelow(at + Vector(0, 0, 150), ground)) return "none";
    Place(ground.ImpactPoint + Vector(0, 0, 92));
    AudioMixer& mixer = World->GetEngine().GetSubsystem<SoundEngine>()->GetMixer();
    mixer.bKeepHistory = true;
    mixer.History.clear();
    Director->Footstep();
    if (mixer.History.empty() || mixer.History.back().Sound == nullptr) return "silent";
    const std::string name = mixer.History.back().Sound->GetName();
    return name.substr(name.rfind('/') + 1);  // the asset's own name, without its folders
  }

  // Pairs of seen surfaces that lie in one plane, face the same way and overlap by
  // more than a square centimetre: they would flicker. "actor/actor at x y z" for each pair.
  std::vector<std::string> CoplanarOverlaps() const {
    struct Tri {
      Vector A, B, C, N;
      double D;
      const Actor* Owner;
      Vector Min, Max;
    };
    std::vector<Tri> tris;
    for (StaticMeshActor* actor : World->GetWorld()->GetActorsOfClass<StaticMeshActor>()) {
      const StaticMeshComponent* c = actor->GetStaticMeshComponent();
      if (actor->IsHidden() || c == nullptr || c->GetStaticMesh() == nullptr) continue;
      const StaticMesh& mesh = *c->GetStaticMesh();
      const Transform& t = c->GetComponentTransform();
      for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        Tri tri{t.TransformPosition(mesh.Positions[mesh.Indices[i]]),
                t.TransformPosition(mesh.Positions[mesh.Indices[i + 1]]),
                t.TransformPosition(mesh.Positions[mesh.Indices[i + 2]]),
                Vector(),
                0,
                actor,
                Vector(),
                Vector()};
        const Vector n = Vector::Cross(tri.B - tri.A, tri.C - tri.A);
        if (n.Size() < 1e-6) continue;
        tri.N = n / n.Size();
        tri.D = Vector::Dot(tri.N, tri.A);
        tri.Min = tri.Max = tri.A;
        for (const Vector& p : {tri.B, tri.C}) {
          tri.Min = Vector(std::min(tri.Min.X, p.X), std::min(tri.Min.Y, p.Y), std::min(tri.Min.Z, p.Z));
          tri.Max = Vector(std::max(tri.Max.X, p.X), std::max(tri.Max.Y, p.Y), std::max(tri.Max.Z, p.Z));
        }
        tris.push_back(tri);
      }
    }
    std::sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) { return a.D < b.D; });
    std::vector<std::string> found;
    for (size_t i = 0; i < tris.size(); ++i) {
      for (size_t j = i + 1; j < tris.size() && tris[j].D - tris[i].D < 0.5; ++j) {
        const Tri& a = tris[i];
        const Tri& b = tris[j];
        if (a.Max.X <= b.Min.X || b.Max.X <= a.Min.X || a.Max.Y <= b.Min.Y || b.Max.Y <= a.Min.Y ||
            a.Max.Z < b.Min.Z - 0.1 || b.Max.Z < a.Min.Z - 0.1)
          continue;
        if (Vector::Dot(a.N, b.N) < 0.9999) continue;
        auto off = [&a](const Vector& p) { return std::abs(Vector::Dot(a.N, p) - a.D); };
        if (off(b.A) > 0.1 || off(b.B) > 0.1 || off(b.C) > 0.1) continue;
        if (OverlapArea(a.A, a.B, a.C, b.A, b.B, b.C, a.N) < 1.0) continue;
        const std::string pair = a.Owner->GetName() + "/" + b.Owner->GetName();
        const bool seen =
            std::any_of(found.begin(), found.end(), [&](const std::string& f) { return f.rfind(pair + " ", 0) == 0; });
        if (!seen) found.push_back(Str::Printf("%s at %.0f %.0f %.0f", pair.c_str(), a.A.X, a.A.Y, a.A.Z));
      }
    }
    return found;
  }

  void ExpectNoCoplanarOverlaps() const {
    std::string all;
    for (const std::string& p : CoplanarOverlaps()) all += p + "; ";
    EXPECT_TRUE(all.empty()) << all;
  }

 private:
  // Area shared by two triangles of one plane (normal n): one clipped by the other.
  static double OverlapArea(const Vector& a0, const Vector& a1, const Vector& a2, const Vector& b0, const Vector& b1,
                            const Vector& b2, const Vector& n) {
    const Vector u = (std::abs(n.Z) < 0.9 ? Vector::Cross(n, Vector(0, 0, 1)) : Vector(1, 0, 0)).GetSafeNormal();
    const Vector v = Vector::Cross(n, u);
    using P = std::pair<double, double>;
    auto flat = [&](const Vector& p) { return P(Vector::Dot(p, u), Vector::Dot(p, v)); };
    auto cross = [](const P& o, const P& p, const P& q) {
      return (p.first - o.first) * (q.second - o.second) - (p.second - o.second) * (q.first - o.first);
    };
    std::vector<P> poly = {flat(a0), flat(a1), flat(a2)};
    std::vector<P> clip = {flat(b0), flat(b1), flat(b2)};
    if (cross(clip[0], clip[1], clip[2]) < 0) std::swap(clip[1], clip[2]);
    for (size_t e = 0; e < 3 && !poly.empty(); ++e) {
      const P& s = clip[e];
      const P& f = clip[(e + 1) % 3];
      std::vector<P> out;
      for (size_t k = 0; k < poly.size(); ++k) {
        const P& p = poly[k];
        const P& q = poly[(k + 1) % poly.size()];
        const double dp = cross(s, f, p), dq = cross(s, f, q);
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
          const double t = dp / (dp - dq);
          out.emplace_back(p.first + t * (q.first - p.first), p.second + t * (q.second - p.second));
        }
      }
      poly = out;
    }
    double area = 0;
    for (size_t k = 0; k < poly.size(); ++k) {
      const P& p = poly[k];
      const P& q = poly[(k + 1) % poly.size()];
      area += p.first * q.second - q.first * p.second;
    }
    return std::abs(area) / 2;
  }
};

}  // namespace LevelTest
