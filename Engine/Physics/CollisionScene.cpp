// The collision world's two back ends: Embree scenes of world-space
// triangles for line traces (one of simple shapes, one of complex
// triangles), and a Bullet collision world for sweeps, overlaps and
// penetration. Capsules are traced analytically.
#include "Physics/CollisionScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>
#include <embree3/rtcore.h>

namespace {

// Keeps each body as Embree triangles for line traces and as Bullet shapes for sweeps, overlaps
// and penetration, both built from the same scaled geometry. Bodies that have moved live in Embree
// scenes of their own, so further moves leave the fixed ones alone. Changes only mark a scene
// dirty, and the next trace commits it. Bodies are found again from a hit through the user
// pointers stored in both libraries, and Passes decides in each query whether a body blocks it.
// CountResponses must be kept in step with a body's life and rebuilds.
constexpr double kPullBack = 0.1;  // cm a sweep stops short of the contact

btVector3 ToBt(const Vector& v) {
  return btVector3(static_cast<btScalar>(v.X), static_cast<btScalar>(v.Y), static_cast<btScalar>(v.Z));
}
Vector FromBt(const btVector3& v) { return Vector(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quat& q) {
  return btQuaternion(static_cast<btScalar>(q.X), static_cast<btScalar>(q.Y), static_cast<btScalar>(q.Z),
                      static_cast<btScalar>(q.W));
}
btTransform ToBt(const Quat& q, const Vector& v) { return btTransform(ToBt(q.GetNormalized()), ToBt(v)); }

Vector Abs(const Vector& v) { return Vector(std::abs(v.X), std::abs(v.Y), std::abs(v.Z)); }

// Triangles in one space.
struct TriangleList {
  std::vector<Vector> Vertices;
  std::vector<uint32_t> Indices;
  bool Empty() const { return Indices.empty(); }
  void Append(const TriangleList& other) {
    const auto base = static_cast<uint32_t>(Vertices.size());
    Vertices.insert(Vertices.end(), other.Vertices.begin(), other.Vertices.end());
    for (uint32_t i : other.Indices) Indices.push_back(base + i);
  }
};

void AppendBox(const CollisionBoxElem& box, TriangleList& out) {
  const auto base = static_cast<uint32_t>(out.Vertices.size());
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the signs of x, y and z: i = 5 gives +X, -Y, +Z. The face
    // table below depends on this numbering.
    const Vector corner((i & 1) ? box.Extent.X : -box.Extent.X, (i & 2) ? box.Extent.Y : -box.Extent.Y,
                        (i & 4) ? box.Extent.Z : -box.Extent.Z);
    out.Vertices.push_back(box.Center + box.Rotation.RotateVector(corner));
  }
  // Two triangles for each of the six faces; {0, 2, 1} and {1, 2, 3} together make the one at -Z.
  static const uint32_t kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                         {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : kFaces) {
    for (uint32_t k : f) out.Indices.push_back(base + k);
  }
}

// The hull's faces as a fan of triangles; false when the points span no volume.
bool AppendConvex(const std::vector<Vector>& points, TriangleList& out) {
  std::vector<float> flat;
  flat.reserve(points.size() * 3);
  for (const Vector& p : points) {
    flat.push_back(static_cast<float>(p.X));
    flat.push_back(static_cast<float>(p.Y));
    flat.push_back(static_cast<float>(p.Z));
  }
  btConvexHullComputer hull;
  hull.compute(flat.data(), static_cast<int>(3 * sizeof(float)), static_cast<int>(points.size()), 0, 0);
  // A closed solid needs at least four faces. Nothing has been written to out yet, so a refused
  // hull leaves it as it was.
  if (hull.faces.size() < 4) return false;
  const auto base = static_cast<uint32_t>(out.Vertices.size());
  for (int i = 0; i < hull.vertices.size(); ++i) out.Vertices.push_back(FromBt(hull.vertices[i]));
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const int v0 = first->getSourceVertex();
    // Walks round the face and joins each edge to v0. A face v0 v1 v2 v3 gives (v0, v1, v2) and
    // (v0, v2, v3); edges that touch v0 would give triangles without area and are skipped.
    for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace(); e != first; e = e->getNextEdgeOfFace()) {
      const int s = e->getSourceVertex();
      const int t = e->getTargetVertex();
      if (s == v0 || t == v0) continue;
      out.Indices.push_back(base + static_cast<uint32_t>(v0));
      out.Indices.push_back(base + static_cast<uint32_t>(s));
      out.Indices.push_back(base + static_cast<uint32_t>(t));
    }
  }
  return true;
}

bool ValidBox(const CollisionBoxElem& b) {
  return b.Extent.X > 0 && b.Extent.Y > 0 && b.Extent.Z > 0 && !b.Extent.ContainsNaN() && !b.Center.ContainsNaN();
}

// One index out of range refuses the whole mesh, since Scaled and the back ends read vertices by
// index without further tests.
bool ValidMesh(const CollisionGeometry& g) {
  if (g.Indices.empty() || g.Indices.size() % 3 != 0) return false;
  const size_t n = g.Vertices.size();
  return std::all_of(g.Indices.begin(), g.Indices.end(), [n](uint32_t i) { return i < n; });
}

