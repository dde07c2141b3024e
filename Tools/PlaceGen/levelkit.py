"""Level files for the places' generators: actors as the level loader reads them
(Engine/Framework/LevelLoader.cpp), written as JSON with one actor per entry; and walls
that face the room they belong to."""
import json
import os


def _round(v):
    return [round(float(c), 2) for c in v]


def mesh(name, path, loc=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), materials=(), tags=(), collide=True,
         shadow=True):
    """A StaticMeshActor. path is a /Game/... or /Engine/BasicShapes/... mesh; materials are in slot order."""
    comp = {"StaticMesh": path, "OverrideMaterials": list(materials)}
    if not shadow:
        comp["bCastShadow"] = False
    if not collide:
        comp["CollisionProfileName"] = "NoCollision"
    a = {"class": "StaticMeshActor", "name": name, "location": _round(loc), "rotation": _round(rot),
         "scale": _round(scale), "components": {"StaticMeshComponent": comp}}
    if tags:
        a["tags"] = list(tags)
    if not collide:
        a["collision"] = False
    return a


def point_light(name, loc, intensity, radius, tags=()):
    a = {"class": "PointLight", "name": name, "location": _round(loc),
         "components": {"LightComponent": {"Intensity": intensity, "AttenuationRadius": radius}}}
    if tags:
        a["tags"] = list(tags)
    return a


def spot(name, loc, spot_id, prompt="", radius=170, facing=True, tags=()):
    a = {"class": "CVNSpot", "name": name, "location": _round(loc),
         "properties": {"Id": spot_id, "Prompt": prompt, "Radius": radius, "bNeedFacing": facing}}
    if tags:
        a["tags"] = list(tags)
    return a


def text(name, loc, rot, value, size, colour, tags=()):
    a = {"class": "TextRenderActor", "name": name, "location": _round(loc), "rotation": _round(rot),
         "components": {"TextRender": {"Text": value, "WorldSize": size, "HorizontalAlignment": "Center",
                                       "VerticalAlignment": "Center", "TextRenderColor": list(colour)}}}
    if tags:
        a["tags"] = list(tags)
    return a


def actor(cls, name, loc=None, rot=None, props=None, tags=()):
    a = {"class": cls, "name": name}
    if loc is not None:
        a["location"] = _round(loc)
    if rot is not None:
        a["rotation"] = _round(rot)
    if props:
        a["properties"] = props
    if tags:
        a["tags"] = list(tags)
    return a


def material(path, shader="lit", blend="opaque", vectors=None, scalars=None, textures=None, two_sided=False):
    m = {"shader": shader, "blend": blend}
    if two_sided:
        m["twoSided"] = True
    if scalars:
        m["scalars"] = scalars
    if vectors:
        m["vectors"] = vectors
    if textures:
        m["textures"] = textures
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(m, f)
        f.write("\n")


def write_level(path, actors):
    names = [a["name"] for a in actors]
    duplicates = {n for n in names if names.count(n) > 1}
    if duplicates:
        raise ValueError("actor names used twice: %s" % sorted(duplicates))
    with open(path, "w") as f:
        json.dump({"actors": actors}, f, indent=1)
        f.write("\n")


def face(mesh, slot, pts, toward, uv=120):
    """A flat polygon that faces the point toward, whichever way its corners were listed."""
    a, b, c = pts[0], pts[1], pts[2]
    u = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
    v = (c[0] - a[0], c[1] - a[1], c[2] - a[2])
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    centre = [sum(q[i] for q in pts) / len(pts) for i in range(3)]
    if sum(n[i] * (toward[i] - centre[i]) for i in range(3)) < 0:
        pts = pts[::-1]
    mesh.quad(slot, *pts, uv=uv)
