#!/usr/bin/env python3
"""Writes the rainy city: the level Content/City/RainTest.json, its meshes (Content/City/Meshes),
textures (Content/City/Textures) and materials (Content/Materials/M_City*.json).

The main street runs east-west between brick and plaster blocks; a passage under a building
leads north into the back streets, a ring of narrow streets around one block with dead-end
alleys, a phone box, doors that shut, windows that light up and a wall that gives way.
Everything comes from fixed seeds, so a run always writes the same files.

    python3 Tools/PlaceGen/city.py
"""
import json
import math
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import objkit  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "Content")
MESHES = os.path.join(CONTENT, "City", "Meshes")
TEXTURES = os.path.join(CONTENT, "City", "Textures")
MATERIALS = os.path.join(CONTENT, "Materials")

# ---- the plan (cm) ---------------------------------------------------------------------------
# Main street: road 3700..4400 in y, pavements 3300..3700 and 4400..4800, from x -3950 to 6450.
ROAD_Y = (3700, 4400)
PAVE_S = (3300, 3700)
PAVE_N = (4400, 4800)
STREET_X = (-3950, 6450)
KERB = 15
# Back streets: the ring between x -600..3600 and y 6600..10800 around the block 0..3000 x 7200..10200.
RING = (-600, 3600, 6600, 10800)
CENTRE_BLOCK = (0, 3000, 7200, 10200)
CENTER = (1500, 8700)
PASSAGE = (1200, 1800, 4800, 6600)  # under a building, from the main street to the ring
PASSAGE_ROOF = 380
NORTH_ALLEY = (1300, 1700, 10800, 12900)
EAST_ALLEY = (3600, 5900, 8300, 8700)
PHONE_AT = (3520, 10720, 150)
REFLECT_AT = (1500, 7080)
WAY_OUT = (-600, 8600)  # on the west face of the ring

rng = random.Random(1908)
actors = []
triangles = {"total": 0}


def mat(name):
    return "/Game/Materials/%s" % name


def mesh_path(name):
    return "/Game/City/Meshes/%s.%s" % (name, name)


def add(entry):
    actors.append(entry)
    return entry


def mesh_actor(name, mesh, location=(0, 0, 0), materials=(), tags=(), collision=True, shadow=True, scale=None,
               rotation=None, hidden=False):
    entry = {"class": "StaticMeshActor", "name": name, "location": list(location)}
    if rotation is not None:
        entry["rotation"] = list(rotation)
    if scale is not None:
        entry["scale"] = list(scale)
    component = {"StaticMesh": mesh, "bCastShadow": shadow}
    if materials:
        component["OverrideMaterials"] = [mat(m) for m in materials]
    entry["components"] = {"StaticMeshComponent": component}
    if tags:
        entry["tags"] = list(tags)
    if not collision:
        entry["collision"] = False
    if hidden:
        entry["hidden"] = True
    return add(entry)


def cube(name, lo, hi, material, tags=(), collision=True, shadow=True, hidden=False):
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [(b - a) / 100 for a, b in zip(lo, hi)]
    return mesh_actor(name, "/Engine/BasicShapes/Cube", centre, [material], tags, collision, shadow, size,
                      hidden=hidden)


def write_mesh(mesh, name, comment):
    mesh.write(os.path.join(MESHES, name + ".obj"), comment)
    triangles[name] = mesh.triangle_count()
    triangles["total"] += mesh.triangle_count()
    return mesh_path(name)


# ---- textures --------------------------------------------------------------------------------

def clamp01(v):
    return max(0.0, min(1.0, v))


def texture_brick(path, base, seed):
    noise = objkit.Noise(seed, 64)
    cols, rows = 8, 25  # over 200 cm: bricks 25 x 8 cm

    def px(x, y):
        u, v = x / 256.0, y / 256.0
        row = int(v * rows)
        shift = 0.5 if row % 2 else 0.0
        cu = (u * cols + shift) % cols
        col = int(cu)
        fu, fv = cu - col, v * rows - row
        mortar = fu < 0.05 or fv < 0.12
        tone = 0.8 + 0.4 * random.Random(seed * 977 + row * 31 + col).random()
        grime = 0.75 + 0.35 * noise.fbm(u * 8, v * 8)
        if mortar:
            return tuple(clamp01(0.3 * grime) for _ in range(3))
        return tuple(clamp01(c * tone * grime) for c in base)

    objkit.write_png(path, 256, 256, px)


def texture_plaster(path, base, seed):
    noise = objkit.Noise(seed, 64)

    def px(x, y):
        u, v = x / 256.0, y / 256.0
        stain = noise.fbm(u * 6, v * 6)
        streak = 0.85 + 0.15 * noise.at(u * 40, v * 2)  # rain runs down the walls
        k = (0.8 + 0.35 * stain) * streak
        return tuple(clamp01(c * k) for c in base)

    objkit.write_png(path, 256, 256, px)


def texture_asphalt(path, seed):
    noise = objkit.Noise(seed, 64)
    grain = objkit.Noise(seed + 1, 256)

    def px(x, y):
        u, v = x / 256.0, y / 256.0
        puddle = noise.fbm(u * 3, v * 3)
        wet = clamp01((puddle - 0.55) * 8)  # puddles: darker and bluer, smooth
        g = 0.85 + 0.3 * grain.at(x * 0.9, y * 0.9)
        dry = (0.075 * g, 0.075 * g, 0.08 * g)
        pool = (0.045, 0.05, 0.065)
        return tuple(d + (p - d) * wet for d, p in zip(dry, pool))

    objkit.write_png(path, 256, 256, px)


def texture_setts(path, seed, size_u, size_v, base):
    noise = objkit.Noise(seed, 64)

    def px(x, y):
        u, v = x / 256.0, y / 256.0
        cu, cv = u * size_u, v * size_v
        row = int(cv)
        cu += 0.5 * (row % 2)
        fu, fv = cu - int(cu), cv - row
        joint = fu < 0.06 or fv < 0.06
        tone = 0.8 + 0.35 * random.Random(seed * 131 + row * 17 + int(cu)).random()
        wet = 0.85 + 0.3 * noise.fbm(u * 4, v * 4)
        k = 0.45 if joint else tone
        return tuple(clamp01(c * k * wet) for c in base)

    objkit.write_png(path, 256, 256, px)