// The geometry with the scale baked in (rotation and translation stay apart).
CollisionGeometry Scaled(const CollisionGeometry& in, const Vector& scale) {
  CollisionGeometry g;
  // Sizes take the scale without its sign, while centres and points keep it: a scale of -2 mirrors
  // the position but still doubles the extent.
  const Vector a = Abs(scale);
  for (const CollisionBoxElem& b : in.Boxes) {
    CollisionBoxElem s{b.Center * scale, b.Rotation, b.Extent * a};
    if (ValidBox(s)) g.Boxes.push_back(s);
  }
  for (const CollisionCapsuleElem& c : in.Capsules) {
    // A capsule must stay round, so the smaller of the x and y scales is used. Radius 30 and half
    // height 90 under scale (2, 1, 0.2) give radius 30 and a half height of 18, raised to 30: a
    // sphere.
    const double r = c.Radius * std::min(a.X, a.Y);
    const double h = std::max(r, c.HalfHeight * a.Z);
    if (r > 0 && std::isfinite(r) && std::isfinite(h)) g.Capsules.push_back({c.Center * scale, r, h});
  }
  for (const CollisionConvexElem& c : in.Convexes) {
    // Fewer than four points cannot enclose a volume.
    if (c.Points.size() < 4) continue;
    CollisionConvexElem s;
    for (const Vector& p : c.Points) s.Points.push_back(p * scale);
    g.Convexes.push_back(std::move(s));
  }
  if (ValidMesh(in)) {
    // All vertices are kept in their order, even those no triangle uses in the end, so that the
    // original indices stay valid.
    for (const Vector& v : in.Vertices) g.Vertices.push_back(v * scale);
    // Triangles without area are dropped; a mesh of only such triangles offers nothing.
    for (size_t i = 0; i + 2 < in.Indices.size(); i += 3) {
      const Vector& p0 = g.Vertices[in.Indices[i]];
      const Vector& p1 = g.Vertices[in.Indices[i + 1]];
      const Vector& p2 = g.Vertices[in.Indices[i + 2]];
      // The cross product is twice the area long, so this drops triangles whose doubled area is
      // 1e-6 or less. They have no usable normal.
      if (Vector::Cross(p1 - p0, p2 - p0).SizeSquared() > 1e-12) {
        g.Indices.insert(g.Indices.end(), {in.Indices[i], in.Indices[i + 1], in.Indices[i + 2]});
      }
    }
    if (g.Indices.empty()) g.Vertices.clear();
  }
  // When no simple shape is given or none survives the scaling, the triangles answer the simple
  // queries.
  g.bUseComplexAsSimple = in.bUseComplexAsSimple || !g.HasSimple();
  return g;
}

RTCDevice SharedDevice() {
  // One device serves the scenes of all CollisionScene objects and is made on first use.
  static RTCDevice device = rtcNewDevice(nullptr);
  return device;
}

// Ray against an upright capsule (segment a-b, radius r); the entry distance along dir.
bool RayCapsule(const Vector& o, const Vector& dir, double maxT, const Vector& a, const Vector& b, double r, double& t,
                Vector& normal) {
  // The capsule is taken as two spheres and the side of a cylinder, and the nearest entry among
  // them wins. The sphere test leaves out the squared length of dir, so dir must be a unit vector.
  double best = std::numeric_limits<double>::infinity();
  Vector bestN;
  auto trySphere = [&](const Vector& c) {
    const Vector oc = o - c;
    const double bq = Vector::Dot(oc, dir);
    const double cq = oc.SizeSquared() - r * r;
    const double disc = bq * bq - cq;
    if (disc < 0) return;
    // Only the near root counts. A ray from 100 cm away towards the centre of a sphere of radius
    // 30 has bq = -100, cq = 9100 and disc = 900, so s = 100 - 30 = 70. From inside, s is negative
    // and ignored; LineTrace deals with that case before it calls this function.
    const double s = -bq - std::sqrt(disc);
    if (s >= 0 && s < best) {
      best = s;
      bestN = (o + dir * s - c).GetSafeNormal();
    }
  };
  trySphere(a);
  trySphere(b);
  const Vector axis = (b - a);
  const double len = axis.Size();
  // A capsule whose half height equals its radius is a sphere and has no side to test.
  if (len > 1e-9) {
    const Vector u = axis / len;
    const Vector oa = o - a;
    // Without their parts along the axis, the ray and its origin reduce the side to a circle in a
    // plane.
    const Vector dp = dir - u * Vector::Dot(dir, u);
    const Vector op = oa - u * Vector::Dot(oa, u);
    const double qa = dp.SizeSquared();
    // A ray along the axis can enter only through a cap.
    if (qa > 1e-12) {
      const double qb = Vector::Dot(op, dp);
      const double qc = op.SizeSquared() - r * r;
      const double disc = qb * qb - qa * qc;
      if (disc >= 0) {
        const double s = (-qb - std::sqrt(disc)) / qa;
        const double along = Vector::Dot(oa + dir * s, u);
        // The formula describes an endless cylinder; hits beyond the segment's ends are left to
        // the spheres.
        if (s >= 0 && s < best && along >= 0 && along <= len) {
          best = s;
          bestN = (op + dp * s).GetSafeNormal();
        }
      }
    }
  }
  // With no hit, best is still infinite and fails here too.
  if (best > maxT) return false;
  t = best;
  normal = bestN;
  return true;
}

bool PointInCapsule(const Vector& p, const Vector& a, const Vector& b, double r) {
  const Vector ab = b - a;
  const double len2 = ab.SizeSquared();
  // The nearest point on the segment, as a fraction clamped to its ends. A segment without length
  // uses a, which also avoids dividing by zero.
  const double s = len2 > 0 ? std::clamp(Vector::Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return (p - (a + ab * s)).SizeSquared() < r * r;
}

}  // namespace

struct CollisionScene::Impl {
  // One Embree scene: built again on the first trace after a change.
  struct TraceScene {
    RTCScene Handle = nullptr;
    // Number of attached geometries; LineTrace leaves out a moving scene that has none.
    int Geometries = 0;
    // Mutable, as is the build count, because the const LineTrace commits the scene.
    mutable bool bDirty = true;
    mutable uint32_t Builds = 0;
  };
  // Geom is null when the body has no triangles for that scene. Scene remembers where the geometry
  // was attached, so it can be detached correctly whatever bMoving says by then.
  struct EmbreeGeom {
    RTCGeometry Geom = nullptr;
    unsigned Id = RTC_INVALID_GEOMETRY_ID;
    TraceScene* Scene = nullptr;
  };
  // Embree, Bullet and CapsuleBodies hold this object's address, so it must not move in memory;
  // Bodies therefore owns it through a unique_ptr.
  struct Body {
    uint32_t Handle = 0;
    CollisionBodySettings Settings;
    CollisionGeometry Local;  // as given, unscaled
    Transform World;
    // The scale the triangles and shapes were built with; SetBodyTransform rebuilds them when the
    // new one differs.
    Vector BakedScale{1, 1, 1};
    // Moved at least once since it was added: its triangles live in the moving scenes.
    bool bMoving = false;
    // Scaled local triangles for the two trace scenes.
    TriangleList SimpleTris;
    TriangleList ComplexTris;
    std::vector<CollisionCapsuleElem> Capsules;  // scaled
    EmbreeGeom Simple;
    EmbreeGeom Complex;
    // Bullet.
    std::unique_ptr<btCollisionObject> Object;
    // Owns the child shapes and, as its last entry, the root; Bullet itself keeps plain pointers
    // to them.
    std::vector<std::unique_ptr<btCollisionShape>> Shapes;
    std::unique_ptr<btTriangleIndexVertexArray> MeshArray;
    // MeshArray points straight into this vector and MeshIndices, so neither may change while the
    // mesh shape is in use.
    std::vector<btScalar> MeshVertices;
    std::vector<int> MeshIndices;
    TriangleList MeshTris;  // what the Bullet mesh holds, for face normals
  };

  struct TraceContext {
    // Must stay the first member: Embree hands back a pointer to it, which FilterHits casts to the
    // whole TraceContext.
    RTCIntersectContext Ctx;
    const Impl* Self;
    const CollisionQueryFilter* Filter;
  };