def texture_wood(path, seed):
    noise = objkit.Noise(seed, 64)

    def px(x, y):
        u, v = x / 256.0, y / 256.0
        plank = int(u * 6)
        grain = noise.fbm(u * 4 + plank * 7.3, v * 40)
        gap = (u * 6) % 1.0 < 0.04
        k = 0.35 if gap else 0.75 + 0.4 * grain
        return (clamp01(0.22 * k), clamp01(0.12 * k), clamp01(0.07 * k))

    objkit.write_png(path, 256, 256, px)


def write_png_rgba(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in [0, 1]; written as 8-bit RGBA (the kit writes RGB only)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def texture_glow(path):
    """A soft oval: lamp light lying on the wet street, warm, its strength in the alpha."""

    def px(x, y):
        dx, dy = (x - 63.5) / 64.0, (y - 63.5) / 64.0
        r = math.sqrt(dx * dx + dy * dy)
        return (1.0, 0.78, 0.5, clamp01(1 - r) ** 2)

    write_png_rgba(path, 128, 128, px)


def write_material(name, body):
    with open(os.path.join(MATERIALS, name + ".json"), "w") as f:
        json.dump(body, f)
        f.write("\n")


def lit(name, color, texture=None):
    body = {"shader": "lit", "blend": "opaque", "vectors": {"BaseColor": list(color) + [1]}}
    if texture:
        body["textures"] = {"BaseTexture": "/Game/City/Textures/%s" % texture}
    write_material(name, body)


def glow(name, color):
    write_material(name, {"shader": "unlit", "blend": "opaque",
                          "vectors": {"BaseColor": [0, 0, 0, 1], "EmissiveColor": list(color) + [1]}})


def make_textures_and_materials():
    os.makedirs(TEXTURES, exist_ok=True)
    texture_brick(os.path.join(TEXTURES, "T_CityBrickRed.png"), (0.36, 0.16, 0.11), 11)
    texture_brick(os.path.join(TEXTURES, "T_CityBrickDark.png"), (0.24, 0.15, 0.13), 12)
    texture_plaster(os.path.join(TEXTURES, "T_CityPlasterOchre.png"), (0.42, 0.34, 0.24), 13)
    texture_plaster(os.path.join(TEXTURES, "T_CityPlasterGrey.png"), (0.34, 0.34, 0.33), 14)
    texture_asphalt(os.path.join(TEXTURES, "T_CityAsphalt.png"), 15)
    texture_setts(os.path.join(TEXTURES, "T_CityPaving.png"), 16, 4, 4, (0.2, 0.2, 0.21))
    texture_setts(os.path.join(TEXTURES, "T_CityCobbles.png"), 17, 10, 20, (0.17, 0.16, 0.16))
    texture_wood(os.path.join(TEXTURES, "T_CityWood.png"), 18)
    texture_glow(os.path.join(TEXTURES, "T_CityLampPool.png"))
    lit("M_CityBrickRed", (1, 1, 1), "T_CityBrickRed")
    lit("M_CityBrickDark", (1, 1, 1), "T_CityBrickDark")
    lit("M_CityBrickNew", (1.25, 1.1, 1.05), "T_CityBrickRed")
    lit("M_CityPlasterOchre", (1, 1, 1), "T_CityPlasterOchre")
    lit("M_CityPlasterGrey", (1, 1, 1), "T_CityPlasterGrey")
    lit("M_CityAsphalt", (1, 1, 1), "T_CityAsphalt")
    lit("M_CityPaving", (1, 1, 1), "T_CityPaving")
    lit("M_CityCobbles", (1, 1, 1), "T_CityCobbles")
    lit("M_CityDoorWood", (1, 1, 1), "T_CityWood")
    lit("M_CityKerb", (0.3, 0.3, 0.31))
    lit("M_CityStoneTrim", (0.38, 0.36, 0.33))
    lit("M_CityFrame", (0.16, 0.15, 0.14))
    lit("M_CityMetal", (0.08, 0.09, 0.1))
    lit("M_CityRoofTop", (0.07, 0.07, 0.08))
    lit("M_CityCoat", (0.05, 0.05, 0.055))
    lit("M_CitySkin", (0.32, 0.26, 0.22))
    write_material("M_CityGlassDark", {"shader": "lit", "blend": "opaque",
                                       "vectors": {"BaseColor": [0.05, 0.06, 0.08, 1],
                                                   "EmissiveColor": [0.012, 0.014, 0.02, 1]}})
    write_material("M_CityShelterGlass", {"shader": "lit", "blend": "translucent", "scalars": {"Opacity": 0.35},
                                          "vectors": {"BaseColor": [0.3, 0.34, 0.38, 1]}})
    glow("M_CityWindowWarm", (1.0, 0.66, 0.32))
    glow("M_CityWindowPale", (0.75, 0.72, 0.6))
    glow("M_CityWindowBlue", (0.28, 0.34, 0.55))
    glow("M_CityShopGlow", (0.9, 0.75, 0.5))
    glow("M_CityShopDim", (0.16, 0.14, 0.12))
    glow("M_CityDoorway", (0.42, 0.26, 0.12))
    glow("M_CitySignRed", (1.2, 0.12, 0.1))
    glow("M_CitySignTeal", (0.1, 0.8, 0.7))
    glow("M_CityPhoneSign", (0.9, 0.85, 0.6))
    write_material("M_CityLampPool", {"shader": "unlit", "blend": "translucent", "scalars": {"Opacity": 0.6},
                                      "vectors": {"BaseColor": [0.9, 0.75, 0.55, 1]},
                                      "textures": {"BaseTexture": "/Game/City/Textures/T_CityLampPool"}})


# ---- facades ---------------------------------------------------------------------------------

LIT_GLASS = ["GlassWarm", "GlassWarm", "GlassPale", "GlassBlue"]
FACADE_SLOTS = {"GlassWarm": "M_CityWindowWarm", "GlassPale": "M_CityWindowPale", "GlassBlue": "M_CityWindowBlue",
                "GlassDark": "M_CityGlassDark", "Frame": "M_CityFrame", "Trim": "M_CityStoneTrim",
                "Shop": "M_CityShopGlow", "SignRed": "M_CitySignRed", "SignTeal": "M_CitySignTeal",
                "Metal": "M_CityMetal", "Door": "M_CityDoorWood"}
late_window_places = []  # dark windows on the ring: (x, y, z, yaw)


class Face:
    """One wall of a block seen from the street: along s from a to b, outward normal n."""

    def __init__(self, block, side, a, b):
        x0, x1, y0, y1, h = block
        self.side, self.a, self.b, self.h = side, a, b, h
        self.plane = {"S": y0, "N": y1, "W": x0, "E": x1}[side]
        self.normal = {"S": (0, -1), "N": (0, 1), "W": (-1, 0), "E": (1, 0)}[side]

    def point(self, s, z, out):
        nx, ny = self.normal
        if self.side in ("S", "N"):
            return (s, self.plane + ny * out, z)
        return (self.plane + nx * out, s, z)

    def yaw(self):
        return {"S": -90, "N": 90, "W": 180, "E": 0}[self.side]

    def box(self, mesh, slot, s0, s1, z0, z1, out0, out1, uv=100.0):
        p0, p1 = self.point(s0, z0, out0), self.point(s1, z1, out1)
        lo = tuple(min(a, b) for a, b in zip(p0, p1))
        hi = tuple(max(a, b) for a, b in zip(p0, p1))
        back = {"S": "+y", "N": "-y", "W": "+x", "E": "-x"}[self.side]
        mesh.box(slot, lo, hi, uv=uv, skip=(back,))

    def quad(self, mesh, slot, s0, s1, z0, z1, out, uv=100.0):
        a, b = self.point(s0, z0, out), self.point(s1, z0, out)
        c, d = self.point(s1, z1, out), self.point(s0, z1, out)
        mesh.quad(slot, a, b, c, d, uv=uv)


def window(face, mesh, s, z, w, hgt, glass, bars=False):
    face.box(mesh, "Frame", s - w / 2 - 8, s + w / 2 + 8, z - 8, z + hgt + 8, 0, 3)
    face.quad(mesh, glass, s - w / 2, s + w / 2, z, z + hgt, 4)
    face.box(mesh, "Trim", s - w / 2 - 14, s + w / 2 + 14, z - 14, z - 6, 0, 9)  # sill
    face.box(mesh, "Frame", s - 2, s + 2, z, z + hgt, 4, 5)  # mullion
    if bars:
        for k in range(1, 4):
            bs = s - w / 2 + k * w / 4
            face.box(mesh, "Metal", bs - 1.5, bs + 1.5, z, z + hgt, 6, 8)


def facade(face, mesh, ground, reserved=(), ring=False):
    """Windows by floor, a plinth, a string course and a cornice; ground is "shops" or "back"."""
    length = face.b - face.a
    bays = max(1, int(length // 360))
    bay = length / bays
    floors = max(1, int((face.h - 420) // 300))
    face.box(mesh, "Trim", face.a, face.b, 0, 55, 0, 4)  # plinth
    face.box(mesh, "Trim", face.a, face.b, 345, 362, 0, 7)  # string course
    face.box(mesh, "Trim", face.a, face.b, face.h - 45, face.h, 0, 22)  # cornice
    for i in range(bays):
        s = face.a + (i + 0.5) * bay
        for f in range(floors):
            z = 420 + f * 300 + 60
            lit_it = rng.random() < 0.38
            glass = rng.choice(LIT_GLASS) if lit_it else "GlassDark"
            window(face, mesh, s, z, 110, 165, glass)
            if ring and not lit_it and f < 2:
                px, py, _ = face.point(s, 0, 6)
                late_window_places.append((px, py, z + 82, face.yaw()))
        if any(r0 - 80 < s < r1 + 80 for r0, r1 in reserved):
            continue
        if ground == "shops":
            if i % 3 == 2:
                door(face, mesh, s, "Door")
            else:
                w = bay * 0.62
                face.box(mesh, "Frame", s - w / 2 - 10, s + w / 2 + 10, 55, 300, 0, 4)
                glass = "Shop" if rng.random() < 0.55 else "GlassDark"
                face.quad(mesh, glass, s - w / 2, s + w / 2, 70, 285, 5)
                sign = rng.choice(["SignRed", "SignTeal", "Frame", "Frame"])
                face.box(mesh, sign, s - w / 2, s + w / 2, 305, 335, 0, 8)
        else:
            if rng.random() < 0.25:
                face.box(mesh, "Metal", s - 6, s + 6, 0, face.h - 45, 4, 14)  # drainpipe
            window(face, mesh, s, 120, 90, 120, "GlassWarm" if rng.random() < 0.2 else "GlassDark", bars=True)


def door(face, mesh, s, slot):
    face.box(mesh, "Trim", s - 62, s + 62, 0, 232, 0, 6)
    face.quad(mesh, slot, s - 48, s + 48, 2, 218, 7, uv=200.0)
    face.box(mesh, "Metal", s + 30, s + 36, 100, 106, 7, 11)


def block(name, rect, material, faces, shops="", reserved=None, ring="", roof_material="M_CityRoofTop"):
    """A block: its walls (colliding boxes) and its facade detail (not colliding). shops and ring name the
    faces with shops on the ground floor and the faces on the back streets' ring."""
    x0, x1, y0, y1, h = rect
    # One mesh a wall, so each is drawn with the lamps of its own street only.
    sides = {"S": "-y", "N": "+y", "W": "-x", "E": "+x"}
    for side, name_of_face in sides.items():
        wall = objkit.Mesh()
        wall.box("Wall", (x0, y0, 0), (x1, y1, h), uv=200.0,
                 skip=tuple(f for f in ("bottom", "top", "+x", "-x", "+y", "-y") if f != name_of_face))
        path = write_mesh(wall, "City_Stone_Block%s%s" % (name, side), "The %s wall of the block %s." % (side, name))
        mesh_actor("Block%s%s" % (name, side), path, materials=[material])
    roof = objkit.Mesh()
    roof.box("Roof", (x0, y0, h - 1), (x1, y1, h), uv=200.0, skip=("bottom", "+x", "-x", "+y", "-y"))
    path = write_mesh(roof, "City_Stone_Block%sRoof" % name, "The roof of the block %s." % name)
    mesh_actor("Block%sRoof" % name, path, materials=[roof_material], shadow=False)
    for side, (a, b) in faces.items():
        detail = objkit.Mesh()
        face = Face(rect, side, a, b)
        facade(face, detail, "shops" if side in shops else "back", (reserved or {}).get(side, ()), side in ring)
        slots = [s for s in detail.faces]
        path = write_mesh(detail, "City_Facade%s%s" % (name, side),
                          "Windows, doors and trim of the %s face of the block %s." % (side, name))
        mesh_actor("Facade%s%s" % (name, side), path, materials=[FACADE_SLOTS[s] for s in slots], collision=False,
                   shadow=False)


# ---- ground ----------------------------------------------------------------------------------

def ground(name, rect, material, z=0.0, uv=200.0, kerb=None):
    x0, x1, y0, y1 = rect
    m = objkit.Mesh()
    m.quad("Ground", (x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z), uv=uv)
    if kerb:  # the kerb's face toward the road
        side, at = kerb
        if side == "S":
            m.quad("Kerb", (x0, at, 0), (x1, at, 0), (x1, at, z), (x0, at, z), uv=50.0)
        else:
            m.quad("Kerb", (x1, at, 0), (x0, at, 0), (x0, at, z), (x1, at, z), uv=50.0)
    path = write_mesh(m, "City_Stone_%s" % name, "Ground of the city: %s." % name)
    mats = [material] + (["M_CityKerb"] if kerb else [])
    mesh_actor("Ground%s" % name, path, materials=mats, shadow=False)


def make_ground():
    # The road in segments, so each takes the lamps near it.
    for i, x in enumerate(range(STREET_X[0], STREET_X[1], 2100)):
        x1 = min(x + 2100, STREET_X[1])
        ground("Road%d" % i, (x, x1, ROAD_Y[0], ROAD_Y[1]), "M_CityAsphalt", 0.0, 300.0)
        ground("PavementS%d" % i, (x, x1, PAVE_S[0], PAVE_S[1]), "M_CityPaving", KERB, 200.0, ("N", PAVE_S[1]))
        ground("PavementN%d" % i, (x, x1, PAVE_N[0], PAVE_N[1]), "M_CityPaving", KERB, 200.0, ("S", PAVE_N[0]))
    x0, x1, y0, y1 = RING
    ground("RingS", (x0, x1, y0, CENTRE_BLOCK[2]), "M_CityCobbles")
    ground("RingN", (x0, x1, CENTRE_BLOCK[3], y1), "M_CityCobbles")
    ground("RingW", (x0, CENTRE_BLOCK[0], CENTRE_BLOCK[2], CENTRE_BLOCK[3]), "M_CityCobbles")
    ground("RingE", (CENTRE_BLOCK[1], x1, CENTRE_BLOCK[2], CENTRE_BLOCK[3]), "M_CityCobbles")
    ground("Passage", PASSAGE, "M_CityCobbles")
    ground("NorthAlley", NORTH_ALLEY, "M_CityCobbles")
    ground("EastAlley", EAST_ALLEY, "M_CityCobbles")
    # A floor under everything, a little lower, in case a foot finds a seam.
    mesh_actor("Street", "/Game/City/Meshes/Stone_Street.Stone_Street", (1250, 7000, -52), ["M_CityAsphalt"],
               scale=(140, 150, 1), shadow=False, hidden=True)


# ---- the blocks ------------------------------------------------------------------------------

def make_blocks():
    ys, yn = PAVE_S[0], PAVE_N[1]
    # South of the main street (their faces on the street at y = 3300).
    south = [("S1", -3950, -2900, 1100, "M_CityBrickRed"), ("S2", -1100, 600, 1300, "M_CityPlasterOchre"),
             ("S3", 600, 2890, 900, "M_CityBrickDark"), ("S4", 4710, 6450, 1200, "M_CityPlasterGrey")]
    for name, a, b, h, m in south:
        faces = {"N": (a, b), "E": (ys - 650, ys)} if name == "S3" else {"N": (a, b)}  # S3's side is on the lot
        block(name, (a, b, 1500, ys, h), m, faces, shops="N")
    block("Tower", (-2900, -1100, 1700, ys, 2500), "M_CityPlasterGrey", {"N": (-2900, -1100)}, shops="N",
          reserved={"N": [(-2100, -1900)]})
    cube("TowerParapet", (-2900, 1700, 2500), (-1100, 1720, 2580), "M_CityStoneTrim")
    # The street's two ends.
    block("EndW", (-5000, -3950, ys - 500, yn + 500, 1000), "M_CityBrickDark", {"E": (ys, yn)}, shops="E")
    block("EndE", (6450, 7500, ys - 500, yn + 500, 1000), "M_CityBrickRed", {"W": (ys, yn)}, shops="W")
    # North of the main street, around the back streets.
    px0, px1, py0, py1 = PASSAGE
    rx0, rx1, ry0, ry1 = RING
    block("SW", (-3950, px0, yn, ry0, 1200), "M_CityBrickRed", {"S": (-3950, px0), "N": (rx0, px0), "E": (py0, py1)},
          shops="S", ring="N")
    block("SE", (px1, 6450, yn, ry0, 1000), "M_CityPlasterOchre", {"S": (px1, 6450), "N": (px1, rx1), "W": (py0, py1)},
          shops="S", reserved={"N": [(2600, 2800)]}, ring="N")
    # The building over the passage.
    bridge = objkit.Mesh()
    bridge.box("Wall", (px0, py0, PASSAGE_ROOF), (px1, py1, 1100), uv=200.0)
    mesh_actor("BlockPassage", write_mesh(bridge, "City_Stone_BlockPassage", "The building over the passage."),
               materials=["M_CityBrickDark"])
    over = objkit.Mesh()
    for side in ("S", "N"):
        face = Face((px0, px1, py0, py1, 1100), side, px0, px1)
        face.box(over, "Trim", px0, px1, PASSAGE_ROOF - 30, PASSAGE_ROOF + 10, 0, 10)
        for f in range(2):
            window(face, over, (px0 + px1) / 2, 520 + f * 300, 110, 165, rng.choice(LIT_GLASS))
    lamp = objkit.Mesh()
    lamp.box("Metal", (1470, 5600, PASSAGE_ROOF - 12), (1530, 5800, PASSAGE_ROOF))
    lamp.box("Glow", (1478, 5610, PASSAGE_ROOF - 15), (1522, 5790, PASSAGE_ROOF - 12))
    mesh_actor("PassageLamp", write_mesh(lamp, "City_PassageLamp", "A strip light under the passage's ceiling."),
               materials=["M_CityMetal", "M_CityWindowPale"], collision=False, shadow=False)
    light("PassageLight", (1500, 5700, PASSAGE_ROOF - 40), 5, 900)
    mesh_actor("FacadePassage", write_mesh(over, "City_FacadePassage", "Windows over the passage."),
               materials=[FACADE_SLOTS[s] for s in over.faces], collision=False, shadow=False)
    block("W", (-3950, rx0, ry0, 13000, 1500), "M_CityPlasterGrey", {"E": (ry0, ry1)},
          reserved={"E": [(WAY_OUT[1] - 150, WAY_OUT[1] + 150)]}, ring="E")
    ex0, ex1, ey0, ey1 = EAST_ALLEY
    block("E1", (rx1, 6450, ry0, ey0, 1100), "M_CityBrickRed", {"W": (ry0, ey0), "N": (ex0, ex1)}, ring="W")
    block("E2", (rx1, 6450, ey1, 13000, 1300), "M_CityBrickDark", {"W": (ey1, ry1), "S": (ex0, ex1)}, ring="W")
    block("E3", (ex1, 6450, ey0, ey1, 1100), "M_CityPlasterOchre", {"W": (ey0, ey1)})
    nx0, nx1, ny0, ny1 = NORTH_ALLEY
    block("N1", (rx0, nx0, ry1, 13000, 1200), "M_CityBrickDark", {"S": (rx0, nx0), "E": (ny0, ny1)}, ring="S",
          reserved={"S": [(0, 400)]})
    block("N2", (nx1, rx1, ry1, 13000, 1400), "M_CityPlasterOchre", {"S": (nx1, rx1), "W": (ny0, ny1)}, ring="S",
          reserved={"S": [(2500, 2700)]})
    block("N3", (nx0, nx1, ny1, 13200, 1200), "M_CityBrickRed", {"S": (nx0, nx1)})
    cx0, cx1, cy0, cy1 = CENTRE_BLOCK
    block("Centre", (cx0, cx1, cy0, cy1, 1600), "M_CityBrickRed",
          {"S": (cx0, cx1), "N": (cx0, cx1), "W": (cy0, cy1), "E": (cy0, cy1)}, ring="SNWE",
          reserved={"S": [(1150, 1850)], "W": [(7900, 8100)], "E": [(9100, 9300)]})


# ---- the back streets' own things ------------------------------------------------------------

def door_meshes():
    """A doorway standing open (light inside) and the same doorway shut, in a wall facing +x."""
    face = Face((-1, 0, -1, 1, 300), "E", 0, 0)
    opened, shut = objkit.Mesh(), objkit.Mesh()
    for m in (opened, shut):
        face.box(m, "Trim", -66, 66, 0, 236, 0, 8)
    face.quad(opened, "Doorway", -50, 50, 2, 220, 9)
    face.box(opened, "Door", -50, -46, 2, 220, 9, 80)  # the leaf, swung out against the wall
    face.box(shut, "Door", -50, 50, 2, 220, 8, 12, uv=200.0)
    face.box(shut, "Metal", 32, 38, 100, 106, 12, 16)
    return (write_mesh(opened, "City_DoorOpen", "A doorway standing open, lit from inside; faces +x."),
            write_mesh(shut, "City_DoorShut", "The same doorway shut; faces +x."))


def make_back_streets():
    open_mesh, shut_mesh = door_meshes()
    # Doors on the ring: (x, y, yaw of the wall's outward normal, spot)
    doors = [(0, 8000, 180, True), (3000, 9200, 0, False), (2600, 10800, -90, True), (2700, 6600, 90, False),
             (200, 10800, -90, False)]
    for i, (x, y, yaw, spot) in enumerate(doors):
        mesh_actor("DoorOpen%d" % i, open_mesh, (x, y, 0), ["M_CityStoneTrim", "M_CityDoorway", "M_CityDoorWood"],
                   ["DoorOpenState"], collision=False, shadow=False, rotation=(0, yaw, 0))
        mesh_actor("DoorShut%d" % i, shut_mesh, (x, y, 0), ["M_CityStoneTrim", "M_CityDoorWood", "M_CityMetal"],
                   ["DoorShutState"], collision=False, shadow=False, rotation=(0, yaw, 0))
        if spot:
            ox, oy = math.cos(math.radians(yaw)) * 60, math.sin(math.radians(yaw)) * 60
            add({"class": "CVNSpot", "name": "DoorShutSpot%d" % i, "location": [x + ox, y + oy, 100],
                 "tags": ["DoorShutState"],
                 "properties": {"Id": "say:Locked. Somebody inside turns off a radio.", "Prompt": "try the door",
                                "Radius": 150}})
    # Windows that light up later, over dark ones on the ring.
    picks = rng.sample(late_window_places, min(10, len(late_window_places)))
    for i, (x, y, z, yaw) in enumerate(picks):
        along = (0.02, 1.1) if yaw in (0, 180) else (1.1, 0.02)
        cube("LateWindow%d" % i, (x - along[0] * 50, y - along[1] * 50, z - 82),
             (x + along[0] * 50, y + along[1] * 50, z + 82), "M_CityWindowWarm", ["LateWindowOn"], collision=False,
             shadow=False)
    # The way out: a bricked-up doorway that is one day a door again.
    wx, wy = WAY_OUT
    cube("WayOutWall", (wx - 2, wy - 75, 0), (wx + 12, wy + 75, 230), "M_CityBrickNew", ["WayOutWall"])
    mesh_actor("WayOutDoor", open_mesh, (wx, wy, 0), ["M_CityStoneTrim", "M_CityDoorway", "M_CityDoorWood"],
               ["WayOut"], collision=False, shadow=False, rotation=(0, 0, 0))
    add({"class": "CVNSpot", "name": "WayOut", "location": [wx + 60, wy, 100], "tags": ["WayOut"],
         "properties": {"Id": "door:/Game/Hill/Hill", "Prompt": "go through the door", "Radius": 160}})
    make_phone_box()
    make_shop_window()
    make_watcher()
    # Where the watcher may stand: alley ends, corners and the passage.
    points = [(1500, 12750), (5750, 8500), (1500, 4950), (1500, 4050), (-350, 6850), (3350, 6850), (-350, 10550),
              (3250, 10450), (-350, 8700), (3350, 7700)]
    for i, (x, y) in enumerate(points):
        add({"class": "StaticMeshActor", "name": "WatchPoint%d" % i, "location": [x, y, 0], "tags": ["WatchPoint"]})
    add({"class": "StaticMeshActor", "name": "ReflectSpot", "location": [REFLECT_AT[0], REFLECT_AT[1], 0],
         "rotation": [0, 90, 0], "tags": ["ReflectSpot"]})
    rx0, rx1, ry0, ry1 = RING
    add({"class": "CVNBackStreets", "name": "BackStreets", "location": [CENTER[0], CENTER[1], 200],
         "properties": {"Center": [CENTER[0], CENTER[1], 0], "AreaMin": [rx0 - 50, ry0 - 50, -300],
                        "AreaMax": [rx1 + 50, ry1 + 50, 900], "PhoneAt": list(PHONE_AT),
                        "Heels": ["/Game/Sounds/Heel0.Heel0", "/Game/Sounds/Heel1.Heel1"],
                        "Ring": "/Game/Sounds/PhoneRing.PhoneRing", "bWatcher": True}})


def make_phone_box():
    x, y, _ = PHONE_AT
    m = objkit.Mesh()
    w = 55
    for dx in (-w, w):
        for dy in (-w, w):
            m.box("Frame", (x + dx - 4, y + dy - 4, 0), (x + dx + 4, y + dy + 4, 235))
    m.box("Frame", (x - w - 4, y - w - 4, 235), (x + w + 4, y + w + 4, 250))
    m.box("Sign", (x - w, y - w - 5, 215), (x + w, y - w - 1, 233))
    m.box("Sign", (x - w - 5, y - w, 215), (x - w - 1, y + w, 233))
    m.box("Metal", (x - 20, y + w - 12, 120), (x + 20, y + w - 2, 175))  # the phone on its back wall
    m.box("Frame", (x - w, y - w, 0), (x + w, y + w, 6))
    glass = objkit.Mesh()
    glass.quad("Glass", (x - w, y - w, 10), (x + w, y - w, 10), (x + w, y - w, 212), (x - w, y - w, 212))
    glass.quad("Glass", (x - w, y + w, 10), (x - w, y - w, 10), (x - w, y - w, 212), (x - w, y + w, 212))
    mesh_actor("PhoneBox", write_mesh(m, "City_PhoneBox", "A phone box in the corner of the back streets."),
               materials=["M_CityFrame", "M_CityPhoneSign", "M_CityMetal"])
    mesh_actor("PhoneBoxGlass", write_mesh(glass, "City_PhoneBoxGlass", "The phone box's glass."),
               materials=["M_CityShelterGlass"], collision=False, shadow=False)
    light("PhoneLight", (x, y, 200), 2.5, 500)


def make_shop_window():
    """A shop window on the block across the passage, the street behind the player mirrored in it."""
    x, y = REFLECT_AT[0], CENTRE_BLOCK[2]
    face = Face((0, 0, y, y + 1, 0), "S", 0, 0)
    m = objkit.Mesh()
    face.box(m, "Frame", x - 170, x + 170, 40, 290, 0, 6)
    face.quad(m, "Glass", x - 155, x + 155, 55, 275, 7)
    for s in (x - 52, x + 52):
        face.box(m, "Frame", s - 3, s + 3, 55, 275, 7, 9)
    face.box(m, "Frame", x - 155, x + 155, 110, 116, 7, 12)  # a display shelf behind the glass
    face.box(m, "Sign", x - 160, x + 160, 305, 340, 0, 10)
    face.box(m, "Frame", x - 170, x + 170, 0, 40, 0, 14)
    mesh_actor("ShopWindow", write_mesh(m, "City_ShopWindow", "The shop window across the passage."),
               materials=["M_CityFrame", "M_CityGlassDark", "M_CitySignTeal"], collision=False, shadow=False)
    light("ShopLight", (x, y - 150, 330), 2.0, 600)


def make_watcher():
    """A tall figure in a long coat, 185 cm, its origin at its feet."""
    m = objkit.Mesh()
    m.box("Coat", (-9, -18, 0), (9, -4, 92))  # legs
    m.box("Coat", (-9, 4, 0), (9, 18, 92))
    m.box("Coat", (-14, -24, 55), (14, 24, 150))  # coat
    m.box("Coat", (-12, -22, 150), (12, 22, 158))  # shoulders
    m.box("Coat", (-7, -33, 70), (7, -24, 152))  # arms
    m.box("Coat", (-7, 24, 70), (7, 33, 152))
    m.box("Skin", (-5, -5, 158), (5, 5, 164))  # neck
    m.cylinder("Skin", (1, 0), 10, 164, 185, sides=10)  # head
    m.cylinder("Coat", (0, 0), 11, 178, 186, sides=10)  # hat
    m.cylinder("Coat", (0, 0), 18, 176, 178.5, sides=12)
    path = write_mesh(m, "City_Watcher", "The watcher: a figure in a long coat, 185 cm tall, origin at the feet.")
    mesh_actor("Watcher", path, (1500, 12750, 0), ["M_CityCoat", "M_CitySkin"], ["Watcher"], collision=False,
               shadow=False, hidden=True)


# ---- lamps, cover and the street's furniture -------------------------------------------------

def light(name, at, intensity, radius, tags=("Lamp",)):
    entry = {"class": "PointLight", "name": name, "location": list(at),
             "components": {"LightComponent": {"Intensity": intensity, "AttenuationRadius": radius}}}
    if tags:
        entry["tags"] = list(tags)
    return add(entry)


def lamp_pool(name, x, y, z, sx, sy):
    return mesh_actor(name, lamp_pool.path, (x, y, z), ["M_CityLampPool"], collision=False, shadow=False,
                      scale=(sx, sy, 1))


def make_lamps():
    pool = objkit.Mesh()
    pool.quad("Pool", (-50, -50, 0), (50, -50, 0), (50, 50, 0), (-50, 50, 0))
    # UVs 0..1 across the quad: the glow texture is drawn once.
    pool.vt = [(0, 0), (1, 0), (1, 1), (0, 1)]
    lamp_pool.path = write_mesh(pool, "City_LampPool", "Lamp light lying on the wet street, a 1 m quad.")
    post = objkit.Mesh()
    post.cylinder("Metal", (0, 0), 7, 0, 420, sides=8)
    post.cylinder("Metal", (0, 0), 11, 0, 60, sides=8)
    post.box("Metal", (-4, -4, 405), (4, 75, 413))  # arm toward +y
    post.box("Metal", (-16, 60, 390), (16, 92, 405))
    post.box("Glow", (-12, 64, 384), (12, 88, 391))
    post_path = write_mesh(post, "City_LampPost", "A street lamp; its arm reaches along +y.")
    bracket = objkit.Mesh()
    bracket.box("Metal", (0, -3, 300), (55, 3, 306))
    bracket.box("Metal", (40, -12, 282), (66, 12, 300))
    bracket.box("Glow", (43, -9, 276), (63, 9, 283))
    bracket_path = write_mesh(bracket, "City_WallLamp", "A lamp on a bracket from a wall facing +x.")

    for i, x in enumerate(range(STREET_X[0] + 450, STREET_X[1], 1050)):
        north = i % 2 == 1
        y = PAVE_N[0] + 40 if north else PAVE_S[1] - 40  # at the kerb, the arm over the road
        flicker = i == 7
        mesh_actor("LampPost%d" % i, post_path, (x, y, KERB), ["M_CityMetal", "M_CityMetal" if flicker else
                                                                "M_LampGlow"], collision=False,
                   rotation=(0, 180 if north else 0, 0))
        ly = y + (-76 if north else 76)
        if flicker:  # its head flickers with the light
            cube("FlickerHead", (x - 12, ly - 12, KERB + 384), (x + 12, ly + 12, KERB + 391), "M_LampFlicker",
                 ["Flicker"], collision=False, shadow=False)
        light("StreetLamp%d" % i, (x, ly, 370), 9, 1200, ["Flicker"] if flicker else ["Lamp"])
        lamp_pool("LampPool%d" % i, x, ly + (-80 if north else 80), 0.8, 5.5, 4.5)
    # Wall lamps in the back streets: (x, y on the wall, yaw of the wall's outward normal)
    walls = [(-600, 7400, 0), (-600, 9900, 0), (3600, 7300, 180), (3600, 9800, 180), (700, 6600, 90),
             (3100, 6600, 90), (1000, 10800, -90), (2300, 10800, -90), (0, 9300, 180), (3000, 7900, 0),
             (1500, 12900, -90), (5900, 8500, 180), (1200, 10200, 90)]
    for i, (x, y, yaw) in enumerate(walls):
        mesh_actor("WallLamp%d" % i, bracket_path, (x, y, 0), ["M_CityMetal", "M_LampGlow"], collision=False,
                   shadow=False, rotation=(0, yaw, 0))
        dx, dy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        light("BackLamp%d" % i, (x + dx * 60, y + dy * 60, 270), 7, 1000)
        lamp_pool("BackPool%d" % i, x + dx * 160, y + dy * 160, 0.8, 3.5, 3.5)


def make_cover():
    # A bus shelter on the south pavement.
    m = objkit.Mesh()
    x0, x1, y0, y1 = -700, -100, PAVE_S[0] + 20, PAVE_S[0] + 300
    m.box("Roof", (x0 - 20, y0 - 10, 262), (x1 + 20, y1 + 30, 272))
    for x in (x0, x1):
        for y in (y0 + 5, y1):
            m.box("Metal", (x - 4, y - 4, KERB), (x + 4, y + 4, 262))
    m.box("Metal", (x0 + 60, y0 + 30, 55), (x1 - 60, y0 + 70, 62))  # the bench
    m.box("Sign", (x1 - 4, y0 + 100, 120), (x1 + 4, y0 + 170, 200))  # a lit timetable
    glass = objkit.Mesh()
    glass.quad("Glass", (x0, y0 + 2, KERB + 10), (x1, y0 + 2, KERB + 10), (x1, y0 + 2, 255), (x0, y0 + 2, 255))
    mesh_actor("BusShelter", write_mesh(m, "City_BusShelter", "A bus shelter on the main street."),
               materials=["M_CityMetal", "M_CityMetal", "M_CityShopDim"])
    mesh_actor("BusShelterGlass", write_mesh(glass, "City_BusShelterGlass", "The bus shelter's back glass."),
               materials=["M_CityShelterGlass"], collision=False, shadow=False)
    light("ShelterLight", ((x0 + x1) / 2, (y0 + y1) / 2, 240), 2.5, 500)
    # An arcade along the north pavement: a roof on columns.
    a = objkit.Mesh()
    ax0, ax1 = 2100, 3700
    a.box("Roof", (ax0, PAVE_N[0] + 20, 330), (ax1, PAVE_N[1], 360))
    a.box("Trim", (ax0, PAVE_N[0] + 10, 355), (ax1, PAVE_N[0] + 30, 375))
    for x in range(ax0 + 20, ax1 + 1, 400):
        a.box("Trim", (x - 15, PAVE_N[0] + 25, KERB), (x + 15, PAVE_N[0] + 55, 330))
    mesh_actor("Arcade", write_mesh(a, "City_Arcade", "An arcade on columns along the north pavement."),
               materials=["M_CityPlasterGrey", "M_CityStoneTrim"])
    light("ArcadeLight", ((ax0 + ax1) / 2, PAVE_N[0] + 200, 300), 3, 900)
    # A canopy over a building's entrance on the south side.
    c = objkit.Mesh()
    cx = 5600
    c.box("Roof", (cx - 160, PAVE_S[0], 300), (cx + 160, PAVE_S[0] + 230, 312))
    for dx in (-150, 150):
        c.box("Metal", (cx + dx - 3, PAVE_S[0] + 2, 312), (cx + dx + 3, PAVE_S[0] + 225, 318))
    mesh_actor("Canopy", write_mesh(c, "City_Canopy", "A canopy over a building's entrance."),
               materials=["M_CityMetal", "M_CityMetal"])
    light("CanopyLight", (cx, PAVE_S[0] + 80, 290), 2.5, 500)


def make_dock_and_lot():
    ys = PAVE_S[0]
    mesh_actor("Dock", "/Game/City/Meshes/House_Boards.House_Boards", (4300, ys - 400, 225), ["M_Wood"],
               scale=(8, 8, 4.5))
    mesh_actor("SandLot", "/Game/City/Meshes/Sand_Lot.Sand_Lot", (3395, ys - 325, -3), ["M_Sand"], scale=(9.9, 6.5,
                                                                                                          0.14))
    cube("LotWall", (2890, ys - 700, 0), (3900, ys - 650, 260), "M_CityBrickDark")
    cube("YardWall", (2890, 1450, 0), (4710, 1500, 600), "M_CityBrickDark")
    for i, z in enumerate((80, 190, 300, 410)):
        cube("DockLadderRung%d" % i, (3894, ys - 435, z - 2.5), (3899, ys - 365, z + 2.5), "M_CityMetal",
             collision=False)
    for i, y in enumerate((ys - 435, ys - 365)):
        cube("DockLadderRail%d" % i, (3894, y - 3, 0), (3900, y + 3, 450), "M_CityMetal", collision=False)
    add({"class": "CVNSpot", "name": "SpotDockLadder", "location": [3855, ys - 400, 0],
         "properties": {"Id": "ladder:top=4.5", "Prompt": "", "Radius": 60, "bNeedFacing": False}})
    # The tower's ladder up to its roof.
    for i, x in enumerate((-2035, -1965)):
        cube("TowerLadderRail%d" % i, (x - 3, ys, 0), (x + 3, ys + 6, 400), "M_CityMetal", collision=False)
    for i, z in enumerate(range(60, 400, 55)):
        cube("TowerLadderRung%d" % i, (-2035, ys, z - 2.5), (-1965, ys + 5, z + 2.5), "M_CityMetal",
             collision=False)
    add({"class": "CVNSpot", "name": "SpotTowerLadder", "location": [-2000, ys + 50, 0], "rotation": [0, -90, 0],
         "properties": {"Id": "ladder:top=3;warp=-20,%g,25.9,90,The rain is louder up here." % ((ys - 800) / 100),
                        "Prompt": "", "Radius": 60, "bNeedFacing": False}})


def make_traffic_lights():
    x = 900
    for i, y in enumerate((PAVE_S[1] - 40, PAVE_N[0] + 40)):
        cube("TrafficPole%d" % i, (x - 10, y - 10, KERB), (x + 10, y + 10, 380), "M_CityMetal", collision=False)
        mesh_actor("TrafficLight%d" % i, "/Game/City/Meshes/Traffic_Light.Traffic_Light", (x, y, 425),
                   ["M_TrafficHousing", "M_TrafficLens", "M_TrafficLens", "M_TrafficLens"], ["TrafficLight"],
                   collision=False)
        light("TrafficGlow%d" % i, (x, y, 425), 3, 450, ["TrafficGlow"])


def make_rain():
    add({"class": "CVNRain", "name": "Rain", "components": {
        "Near": {"StaticMesh": "/Game/City/Meshes/Rain_Layer.Rain_Layer", "OverrideMaterials": [mat("M_RainNear")],
                 "RelativeScale3D": [5, 5, 12]},
        "Mid": {"StaticMesh": "/Game/City/Meshes/Rain_Layer.Rain_Layer", "OverrideMaterials": [mat("M_RainMid")],
                "RelativeScale3D": [15, 15, 24]},
        "Far": {"StaticMesh": "/Game/City/Meshes/Rain_Layer.Rain_Layer", "OverrideMaterials": [mat("M_RainFar")],
                "RelativeScale3D": [40, 40, 50]}}})
    splash = [("StreetRain", STREET_X[0], STREET_X[1], ROAD_Y[0], ROAD_Y[1], 0.6),
              ("StreetRainS", STREET_X[0], STREET_X[1], PAVE_S[0], PAVE_S[1], KERB + 0.6),
              ("StreetRainN", STREET_X[0], STREET_X[1], PAVE_N[0], PAVE_N[1], KERB + 0.6),
              ("RingRainS", RING[0], RING[1], RING[2], CENTRE_BLOCK[2], 0.6),
              ("RingRainN", RING[0], RING[1], CENTRE_BLOCK[3], RING[3], 0.6),
              ("RingRainW", RING[0], CENTRE_BLOCK[0], CENTRE_BLOCK[2], CENTRE_BLOCK[3], 0.6),
              ("RingRainE", CENTRE_BLOCK[1], RING[1], CENTRE_BLOCK[2], CENTRE_BLOCK[3], 0.6)]
    for name, x0, x1, y0, y1, z in splash:
        mesh_actor(name, "/Engine/BasicShapes/Plane", ((x0 + x1) / 2, (y0 + y1) / 2, z), ["M_RainSplash"],
                   ["RainDrops"], collision=False, shadow=False, scale=((x1 - x0) / 100, (y1 - y0) / 100, 1))
    # The rain's own loop, apart from the wind: quieter and muffled under a roof.
    add({"class": "AmbientSound", "name": "RainSound", "location": [1500, 6000, 300], "tags": ["RainSound"],
         "components": {"AudioComponent": {"Sound": "/Game/Sounds/Rain.Rain", "bAllowSpatialization": False,
                                           "VolumeMultiplier": 0.6}}})


def make_world():
    street_y = (ROAD_Y[0] + ROAD_Y[1]) / 2
    add({"class": "PlayerStart", "name": "PlayerStart", "location": [0, street_y, 100], "rotation": [0, 0, 0]})
    add({"class": "DirectionalLight", "name": "Sun", "location": [0, 0, 3000], "rotation": [-40, -60, 0],
         "tags": ["Sun"], "components": {"LightComponent": {"Intensity": 0.0}}})
    add({"class": "DirectionalLight", "name": "Moon", "location": [0, 0, 3000], "rotation": [-35, 130, 0],
         "tags": ["Moon"], "components": {"LightComponent": {"Intensity": 0.3}}})
    add({"class": "CVNDayCycle", "name": "DayCycle", "properties": {"Hour": 23.0, "TimeScale": 0.0}})
    add({"class": "CVNSoundscape", "name": "Soundscape", "location": [0, street_y, 400], "properties": {
        "Wind": "/Game/Sounds/Wind.Wind", "Gust": "/Game/Sounds/Gust.Gust", "Paper": "/Game/Sounds/Paper.Paper",
        "StepsGrass": ["/Game/Sounds/StepGrass%d.StepGrass%d" % (i, i) for i in range(3)],
        "StepsWood": ["/Game/Sounds/StepWood%d.StepWood%d" % (i, i) for i in range(3)],
        "StepsStone": ["/Game/Sounds/StepStone%d.StepStone%d" % (i, i) for i in range(3)]}})
    add({"class": "CVNStreetLife", "name": "StreetLife"})


def main():
    os.makedirs(MESHES, exist_ok=True)
    make_textures_and_materials()
    make_world()
    make_ground()
    make_blocks()
    make_back_streets()
    make_lamps()
    make_cover()
    make_dock_and_lot()
    make_traffic_lights()
    make_rain()
    with open(os.path.join(CONTENT, "City", "RainTest.json"), "w") as f:
        json.dump({"actors": actors}, f, indent=1)
        f.write("\n")
    print("%d actors, %d triangles in the city's own meshes" % (len(actors), triangles["total"]))


if __name__ == "__main__":
    main()