  Impl() : Dispatcher(&Config), World(&Dispatcher, &Broadphase, &Config) {
    // The level's fixed geometry is built once, carefully; what moves is built
    // often and small, so quickly.
    for (TraceScene* scene : {&StaticSimple, &StaticComplex}) {
      scene->Handle = rtcNewScene(SharedDevice());
      // Embree calls a filter given in the trace's context only for scenes that carry this flag.
      rtcSetSceneFlags(scene->Handle, RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
      rtcSetSceneBuildQuality(scene->Handle, RTC_BUILD_QUALITY_HIGH);
    }
    for (TraceScene* scene : {&MovingSimple, &MovingComplex}) {
      scene->Handle = rtcNewScene(SharedDevice());
      rtcSetSceneFlags(scene->Handle, RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION | RTC_SCENE_FLAG_DYNAMIC);
      rtcSetSceneBuildQuality(scene->Handle, RTC_BUILD_QUALITY_LOW);
    }
  }
  ~Impl() {
    // Bodies leave the scenes and the Bullet world while both still exist; the Embree scenes are
    // released after that.
    for (auto& kv : Bodies) DestroyBackEnds(*kv.second);
    for (TraceScene* scene : {&StaticSimple, &StaticComplex, &MovingSimple, &MovingComplex})
      rtcReleaseScene(scene->Handle);
  }

  // Whether a trace must look at each candidate hit (some body would not block it).
  bool NeedsFilter(const CollisionQueryFilter& f) const {
    // When every body blocks the channel and the querier names no exceptions, no candidate could
    // be refused, and the callback for each hit is saved.
    return f.QuerierResponses != nullptr || f.IgnoreOwner || NonBlocking[static_cast<size_t>(f.Channel)] > 0;
  }
  // Called with +1 after a body is built and with -1 before it is rebuilt or destroyed. The order
  // matters because the capsule list is read here: after a rebuild it may be empty, and the old
  // entry in CapsuleBodies would stay.
  void CountResponses(const Body& b, int sign) {
    for (size_t c = 0; c < NonBlocking.size(); ++c) {
      if (b.Settings.Responses.Get(static_cast<ECollisionChannel>(c)) != ECollisionResponse::Block)
        NonBlocking[c] += sign;
    }
    if (!b.Capsules.empty()) {
      if (sign > 0)
        CapsuleBodies.push_back(&b);
      else
        CapsuleBodies.erase(std::remove(CapsuleBodies.begin(), CapsuleBodies.end(), &b), CapsuleBodies.end());
    }
  }

  bool Passes(const Body& b, const CollisionQueryFilter& f) const {
    // Blocking needs both sides: the body must block the query's channel, and the querier, if it
    // gives responses, must block the body's object type. An ignored owner is let through even
    // then.
    if (b.Settings.Responses.Get(f.Channel) != ECollisionResponse::Block) return false;
    if (f.QuerierResponses != nullptr && f.QuerierResponses->Get(b.Settings.ObjectType) != ECollisionResponse::Block)
      return false;
    return !(f.IgnoreOwner && f.IgnoreOwner(b.Settings.Owner));
  }

  static void FilterHits(const RTCFilterFunctionNArguments* args) {
    const auto* tc = reinterpret_cast<const TraceContext*>(args->context);
    const auto* body = static_cast<const Body*>(args->geometryUserPtr);
    if (body != nullptr && tc->Self->Passes(*body, *tc->Filter)) return;
    // Clearing valid refuses the candidate, and Embree goes on along the ray to what lies behind
    // it.
    for (unsigned i = 0; i < args->N; ++i) args->valid[i] = 0;
  }

  void BuildLocal(Body& b) {
    const CollisionGeometry g = Scaled(b.Local, b.BakedScale);
    b.SimpleTris = TriangleList{};
    b.ComplexTris = TriangleList{};
    b.Capsules = g.Capsules;
    TriangleList shapes;
    for (const CollisionBoxElem& box : g.Boxes) AppendBox(box, shapes);
    std::vector<CollisionConvexElem> convexes;
    for (const CollisionConvexElem& c : g.Convexes) {
      // A convex without a hull is left out of the Bullet shapes as well, so traces and sweeps see
      // the same body.
      if (AppendConvex(c.Points, shapes)) convexes.push_back(c);
    }
    TriangleList mesh;
    mesh.Vertices = g.Vertices;
    mesh.Indices = g.Indices;
    // Asked again after the hulls are made, because Scaled counts a convex as a simple shape
    // before it is known to have volume.
    const bool meshAsSimple = g.bUseComplexAsSimple || (g.Boxes.empty() && convexes.empty() && g.Capsules.empty());
    b.SimpleTris = meshAsSimple ? mesh : shapes;
    // A body without a render mesh answers complex traces with its simple shapes.
    b.ComplexTris = mesh.Empty() ? shapes : mesh;
    BuildBullet(b, g, convexes, meshAsSimple ? mesh : TriangleList{});
  }

  void BuildBullet(Body& b, const CollisionGeometry& g, const std::vector<CollisionConvexElem>& convexes,
                   const TriangleList& mesh) {
    b.Shapes.clear();
    b.MeshArray.reset();
    b.MeshTris = mesh;
    btCollisionShape* root = nullptr;
    // A body gets either the mesh or a compound of simple shapes as its root, never both. Bullet's
    // triangle mesh shape is meant for the bodies being queried; the query shapes are convex.
    if (!mesh.Empty()) {
      b.MeshVertices.clear();
      for (const Vector& v : mesh.Vertices) {
        b.MeshVertices.push_back(static_cast<btScalar>(v.X));
        b.MeshVertices.push_back(static_cast<btScalar>(v.Y));
        b.MeshVertices.push_back(static_cast<btScalar>(v.Z));
      }
      b.MeshIndices.assign(mesh.Indices.begin(), mesh.Indices.end());
      b.MeshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(b.MeshIndices.size() / 3), b.MeshIndices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(mesh.Vertices.size()), b.MeshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      b.Shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(b.MeshArray.get(), true));
      root = b.Shapes.back().get();
    } else {
      auto compound = std::make_unique<btCompoundShape>(
          true, static_cast<int>(g.Boxes.size() + convexes.size() + g.Capsules.size()));
      for (const CollisionBoxElem& box : g.Boxes) {
        b.Shapes.push_back(std::make_unique<btBoxShape>(ToBt(box.Extent)));
        compound->addChildShape(ToBt(box.Rotation, box.Center), b.Shapes.back().get());
      }
      for (const CollisionConvexElem& c : convexes) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds, which are then computed once for all points below.
        for (const Vector& p : c.Points) hull->addPoint(ToBt(p), false);
        hull->recalcLocalAabb();
        b.Shapes.push_back(std::move(hull));
        compound->addChildShape(btTransform::getIdentity(), b.Shapes.back().get());
      }
      for (const CollisionCapsuleElem& c : g.Capsules) {
        // Bullet measures a capsule's height between the centres of its caps: half height 90 and
        // radius 30 give 2 * 60 = 120.
        b.Shapes.push_back(std::make_unique<btCapsuleShapeZ>(static_cast<btScalar>(c.Radius),
                                                             static_cast<btScalar>(2.0 * (c.HalfHeight - c.Radius))));
        compound->addChildShape(ToBt(Quat::Identity, c.Center), b.Shapes.back().get());
      }
      // Object stays null here, and the code that uses it tests for that.
      if (compound->getNumChildShapes() == 0) return;
      b.Shapes.push_back(std::move(compound));
      root = b.Shapes.back().get();
    }
    b.Object = std::make_unique<btCollisionObject>();
    b.Object->setCollisionShape(root);
    // The way back from a Bullet hit to the body, for the callbacks and for Sweep.
    b.Object->setUserPointer(&b);
    b.Object->setWorldTransform(ToBt(b.World.GetRotation(), b.World.GetLocation()));
    World.addCollisionObject(b.Object.get());
  }

  EmbreeGeom MakeEmbree(TraceScene& scene, Body& b, const TriangleList& tris) {
    EmbreeGeom eg;
    // Returns an entry with a null Geom, which the other methods take as nothing to move or
    // destroy.
    if (tris.Empty()) return eg;
    eg.Geom = rtcNewGeometry(SharedDevice(), RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetNewGeometryBuffer(eg.Geom, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float),
                            tris.Vertices.size());
    auto* idx = static_cast<unsigned*>(rtcSetNewGeometryBuffer(eg.Geom, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                               3 * sizeof(unsigned), tris.Indices.size() / 3));
    std::copy(tris.Indices.begin(), tris.Indices.end(), idx);
    WriteVertices(eg, b, tris);
    rtcSetGeometryUserData(eg.Geom, &b);
    // A moving body keeps its triangles' shape: its own tree is only refitted after a move.
    if (&scene == &MovingSimple || &scene == &MovingComplex)
      rtcSetGeometryBuildQuality(eg.Geom, RTC_BUILD_QUALITY_REFIT);
    // The geometry must be committed after its buffers are filled; the scene it joins is only
    // marked dirty and committed by the next trace.
    rtcCommitGeometry(eg.Geom);
    eg.Id = rtcAttachGeometry(scene.Handle, eg.Geom);
    eg.Scene = &scene;
    ++scene.Geometries;
    scene.bDirty = true;
    return eg;
  }

  // World-space positions: rotation and translation of the body (scale is baked).
  static void WriteVertices(const EmbreeGeom& eg, const Body& b, const TriangleList& tris) {
    auto* v = static_cast<float*>(rtcGetGeometryBufferData(eg.Geom, RTC_BUFFER_TYPE_VERTEX, 0));
    const Quat q = b.World.GetRotation();
    const Vector t = b.World.GetLocation();
    for (size_t i = 0; i < tris.Vertices.size(); ++i) {
      // The vertices stored in Embree are in world space, so a trace needs no transform for each
      // body, but each move has to write them again.
      const Vector w = q.RotateVector(tris.Vertices[i]) + t;
      v[3 * i] = static_cast<float>(w.X);
      v[3 * i + 1] = static_cast<float>(w.Y);
      v[3 * i + 2] = static_cast<float>(w.Z);
    }
  }

  void MakeTraceGeometry(Body& b) {
    b.Simple = MakeEmbree(b.bMoving ? MovingSimple : StaticSimple, b, b.SimpleTris);
    b.Complex = MakeEmbree(b.bMoving ? MovingComplex : StaticComplex, b, b.ComplexTris);
  }

  void BuildBackEnds(Body& b) {
    BuildLocal(b);
    MakeTraceGeometry(b);
  }

  static void DestroyEmbree(EmbreeGeom& eg) {
    if (eg.Geom == nullptr) return;
    // The scene holds a reference of its own, so detaching and releasing are both needed to free
    // the geometry. The reset at the end makes a second call do nothing.
    rtcDetachGeometry(eg.Scene->Handle, eg.Id);
    rtcReleaseGeometry(eg.Geom);
    --eg.Scene->Geometries;
    eg.Scene->bDirty = true;
    eg = EmbreeGeom{};
  }

  static bool HasTraceGeometry(const Body& b) { return b.Simple.Geom != nullptr || b.Complex.Geom != nullptr; }

  // Follows a move in the trace scenes. The first move takes the body out of
  // the static scenes (one rebuild of them); later moves touch only the
  // moving ones. A body without triangles (a capsule) changes no scene.
  void MoveTraceGeometry(Body& b) {
    // Capsules need no work here because LineTrace reads the body's transform when it tests them.
    if (!HasTraceGeometry(b)) return;
    if (!b.bMoving) {
      // Both geometries leave the static scenes before bMoving is set, as MakeTraceGeometry picks
      // the target scenes by that flag.
      DestroyEmbree(b.Simple);
      DestroyEmbree(b.Complex);
      b.bMoving = true;
      MakeTraceGeometry(b);
      return;
    }
    for (auto [eg, tris] : {std::pair{&b.Simple, &b.SimpleTris}, std::pair{&b.Complex, &b.ComplexTris}}) {
      if (eg->Geom == nullptr) continue;
      WriteVertices(*eg, b, *tris);
      // Tells Embree that the vertex data changed in place. The scene itself waits for the next
      // trace, so many moves between two traces cost one commit.
      rtcUpdateGeometryBuffer(eg->Geom, RTC_BUFFER_TYPE_VERTEX, 0);
      rtcCommitGeometry(eg->Geom);
      eg->Scene->bDirty = true;
    }
  }

  void DestroyBackEnds(Body& b) {
    DestroyEmbree(b.Simple);
    DestroyEmbree(b.Complex);
    // The object leaves the world before it is freed, and the shapes go only after the object that
    // points to them. The mesh array goes last, because the mesh shape reads from it.
    if (b.Object) World.removeCollisionObject(b.Object.get());
    b.Object.reset();
    b.Shapes.clear();
    b.MeshArray.reset();
  }

  bool HasAnything(const Body& b) const {
    return b.Object != nullptr || b.Simple.Geom != nullptr || b.Complex.Geom != nullptr || !b.Capsules.empty();
  }

  void Commit() const {
    for (const TraceScene* scene : {&StaticSimple, &StaticComplex, &MovingSimple, &MovingComplex}) {
      // Scenes without changes are skipped, so tracing again with nothing moved builds nothing.
      if (!scene->bDirty) continue;
      rtcCommitScene(scene->Handle);
      scene->bDirty = false;
      ++scene->Builds;
    }
  }

  Vector FaceNormal(const Body& b, int triangle) const {
    // An index of -1 or one past the list gives a zero vector, which Sweep takes as no face
    // normal. For two triangles there are 6 indices: triangle 1 needs 3 + 2 = 5 and passes,
    // triangle 2 needs 8 and fails.
    if (triangle < 0 || static_cast<size_t>(triangle) * 3 + 2 >= b.MeshTris.Indices.size() + 0) return Vector();
    const auto i = static_cast<size_t>(triangle) * 3;
    const Vector& p0 = b.MeshTris.Vertices[b.MeshTris.Indices[i]];
    const Vector& p1 = b.MeshTris.Vertices[b.MeshTris.Indices[i + 1]];
    const Vector& p2 = b.MeshTris.Vertices[b.MeshTris.Indices[i + 2]];
    return b.World.GetRotation().RotateVector(Vector::Cross(p1 - p0, p2 - p0)).GetSafeNormal();
  }

  // World is built from the three members before it, so they must be declared first; members are
  // destroyed in reverse, which lets World go before them.
  btDefaultCollisionConfiguration Config;
  btCollisionDispatcher Dispatcher;
  btDbvtBroadphase Broadphase;
  btCollisionWorld World;
  TraceScene StaticSimple;
  TraceScene StaticComplex;
  TraceScene MovingSimple;
  TraceScene MovingComplex;
  // Starts at 1 because AddBody returns 0 when it refuses a body.
  uint32_t NextHandle = 1;
  // For each channel, how many bodies do not block it; NeedsFilter looks for zero.
  std::array<int, static_cast<size_t>(ECollisionChannel::Count)> NonBlocking{};
  std::vector<const Body*> CapsuleBodies;
  std::unordered_map<uint32_t, std::unique_ptr<Body>> Bodies;
};

CollisionScene::CollisionScene() : P(std::make_unique<Impl>()) {}
CollisionScene::~CollisionScene() = default;

uint32_t CollisionScene::AddBody(const CollisionGeometry& geometry, const Transform& world,
                                 const CollisionBodySettings& settings) {
  if (world.GetLocation().ContainsNaN() || world.GetScale3D().ContainsNaN()) return 0;
  auto body = std::make_unique<Impl::Body>();
  body->Settings = settings;
  body->Local = geometry;
  body->World = world;
  body->BakedScale = world.GetScale3D();
  P->BuildBackEnds(*body);
  // Geometry that offers no triangles, capsules or Bullet shapes is refused, and no handle is used
  // up.
  if (!P->HasAnything(*body)) {
    P->DestroyBackEnds(*body);
    return 0;
  }
  const uint32_t handle = P->NextHandle++;
  body->Handle = handle;
  // Follows the build, since it reads the scaled capsules, and comes before the move into Bodies,
  // which leaves body empty. The body's own address does not change with that move.
  P->CountResponses(*body, +1);
  P->Bodies[handle] = std::move(body);
  return handle;
}

void CollisionScene::RemoveBody(uint32_t handle) {
  auto it = P->Bodies.find(handle);
  if (it == P->Bodies.end()) return;
  // An unknown handle has been ignored above. From here the counts go first, while the capsules
  // are still listed.
  P->CountResponses(*it->second, -1);
  P->DestroyBackEnds(*it->second);
  P->Bodies.erase(it);
}

void CollisionScene::SetBodyTransform(uint32_t handle, const Transform& world) {
  auto it = P->Bodies.find(handle);
  if (it == P->Bodies.end() || world.GetLocation().ContainsNaN()) return;
  Impl::Body& b = *it->second;
  // A transform sent again unchanged (an attachment, a refresh) is no move.
  if (world.Equals(b.World, 0.0)) return;
  b.World = world;
  // The scale is baked into triangles and shapes, so a change of it means a full rebuild from
  // Local, which is kept unscaled. The body and its handle stay even if the new scale leaves no
  // valid shape, and a later scale can bring the shapes back.
  if (!world.GetScale3D().Equals(b.BakedScale, 1e-6)) {
    P->CountResponses(b, -1);
    P->DestroyBackEnds(b);
    b.BakedScale = world.GetScale3D();
    // Set before the rebuild, so the new triangles go straight into the moving scenes.
    b.bMoving = true;
    P->BuildBackEnds(b);
    P->CountResponses(b, +1);
    return;
  }
  P->MoveTraceGeometry(b);
  if (b.Object) {
    b.Object->setWorldTransform(ToBt(world.GetRotation(), world.GetLocation()));
    // Bullet finds candidates by their bounds; without this the body would still be looked for at
    // its old place.
    P->World.updateSingleAabb(b.Object.get());
  }
}

size_t CollisionScene::GetNumBodies() const { return P->Bodies.size(); }

CollisionScene::TraceBuilds CollisionScene::GetTraceBuilds() const {
  return {P->StaticSimple.Builds + P->StaticComplex.Builds, P->MovingSimple.Builds + P->MovingComplex.Builds};
}

bool CollisionScene::LineTrace(const Vector& start, const Vector& end, const CollisionQueryFilter& filter,
                               CollisionQueryHit& out) const {
  // Only what a miss reports is reset here: this runs hundreds of thousands of times a frame.
  out.bHit = false;
  out.bStartPenetrating = false;
  out.Time = 1.0;
  out.Owner = nullptr;
  const Vector delta = end - start;
  const double length = delta.Size();
  // Written as a negation so that a length that is not a number is refused as well.
  if (!(length > 1e-6) || start.ContainsNaN() || end.ContainsNaN()) return false;
  const Vector dir = delta / length;
  // Brings in the changes made since the last trace; it must come before the first intersection.
  P->Commit();

  Impl::TraceContext tc;
  rtcInitIntersectContext(&tc.Ctx);
  if (P->NeedsFilter(filter)) tc.Ctx.filter = &Impl::FilterHits;
  tc.Self = P.get();
  tc.Filter = &filter;
  RTCRayHit rh;
  rh.ray.time = 0.0f;
  rh.ray.id = 0;
  rh.ray.flags = 0;
  rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  rh.ray.org_x = static_cast<float>(start.X);
  rh.ray.org_y = static_cast<float>(start.Y);
  rh.ray.org_z = static_cast<float>(start.Z);
  rh.ray.dir_x = static_cast<float>(dir.X);
  rh.ray.dir_y = static_cast<float>(dir.Y);
  rh.ray.dir_z = static_cast<float>(dir.Z);
  rh.ray.tnear = 0.0f;
  // The direction has length 1, so distances along the ray are in world units and the trace's
  // length is its far end.
  rh.ray.tfar = static_cast<float>(length);
  rh.ray.mask = 0xFFFFFFFFu;
  rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  const Impl::TraceScene& fixed = filter.bTraceComplex ? P->StaticComplex : P->StaticSimple;
  const Impl::TraceScene& moving = filter.bTraceComplex ? P->MovingComplex : P->MovingSimple;
  rtcIntersect1(fixed.Handle, &tc.Ctx, &rh);
  // Geometry ids are counted separately in each scene, so the scene that was hit must be
  // remembered along with the id.
  RTCScene hitScene = rh.hit.geomID != RTC_INVALID_GEOMETRY_ID ? fixed.Handle : nullptr;
  if (moving.Geometries > 0) {
    // The ray's far end is the fixed hit by now, so only a nearer moving body counts.
    const RTCHit fixedHit = rh.hit;
    // Reset so that a hit in the moving scene can be told from the earlier one, which is put back
    // if there is none.
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(moving.Handle, &tc.Ctx, &rh);
    if (rh.hit.geomID != RTC_INVALID_GEOMETRY_ID) {
      hitScene = moving.Handle;
    } else {
      rh.hit = fixedHit;
    }
  }

  double bestT = std::numeric_limits<double>::infinity();
  if (hitScene != nullptr) {
    RTCGeometry g = rtcGetGeometry(hitScene, rh.hit.geomID);
    bestT = rh.ray.tfar;
    Vector n = Vector(rh.hit.Ng_x, rh.hit.Ng_y, rh.hit.Ng_z).GetSafeNormal();
    // Turned against the ray, so the result does not depend on the order of a triangle's corners
    // and a face can be hit from either side.
    if (Vector::Dot(n, dir) > 0) n = -n;
    out.Normal = n;
    out.Owner = static_cast<const Impl::Body*>(rtcGetGeometryUserData(g))->Settings.Owner;
  }
  // Capsules, traced exactly.
  for (const Impl::Body* body : P->CapsuleBodies) {
    const Impl::Body& b = *body;
    // Embree's filter never sees capsules, so each is checked here even when the trace needed no
    // filter.
    if (!P->Passes(b, filter)) continue;
    for (const CollisionCapsuleElem& c : b.Capsules) {
      const Vector centre = b.World.GetRotation().RotateVector(c.Center) + b.World.GetLocation();
      // From the centre to the middle of a cap: half height 90 and radius 30 give 60 up and 60
      // down.
      const Vector up = b.World.GetRotation().GetUpVector() * (c.HalfHeight - c.Radius);
      double t = 0;
      Vector n;
      // RayCapsule finds no entry in front of a start that lies inside. Such a trace hits at
      // distance 0, with the normal pointing back along the ray.
      if (PointInCapsule(start, centre - up, centre + up, c.Radius)) {
        t = 0;
        n = -dir;
      } else if (!RayCapsule(start, dir, length, centre - up, centre + up, c.Radius, t, n)) {
        continue;
      }
      // Starts from the triangle hit's distance, so a capsule counts only when it is strictly
      // nearer.
      if (t < bestT) {
        bestT = t;
        out.Normal = n;
        out.Owner = b.Settings.Owner;
        out.bStartPenetrating = t == 0;
      }
    }
  }
  if (!std::isfinite(bestT)) return false;
  out.bHit = true;
  out.Distance = bestT;
  // The fraction of the way: a hit at 50 on a trace of 200 gives 0.25.
  out.Time = bestT / length;
  out.Location = start + dir * bestT;
  out.ImpactPoint = out.Location;
  out.ImpactNormal = out.Normal;
  return true;
}

namespace {

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const CollisionScene::Impl* impl,
                const CollisionQueryFilter* filter)
      : ClosestConvexResultCallback(from, to), Self(impl), Filter(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Noted before the base class takes over the new closest fraction, so Triangle belongs to the
    // hit that is kept. It is -1 when Bullet gives no shape details.
    if (r.m_hitFraction <= m_closestHitFraction) {
      Triangle = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    }
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  const CollisionScene::Impl* Self;
  const CollisionQueryFilter* Filter;
  int Triangle = -1;
};

struct ContactCallback : btCollisionWorld::ContactResultCallback {
  ContactCallback(const btCollisionObject* query, const CollisionScene::Impl* impl, const CollisionQueryFilter* filter)
      : Query(query), Self(impl), Filter(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const double dist = cp.getDistance();
    // Depths up to 0.001 count as touching and not as overlap. Among the deeper contacts the
    // deepest one is kept.
    if (dist < -1e-3 && -dist > Depth) {
      Depth = -dist;
      // The normal on B points from B toward A; push the query shape away from the other body.
      const Vector n = FromBt(cp.m_normalWorldOnB);
      // Bullet may put the query on either side of the pair, so the normal is turned when the
      // query is B.
      Push = w0->getCollisionObject() == Query ? n : -n;
      (void)w1;
    }
    return 0;
  }
  const btCollisionObject* Query;
  const CollisionScene::Impl* Self;
  const CollisionQueryFilter* Filter;
  double Depth = 0;
  Vector Push;
};

}  // namespace

// Takes the place of Bullet's own group and mask test, so sweeps follow the same rules as traces.
bool SweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* body = static_cast<const CollisionScene::Impl::Body*>(
      static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
  return body != nullptr && Self->Passes(*body, *Filter);
}

bool ContactCallback::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // The query object carries no body, so it has to be ruled out before its user pointer is read as
  // one.
  if (obj == Query) return false;
  const auto* body = static_cast<const CollisionScene::Impl::Body*>(obj->getUserPointer());
  return body != nullptr && Self->Passes(*body, *Filter);
}

namespace {

std::unique_ptr<btConvexShape> MakeQueryShape(const CollisionShape& s) {
  switch (s.ShapeKind) {
    case CollisionShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(static_cast<btScalar>(s.Radius));
    case CollisionShape::Kind::Capsule:
      return std::make_unique<btCapsuleShapeZ>(static_cast<btScalar>(s.Radius),
                                               static_cast<btScalar>(2.0 * (s.HalfHeight - s.Radius)));
    case CollisionShape::Kind::Box:
      return std::make_unique<btBoxShape>(ToBt(s.HalfExtent));
    case CollisionShape::Kind::Line:
      break;
  }
  // Reached for a line, which has no volume. The callers run ValidQueryShape first, which refuses
  // lines, and so do not get this null.
  return nullptr;
}

bool ValidQueryShape(const CollisionShape& s) {
  switch (s.ShapeKind) {
    case CollisionShape::Kind::Sphere:
    case CollisionShape::Kind::Capsule:
      // A radius that is not a number fails the comparison, as zero and negative ones do.
      return s.Radius > 0 && std::isfinite(s.Radius) && std::isfinite(s.HalfHeight);
    case CollisionShape::Kind::Box:
      return s.HalfExtent.X > 0 && s.HalfExtent.Y > 0 && s.HalfExtent.Z > 0 && !s.HalfExtent.ContainsNaN();
    case CollisionShape::Kind::Line:
      break;
  }
  return false;
}

}  // namespace

bool CollisionScene::Sweep(const Vector& start, const Vector& end, const Quat& rotation, const CollisionShape& shape,
                           const CollisionQueryFilter& filter, CollisionQueryHit& out) const {
  // Bullet sweeps solid shapes; a line goes through Embree and the capsule formula instead, and
  // reports no pull-back.
  if (shape.IsLine()) return LineTrace(start, end, filter, out);
  out = CollisionQueryHit{};
  if (!ValidQueryShape(shape) || start.ContainsNaN() || end.ContainsNaN()) return false;
  const Vector delta = end - start;
  const double length = delta.Size();
  if (!(length > 1e-6)) {
    // No motion: an overlap at the start is a hit that starts inside.
    if (!OverlapBlocking(start, rotation, shape, filter)) return false;
    // The owner and the normals keep their defaults, because OverlapBlocking tells only whether
    // something is in the way.
    out.bHit = out.bStartPenetrating = true;
    out.Time = 0;
    out.Location = out.ImpactPoint = start;
    return true;
  }
  std::unique_ptr<btConvexShape> cast = MakeQueryShape(shape);
  // Both ends have the same rotation, so the shape slides along the path without turning.
  const btTransform from = ToBt(rotation, start);
  const btTransform to = ToBt(rotation, end);
  SweepCallback cb(from.getOrigin(), to.getOrigin(), P.get(), &filter);
  P->World.convexSweepTest(cast.get(), from, to, cb, 0.0f);
  if (!cb.hasHit()) return false;
  const double fraction = cb.m_closestHitFraction;
  const auto* body = static_cast<const Impl::Body*>(cb.m_hitCollisionObject->getUserPointer());
  out.bHit = true;
  // The stop is moved back by kPullBack along the path, but not behind the start. A sweep of 200
  // that hits at 0.5 gets Time 0.4995 and Distance 99.9.
  out.Time = std::max(0.0, fraction - kPullBack / length);
  out.Distance = out.Time * length;
  out.Location = start + delta * out.Time;
  out.ImpactPoint = FromBt(cb.m_hitPointWorld);
  Vector n = FromBt(cb.m_hitNormalWorld).GetSafeNormal();
  if (Vector::Dot(n, delta) > 0) n = -n;
  out.Normal = n;
  out.ImpactNormal = n;
  // The index means a triangle only when the body was built as a mesh, hence the test of MeshTris.
  // Normal keeps the contact's direction, while ImpactNormal becomes that of the face; the two can
  // differ at an edge.
  if (body != nullptr && cb.Triangle >= 0 && !body->MeshTris.Empty()) {
    Vector face = P->FaceNormal(*body, cb.Triangle);
    if (Vector::Dot(face, n) < 0) face = -face;
    if (!face.IsNearlyZero()) out.ImpactNormal = face;
  }
  // Uses the fraction before the pull-back: a contact 0.05 cm ahead gives Time 0 but does not
  // count as starting inside.
  out.bStartPenetrating = fraction <= 0.0;
  out.Owner = body != nullptr ? body->Settings.Owner : nullptr;
  return true;
}

bool CollisionScene::ComputePenetration(const Vector& pos, const Quat& rotation, const CollisionShape& shape,
                                        const CollisionQueryFilter& filter, Vector& outAdjustment) const {
  outAdjustment = Vector();
  if (!ValidQueryShape(shape) || pos.ContainsNaN()) return false;
  std::unique_ptr<btConvexShape> cast = MakeQueryShape(shape);
  // Lives only for this call and is never added to the world. It points to the shape in cast,
  // which is declared first and so outlives it.
  btCollisionObject query;
  query.setCollisionShape(cast.get());
  bool any = false;
  // Push out of the deepest contact, a few times, so that resting on a
  // floor of many triangles does not count the floor many times over.
  for (int i = 0; i < 4; ++i) {
    query.setWorldTransform(ToBt(rotation, pos + outAdjustment));
    ContactCallback cb(&query, P.get(), &filter);
    P->World.contactTest(&query, cb);
    if (cb.Depth <= 0) break;
    any = true;
    // The extra 0.01 takes the shape just clear of the surface: a depth of 2 moves it by 2.01. The
    // next round tests from the new place, so a push into another body is seen.
    outAdjustment += cb.Push * (cb.Depth + 0.01);
  }
  // True when at least one push was made, even if the shape still overlaps something after the
  // last round.
  return any;
}

bool CollisionScene::OverlapBlocking(const Vector& pos, const Quat& rotation, const CollisionShape& shape,
                                     const CollisionQueryFilter& filter) const {
  if (!ValidQueryShape(shape) || pos.ContainsNaN()) return false;
  std::unique_ptr<btConvexShape> cast = MakeQueryShape(shape);
  btCollisionObject query;
  query.setCollisionShape(cast.get());
  query.setWorldTransform(ToBt(rotation, pos));
  ContactCallback cb(&query, P.get(), &filter);
  P->World.contactTest(&query, cb);
  // Depth is set only by contacts deeper than 0.001, so a shape that merely rests on a surface
  // does not overlap it.
  return cb.Depth > 0;
}
