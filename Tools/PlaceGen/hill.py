#!/usr/bin/env python3
"""The hill: a grassy island above the cloud sea with a small wooden house on a rocky knoll,
its porch, swing, mailbox, stair and the lone door. Writes the meshes, textures, materials and
the level Content/Hill/Hill.json. Standard library only; every run writes the same files.

    python3 Tools/PlaceGen/hill.py

Numbers the game reads from the level (kept here, so the content follows them):
- the island's centre is (0, 0, 200000); "sit at the edge" needs more than 13.4 m from it and
  the edge seat is 15.3 m out, so the meadow reaches 15.9 m in every direction;
- the house's "inside" is the box |x| < 250, |y + 150| < 200 around the house door
  (0, -150, 200625), with the pawn's centre above 200575: the floor (top 200535) fills it;
- grass blades grow only on ground below 200000, so the meadow stays just under it and the
  house stands on a knoll of rock with a stone stair;
- footsteps name the surface from the mesh: "House_" is wood, "Stone" anywhere is stone.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from objkit import Mesh, Noise, write_png  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def content(*parts):
    return os.path.join(ROOT, "Content", *parts)


# ---- small helpers shared with the pasture's generator ---------------------------------------

def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def texture(path, size, pixel):
    """A tiling texture: pixel(u, v) with u, v in [0, 1) -> (r, g, b)."""
    write_png(path, size, size, lambda x, y: pixel(x / size, y / size))


def material(path, shader="lit", color=(1, 1, 1, 1), tex=None, emissive=None, blend="opaque", scalars=None):
    m = {"shader": shader, "blend": blend, "vectors": {"BaseColor": list(color)}}
    if emissive is not None:
        m["vectors"]["EmissiveColor"] = list(emissive)
    if tex is not None:
        m["textures"] = {"BaseTexture": tex}
    if scalars:
        m["scalars"] = scalars
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(m, f)
        f.write("\n")


def polar_disc(mesh, slot, radius, rings, sides, height, uv=300.0, inner=0.0):
    """A disc (or ring from inner) of height(x, y) around the origin; rings get denser outward."""
    radii = [inner + (radius - inner) * (i / rings) ** 0.8 for i in range(rings + 1)]

    def p(r, k):
        a = 2 * math.pi * k / sides
        x, y = r * math.cos(a), r * math.sin(a)
        return (x, y, height(x, y))

    def n(r, k):
        x, y, _ = p(r, k)
        e = 20.0
        dx = height(x + e, y) - height(x - e, y)
        dy = height(x, y + e) - height(x, y - e)
        length = math.sqrt(dx * dx + dy * dy + 4 * e * e)
        return (-dx / length, -dy / length, 2 * e / length)

    for i in range(rings):
        r0, r1 = radii[i], radii[i + 1]
        for k in range(sides):
            corners = [(r0, k), (r1, k), (r1, k + 1), (r0, k + 1)]
            if r0 == 0:
                corners = [(r0, k), (r1, k), (r1, k + 1)]
            verts = []
            for r, kk in corners:
                q = p(r, kk)
                verts.append((q, (q[0] / uv, q[1] / uv), n(r, kk)))
            mesh._add(slot, verts)


def blob(m, slot, centre, radius, rng, rows=5, cols=8):
    """A lumpy sphere."""
    bumps = [[radius * rng.uniform(0.82, 1.12) for _ in range(cols)] for _ in range(rows + 1)]

    def p(i, k):
        th = math.pi * i / rows
        ph = 2 * math.pi * k / cols
        r = bumps[i][k % cols] if 0 < i < rows else radius * 0.9
        return (centre[0] + r * math.sin(th) * math.cos(ph), centre[1] + r * math.sin(th) * math.sin(ph),
                centre[2] + 0.8 * r * math.cos(th))

    for i in range(rows):
        for k in range(cols):
            a, b, c, d = p(i, k), p(i + 1, k), p(i + 1, k + 1), p(i, k + 1)
            if i == 0:
                m.tri(slot, a, b, c, uv=150)
            elif i == rows - 1:
                m.tri(slot, a, b, d, uv=150)
            else:
                m.quad(slot, a, b, c, d, uv=150)


def boxed_grid(mesh, slot, x0, y0, x1, y1, nx, ny, height, uv=100.0):
    """A height field like Mesh.grid, but each quad's UVs are projected along the axis its
    face turns to most, so steep slopes do not smear the texture."""
    def pos(i, j):
        x = x0 + (x1 - x0) * i / nx
        y = y0 + (y1 - y0) * j / ny
        return (x, y, height(x, y))

    for i in range(nx):
        for j in range(ny):
            quad = [pos(a, b) for a, b in ((i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1))]
            ux, uy, uz = (quad[2][k] - quad[0][k] for k in range(3))
            vx, vy, vz = (quad[3][k] - quad[1][k] for k in range(3))
            n = (uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx)
            length = math.sqrt(sum(c * c for c in n)) or 1.0
            n = tuple(c / length for c in n)
            axis = max(range(3), key=lambda k: abs(n[k]))
            keep = [k for k in range(3) if k != axis]
            mesh._add(slot, [(p, (p[keep[0]] / uv, p[keep[1]] / uv), n) for p in quad])


def stair(mesh, slot, x0, x1, y0, top, rise, run, count, bottom, direction=1, uv=100.0):
    """Steps descending from `top` along +y (direction 1) or -y, each a box down to `bottom`."""
    for k in range(count):
        z = top - rise * (k + 1)
        ya, yb = y0 + direction * run * k, y0 + direction * run * (k + 1)
        mesh.box(slot, (x0, min(ya, yb), bottom), (x1, max(ya, yb), z), uv=uv, skip=("bottom",))


def wall_x(mesh, slot, x0, x1, y0, y1, z0, z1, holes, uv=100.0):
    """A wall running along x (thickness y0..y1) with rectangular openings (xa, xb, za, zb)."""
    holes = sorted(holes)
    cuts = [x0] + [c for h in holes for c in (h[0], h[1])] + [x1]
    for i in range(0, len(cuts) - 1, 2):
        if cuts[i + 1] > cuts[i]:
            mesh.box(slot, (cuts[i], y0, z0), (cuts[i + 1], y1, z1), uv=uv)
    for xa, xb, za, zb in holes:
        if za > z0:
            mesh.box(slot, (xa, y0, z0), (xb, y1, za), uv=uv)
        if zb < z1:
            mesh.box(slot, (xa, y0, zb), (xb, y1, z1), uv=uv)


def wall_y(mesh, slot, y0, y1, x0, x1, z0, z1, holes, uv=100.0):
    """A wall running along y (thickness x0..x1) with openings (ya, yb, za, zb)."""
    holes = sorted(holes)
    cuts = [y0] + [c for h in holes for c in (h[0], h[1])] + [y1]
    for i in range(0, len(cuts) - 1, 2):
        if cuts[i + 1] > cuts[i]:
            mesh.box(slot, (x0, cuts[i], z0), (x1, cuts[i + 1], z1), uv=uv)
    for ya, yb, za, zb in holes:
        if za > z0:
            mesh.box(slot, (x0, ya, z0), (x1, yb, za), uv=uv)
        if zb < z1:
            mesh.box(slot, (x0, ya, zb), (x1, yb, z1), uv=uv)


def window(mesh, frame, glass, axis, plane, a0, a1, z0, z1, depth, trim=6.0):
    """A framed window in an opening: glass in the wall's middle plane, a casing standing out
    on both faces and a sill. axis "x": the wall runs along x at y = plane; "y": along y."""
    half = depth / 2 + 2.5

    def box(lo, hi):
        if axis == "x":
            mesh.box(frame, (lo[0], plane + lo[1], lo[2]), (hi[0], plane + hi[1], hi[2]), uv=50)
        else:
            mesh.box(frame, (plane + lo[1], lo[0], lo[2]), (plane + hi[1], hi[0], hi[2]), uv=50)

    box((a0 - trim, -half, z0 - trim), (a1 + trim, -half + 2.0, z0))  # casing, both faces
    box((a0 - trim, half - 2.0, z0 - trim), (a1 + trim, half, z0))
    box((a0 - trim, -half, z1), (a1 + trim, -half + 2.0, z1 + trim))
    box((a0 - trim, half - 2.0, z1), (a1 + trim, half, z1 + trim))
    for a in ((a0 - trim, a0), (a1, a1 + trim)):
        box((a[0], -half, z0), (a[1], -half + 2.0, z1))
        box((a[0], half - 2.0, z0), (a[1], half, z1))
    box((a0 - trim - 3, -half - 4, z0 - trim - 3), (a1 + trim + 3, half + 4, z0 - trim))  # sill
    mid = (a0 + a1) / 2
    box((mid - 2, -1.7, z0), (mid + 2, 1.7, z1))  # mullion and transom in the glass plane
    box((a0, -1.5, (z0 + z1) / 2 - 2), (a1, 1.5, (z0 + z1) / 2 + 2))
    if axis == "x":
        mesh.quad(glass, (a0, plane, z0), (a1, plane, z0), (a1, plane, z1), (a0, plane, z1))
        mesh.quad(glass, (a1, plane, z0), (a0, plane, z0), (a0, plane, z1), (a1, plane, z1))
    else:
        mesh.quad(glass, (plane, a1, z0), (plane, a0, z0), (plane, a0, z1), (plane, a1, z1))
        mesh.quad(glass, (plane, a0, z0), (plane, a1, z0), (plane, a1, z1), (plane, a0, z1))


def gable_roof(mesh, shingles, trim, x_half, y0, y1, z_eave, pitch_deg, thickness=10.0):
    """A roof with its ridge along y: two slopes from eaves at +-x_half to the ridge at x = 0,
    shingles on top, trim on the underside and the edges."""
    rise = x_half * math.tan(math.radians(pitch_deg))
    zr = z_eave + rise
    for s in (1, -1):
        e, r = (s * x_half, z_eave), (0.0, zr)
        et, rt = (e[0], e[1] + thickness), (0.0, zr + thickness)
        top = [(e[0], y0, et[1]), (e[0], y1, et[1]), (0.0, y1, rt[1]), (0.0, y0, rt[1])]
        under = [(e[0], y0, e[1]), (0.0, y0, r[1]), (0.0, y1, r[1]), (e[0], y1, e[1])]
        if s < 0:
            top = [top[0], top[3], top[2], top[1]]
            under = [under[0], under[3], under[2], under[1]]
        mesh.quad(shingles, *top, uv=150)
        mesh.quad(trim, *under, uv=150)
        fascia = [(e[0], y0, e[1]), (e[0], y1, e[1]), (e[0], y1, et[1]), (e[0], y0, et[1])]
        if s < 0:
            fascia = [fascia[1], fascia[0], fascia[3], fascia[2]]
        mesh.quad(trim, *fascia, uv=50)
        for y, flip in ((y0, s > 0), (y1, s < 0)):
            edge = [(e[0], y, e[1]), (0.0, y, r[1]), (0.0, y, rt[1]), (e[0], y, et[1])]
            if flip:
                edge = [edge[1], edge[0], edge[3], edge[2]]
            mesh.quad(trim, *edge, uv=50)
    return zr


def gable_end(mesh, slot, x_half, y, z_base, shoulder, apex, facing):
    """The wall under a gable, facing +y (1) or -y (-1): a pentagon from the wall's top up to
    the roof's underside (shoulder at the corners, apex under the ridge)."""
    pts = [(-x_half, y, z_base), (x_half, y, z_base), (x_half, y, z_base + shoulder), (0.0, y, apex),
           (-x_half, y, z_base + shoulder)]
    if facing > 0:
        pts = [pts[1], pts[0], pts[4], pts[3], pts[2]]
    for i in range(1, 4):
        mesh.tri(slot, pts[0], pts[i], pts[i + 1], uv=100)


class Level:
    """Actors of a level file, written in the engine's level format."""

    def __init__(self):
        self.actors = []

    def add(self, cls, name, location=None, rotation=None, scale=None, tags=None, properties=None,
            components=None, **extra):
        a = {"class": cls, "name": name}
        if location is not None:
            a["location"] = [round(v, 2) for v in location]
        if rotation is not None:
            a["rotation"] = list(rotation)
        if scale is not None:
            a["scale"] = list(scale)
        if tags:
            a["tags"] = list(tags)
        if properties:
            a["properties"] = properties
        if components:
            a["components"] = components
        a.update(extra)
        self.actors.append(a)
        return a

    def mesh(self, name, mesh_path, materials, location=(0, 0, 0), rotation=None, scale=None, shadow=True,
             collide=True, tags=None, **extra):
        """materials: a list in slot order, or a dict by slot name for a mesh of Content/."""
        if isinstance(materials, dict):
            materials = [materials[slot] for slot in slots_of(mesh_path)]
        comp = {"StaticMesh": mesh_path, "OverrideMaterials": list(materials), "bCastShadow": shadow}
        if not collide:
            extra["collision"] = False
        return self.add("StaticMeshActor", name, location, rotation, scale, tags,
                        components={"StaticMeshComponent": comp}, **extra)

    def spot(self, name, location, spot_id, prompt="", radius=130, facing=True):
        return self.add("CVNSpot", name, location, properties={
            "Id": spot_id, "Prompt": prompt, "Radius": radius, "bNeedFacing": facing})

    def write(self, path):
        with open(path, "w") as f:
            json.dump({"actors": self.actors}, f, indent=1)
            f.write("\n")


def slots_of(mesh_path):
    """The slot names of a content mesh ("/Game/A/B" is Content/A/B.obj) in slot order."""
    path = content(*mesh_path[len("/Game/"):].split(".")[0].split("/")) + ".obj"
    slots = []
    with open(path) as f:
        for line in f:
            if line.startswith("usemtl "):
                name = line.split(None, 1)[1].strip()
                if name not in slots:
                    slots.append(name)
    return slots


def picture(mesh, slot, a, b, c, d):
    """A flat picture a-b-c-d (counter-clockwise from the front, a at the lower left) showing
    its texture once, upright."""
    from objkit import _normal
    n = _normal(a, b, c)
    mesh._add(slot, [(a, (0, 0), n), (b, (1, 0), n), (c, (1, 1), n), (d, (0, 1), n)])


def write_mesh(folder, name, mesh, comment):
    mesh.write(os.path.join(folder, name + ".obj"), comment)
    return mesh.triangle_count()


# ---- textures ------------------------------------------------------------------------------

def grass_texture(path, base=(0.16, 0.30, 0.08), seed=1, dry=(0.36, 0.36, 0.14)):
    big, fine = Noise(seed, 8), Noise(seed + 1, 64)

    def px(u, v):
        patch = big.fbm(u * 8, v * 8, 3)
        blade = fine.at(u * 64, v * 64 * 3.0 % 64)
        c = mix(base, dry, smoothstep((patch - 0.45) * 3.0))
        k = 0.75 + 0.5 * blade
        return tuple(min(0.85, x * k) for x in c)

    texture(path, 256, px)


def planks_texture(path, boards=8, base=(0.42, 0.27, 0.15), seed=2):
    """Boards running along u; the colour is mostly grain so a material can tint it."""
    grain, knots = Noise(seed, 64), Noise(seed + 7, 16)
    rng = random.Random(seed)
    tone = [rng.uniform(0.85, 1.15) for _ in range(boards)]
    ends = [rng.random() for _ in range(boards)]

    def px(u, v):
        b = int(v * boards) % boards
        f = v * boards - int(v * boards)
        uu = (u + ends[b]) % 1.0
        g = grain.at(uu * 4, v * 64 + b * 13)
        k = tone[b] * (0.82 + 0.3 * g) * (0.9 + 0.2 * knots.fbm(uu * 16, v * 16, 2))
        if f < 0.06 or f > 0.96 or uu < 0.008:
            k *= 0.45
        return tuple(min(0.85, c * k) for c in base)

    texture(path, 256, px)


def siding_texture(path, base=(0.78, 0.74, 0.64), boards=8, seed=3):
    """Painted clapboard: each board lighter at its top, a shadow under its lower edge."""
    n = Noise(seed, 32)

    def px(u, v):
        f = v * boards - int(v * boards)
        shade = 0.72 + 0.28 * f
        if f > 0.93:
            shade = 0.5
        k = shade * (0.94 + 0.08 * n.fbm(u * 32, v * 32, 2))
        return tuple(min(0.85, c * k) for c in base)

    texture(path, 256, px)


def shingles_texture(path, base=(0.32, 0.16, 0.12), rows=8, seed=4):
    n = Noise(seed, 32)
    rng = random.Random(seed)
    tones = [[rng.uniform(0.8, 1.2) for _ in range(12)] for _ in range(rows)]

    def px(u, v):
        r = int(v * rows) % rows
        f = v * rows - int(v * rows)
        uu = (u * 6 + 0.5 * (r % 2)) % 6
        s = int(uu * 2) % 12
        g = uu * 2 - int(uu * 2)
        k = tones[r][s] * (0.6 + 0.4 * f) * (0.9 + 0.2 * n.at(u * 32, v * 32))
        if g < 0.05:
            k *= 0.5
        return tuple(min(0.85, c * k) for c in base)

    texture(path, 256, px)


def stone_texture(path, base=(0.52, 0.5, 0.46), seed=5, cells=5, moss=0.0):
    """Flagstones: irregular cells (nearest of jittered points), dark joints, a little moss."""
    rng = random.Random(seed)
    pts = [((i + rng.uniform(0.15, 0.85)) / cells, (j + rng.uniform(0.15, 0.85)) / cells,
            rng.uniform(0.8, 1.15)) for i in range(cells) for j in range(cells)]
    n = Noise(seed + 2, 32)

    def px(u, v):
        best, second, tone = 9.0, 9.0, 1.0
        for x, y, t in pts:
            dx = min(abs(u - x), 1 - abs(u - x))
            dy = min(abs(v - y), 1 - abs(v - y))
            d = dx * dx + dy * dy
            if d < best:
                best, second, tone = d, best, t
            elif d < second:
                second = d
        edge = math.sqrt(second) - math.sqrt(best)
        g = n.fbm(u * 32, v * 32, 3)
        c = tuple(x * tone * (0.85 + 0.3 * g) for x in base)
        if moss > 0:
            c = mix(c, (0.2, 0.3, 0.1), moss * smoothstep((g - 0.5) * 4))
        if edge < 0.012:
            c = tuple(x * 0.45 for x in c)
        return tuple(min(0.85, x) for x in c)

    texture(path, 256, px)


def rock_texture(path, base=(0.42, 0.39, 0.35), seed=6, moss=0.35):
    n, m = Noise(seed, 16), Noise(seed + 1, 64)

    def px(u, v):
        g = n.fbm(u * 16, v * 16, 4)
        s = m.at(u * 64, v * 64)
        strata = 0.9 + 0.1 * math.sin(v * math.pi * 2 * 6 + g * 4)
        c = tuple(x * (0.7 + 0.5 * g) * strata * (0.9 + 0.2 * s) for x in base)
        c = mix(c, (0.22, 0.3, 0.12), moss * smoothstep((g - 0.55) * 5))
        return tuple(min(0.85, x) for x in c)

    texture(path, 256, px)


def fabric_texture(path, base=(0.78, 0.8, 0.84), stripe=(0.55, 0.62, 0.76), stripes=6, seed=7):
    n = Noise(seed, 64)

    def px(u, v):
        f = (u * stripes) % 1.0
        c = stripe if 0.42 < f < 0.58 else base
        k = 0.93 + 0.07 * n.at(u * 64, v * 64) + 0.03 * math.sin((u + v) * 400)
        return tuple(min(0.85, x * k) for x in c)

    texture(path, 256, px)


def calendar_texture(path):
    """A month page: a red band with the month, a grid of days, one day ringed in pencil."""
    def px(u, v):
        paper = (0.82, 0.8, 0.74)
        if v < 0.2:
            # the month's name as a row of blocky letters on the band
            letters = 0.3 < u < 0.7 and 0.07 < v < 0.13 and int(u * 40) % 3 != 2
            return (0.8, 0.74, 0.7) if letters else (0.58, 0.12, 0.1)
        if v > 0.24 and 0.06 < u < 0.94 and v < 0.94:
            gx, gy = (u - 0.06) / 0.88 * 7, (v - 0.24) / 0.7 * 5
            fx, fy = gx - int(gx), gy - int(gy)
            if fx < 0.04 or fy < 0.05:
                return (0.5, 0.5, 0.5)
            if 0.12 < fx < 0.32 and 0.12 < fy < 0.32 and (int(gx) + 7 * int(gy)) < 31:
                return (0.2, 0.2, 0.22)  # the day's number
            if int(gx) == 4 and int(gy) == 2:
                d = math.hypot(fx - 0.5, fy - 0.55)
                if 0.3 < d < 0.38:
                    return (0.25, 0.25, 0.35)
        return paper

    texture(path, 256, px)


def painting_texture(path, seed=8):
    """The hill painted in oils: a pale sky, the cloud sea, a green hump with a tiny house."""
    n = Noise(seed, 32)

    def px(u, v):
        g = n.fbm(u * 32, v * 32, 3)
        y = 1 - v
        sky = mix((0.55, 0.68, 0.82), (0.8, 0.72, 0.6), smoothstep((0.55 - y) * 4))
        c = sky
        if y < 0.42 + 0.04 * math.sin(u * 9):
            c = mix((0.84, 0.84, 0.82), (0.62, 0.66, 0.74), smoothstep((0.38 - y) * 5))
        hill = 0.52 - 1.3 * (u - 0.5) ** 2
        if y < hill and 0.18 < u < 0.82:
            c = mix((0.24, 0.44, 0.14), (0.14, 0.26, 0.08), smoothstep((hill - y) * 6))
        if 0.46 < u < 0.54 and hill - 0.02 < y < hill + 0.07:
            c = (0.62, 0.55, 0.45)
        if 0.45 < u < 0.55 and hill + 0.07 < y < hill + 0.12 - abs(u - 0.5) * 1.0:
            c = (0.45, 0.18, 0.14)
        brush = 0.9 + 0.2 * g
        return tuple(min(0.85, x * brush) for x in c)

    texture(path, 256, px)


# ---- the hill's shape ----------------------------------------------------------------------

Z0 = 200000.0          # the island's centre height; every hill mesh is placed at (0, 0, Z0)
FLOOR = 535.0          # house floor top, above Z0
PORCH = 530.0          # porch deck top
KNOLL_TOP = 520.0      # the rock the house stands on
RIM = 1590.0           # where the meadow ends
HOUSE_X = (-248.0, 248.0)
HOUSE_Y = (-348.0, 48.0)
WALL = 12.0
CEILING = 250.0
STAIR_RISE, STAIR_RUN = 18.0, 26.0
STAIR_STEPS = 30
STAIR_X = 65.0
PORCH_Y1 = 250.0

meadow_noise = Noise(21, 64)


def meadow_z(x, y):
    """The meadow's height above Z0: just under 0, so the grass grows on it, a gentle lip at
    the rim where it rolls over into the cliff."""
    r = math.hypot(x, y)
    z = -14.0 - 6.0 * meadow_noise.fbm(x / 400.0 + 10, y / 400.0 + 10, 3) - 4.0 * (r / RIM) ** 2
    if r > RIM - 60:
        t = (r - (RIM - 60)) / 60.0
        z -= 40.0 * t * t
    return z


def stair_top_z(y):
    """Height of the stair's tread at y (the stair runs down along +y from the porch)."""
    k = math.floor((y - PORCH_Y1) / STAIR_RUN)
    return PORCH - STAIR_RISE * (k + 1)


knoll_noise = Noise(22, 64)


def knoll_z(x, y):
    """The rock under the house: flat where the house and porch stand, falling steeply away
    into the meadow, cut by the stair's trench."""
    dx = max(HOUSE_X[0] - 20 - x, 0.0, x - HOUSE_X[1] - 20)
    dy = max(HOUSE_Y[0] - 20 - y, 0.0, y - PORCH_Y1)
    d = math.hypot(dx, dy)
    rough = 30.0 * (knoll_noise.fbm(x / 150.0 + 3, y / 150.0 + 3, 3) - 0.5) * smoothstep(d / 60.0)
    z = KNOLL_TOP - (KNOLL_TOP + 40.0) * smoothstep(d / 340.0) + rough
    if abs(x) < STAIR_X + 12 and y > PORCH_Y1 - 5:
        z = min(z, stair_top_z(y) - 12.0)
    return z


def build_island(folder):
    tris = 0
    ground = Mesh()
    polar_disc(ground, "Grass", RIM, 26, 64, meadow_z, uv=300.0)
    tris += write_mesh(folder, "Hill_Meadow", ground,
                       "The island's meadow: a disc 15.9 m across, just under the centre's height.")

    cliff = Mesh()
    rng = random.Random(23)
    sides, rows = 40, 9
    jag = [[rng.uniform(-70, 70) for _ in range(sides)] for _ in range(rows + 1)]

    def cliff_p(i, k):
        t = i / rows
        r = (RIM - 2) * (1 - t) ** 0.75 + (jag[i][k % sides] if 0 < i < rows else 0) * (1 - t)
        z = meadow_z(RIM - 1, 0) - 5 - 3600.0 * t ** 1.3
        a = 2 * math.pi * k / sides
        return (r * math.cos(a), r * math.sin(a), z)

    for i in range(rows):
        for k in range(sides):
            a, b, c, d = cliff_p(i, k), cliff_p(i, k + 1), cliff_p(i + 1, k + 1), cliff_p(i + 1, k)
            cliff.tri("Rock", a, c, b, uv=400)
            cliff.tri("Rock", a, d, c, uv=400)
    tris += write_mesh(folder, "Hill_CliffStone", cliff,
                       "The island's underside: jagged rock narrowing to a point 36 m below the meadow.")

    knoll = Mesh()
    boxed_grid(knoll, "Knoll", -640, -740, 640, 620, 32, 34, knoll_z, uv=250)
    tris += write_mesh(folder, "Knoll_Stone", knoll, "The knoll of rock the house stands on.")

    steps = Mesh()
    stair(steps, "Stone", -STAIR_X, STAIR_X, PORCH_Y1, PORCH, STAIR_RISE, STAIR_RUN, STAIR_STEPS, -60.0)
    tris += write_mesh(folder, "Stair_Stone", steps,
                       "The stone stair from the porch down to the meadow: 30 steps of 18 by 26 cm.")

    path = Mesh()
    rng = random.Random(24)
    y0 = PORCH_Y1 + STAIR_RUN * STAIR_STEPS
    for i in range(9):
        # stepping stones from the stair's foot to the mailbox and on toward the swing
        x, y = (i * 22 * math.sin(i * 0.7), y0 + 40 + i * 70) if i < 4 else (-140 * (i - 3), y0 + 250 + 30 * math.sin(i))
        w, d = rng.uniform(34, 46), rng.uniform(24, 30)
        z = meadow_z(x, y) + 3.0
        path.box("Stone", (x - w, y - d, z - 12), (x + w, y + d, z), uv=100, skip=("bottom",))
    tris += write_mesh(folder, "Path_Stone", path, "Stepping stones in the meadow below the stair.")
    return tris


def build_house(folder):
    tris = 0
    x0, x1 = HOUSE_X
    y0, y1 = HOUSE_Y
    zf, zc = FLOOR, FLOOR + CEILING
    floor = Mesh()
    floor.box("Planks", (x0 + WALL, y0 + WALL, KNOLL_TOP - 5), (x1 - WALL, y1 - WALL, zf), uv=160,
              skip=("bottom",))
    tris += write_mesh(folder, "House_Floor", floor, "The house's floorboards, wall to wall.")

    porch = Mesh()
    porch.box("Planks", (x0, y1, PORCH - 12), (x1, PORCH_Y1, PORCH), uv=160, skip=("bottom",))
    for px in (x0 + 8, -STAIR_X - 10, STAIR_X + 10, x1 - 8):
        porch.box("Trim", (px - 6, PORCH_Y1 - 14, PORCH), (px + 6, PORCH_Y1 - 2, zc - 30), uv=50)
    # a rail along the porch's front left of the stair; to the right its edge is for sitting on
    for a, b in ((x0 + 8, -STAIR_X - 10),):
        porch.box("Trim", (a, PORCH_Y1 - 12, PORCH + 86), (b, PORCH_Y1 - 4, PORCH + 92), uv=50)
        for k in range(1, 8):
            bx = a + (b - a) * k / 8
            porch.box("Trim", (bx - 2, PORCH_Y1 - 10, PORCH), (bx + 2, PORCH_Y1 - 6, PORCH + 86), uv=50)
    # the porch roof: a lean-to from the front wall out over the posts
    slope = [(x0 - 20, y1, zc + 8), (x1 + 20, y1, zc + 8), (x1 + 20, PORCH_Y1 + 25, zc - 22),
             (x0 - 20, PORCH_Y1 + 25, zc - 22)]
    porch.quad("Shingles", slope[1], slope[0], slope[3], slope[2], uv=150)
    under = [(p[0], p[1], p[2] - 8) for p in slope]
    porch.quad("Trim", *under, uv=150)
    porch.quad("Trim", under[3], under[2], slope[2], slope[3], uv=50)
    tris += write_mesh(folder, "House_Porch", porch, "The porch: deck, posts, rail and its roof.")

    walls = Mesh()
    door = (-45.0, 45.0, zf, zf + 210)
    front_windows = [(-205.0, -120.0, zf + 85, zf + 205), (120.0, 205.0, zf + 85, zf + 205)]
    side_window = (-150.0, -50.0, zf + 85, zf + 205)
    base = KNOLL_TOP - 10
    wall_x(walls, "Siding", x0, x1, y1 - WALL, y1, base, zc, [door] + front_windows, uv=160)
    wall_x(walls, "Siding", x0, x1, y0, y0 + WALL, base, zc, [], uv=160)
    wall_y(walls, "Siding", y0 + WALL, y1 - WALL, x0, x0 + WALL, base, zc, [side_window], uv=160)
    wall_y(walls, "Siding", y0 + WALL, y1 - WALL, x1 - WALL, x1, base, zc, [side_window], uv=160)
    walls.box("Planks", (x0 + WALL, y0 + WALL, zc - 4), (x1 - WALL, y1 - WALL, zc), uv=160, skip=("top",))
    for cx in (x0 - 1, x1 - 11):  # corner boards
        for cy in (y0 - 1, y1 - 11):
            walls.box("Trim", (cx, cy, base), (cx + 12, cy + 12, zc), uv=50, skip=("bottom", "top"))
    # the door's casing and its leaf, standing open against the porch wall
    for a in ((door[0] - 8, door[0]), (door[1], door[1] + 8)):
        walls.box("Trim", (a[0], y1, zf), (a[1], y1 + 3, door[3] + 8), uv=50, skip=("-y",))
    walls.box("Trim", (door[0], y1, door[3]), (door[1], y1 + 3, door[3] + 8), uv=50, skip=("-y",))
    walls.box("Door", (door[1] + 10, y1 + 4, zf + 2), (door[1] + 14, y1 + 92, door[3] - 2), uv=100)
    walls.box("Brass", (door[1] + 8, y1 + 80, zf + 100), (door[1] + 10, y1 + 84, zf + 106), uv=20)
    zr = gable_roof(walls, "Shingles", "Trim", x1 + 42, y0 - 42, y1 + 30, zc - 4, 30.0)
    shoulder = (42 * math.tan(math.radians(30.0))) - 6
    gable_end(walls, "Siding", x1, y1, zc, shoulder, zr - 3, 1)
    gable_end(walls, "Siding", x1, y0, zc, shoulder, zr - 3, -1)
    walls.box("Stone", (110, -260, zc + 40), (160, -205, zr + 60), uv=100, skip=("bottom",))
    tris += write_mesh(folder, "House_Walls", walls,
                       "The house's walls with door and window openings, ceiling, gabled roof and chimney.")

    glass = Mesh()
    for a0, a1, za, zb in front_windows:
        window(glass, "Frame", "Glass", "x", y1 - WALL / 2, a0, a1, za, zb, WALL)
    for plane in (x0 + WALL / 2, x1 - WALL / 2):
        window(glass, "Frame", "Glass", "y", plane, side_window[0], side_window[1], side_window[2],
               side_window[3], WALL)
    tris += write_mesh(folder, "House_Windows", glass, "Window frames, sills and panes.")
    return tris


def build_furniture(folder):
    tris = 0
    zf = FLOOR
    # bed along the back wall, to the right: frame, mattress, sheets folded back, pillow
    bed = Mesh()
    bx0, bx1, by0, by1 = 30.0, 226.0, -334.0, -234.0
    for lx in (bx0 + 4, bx1 - 8):
        for ly in (by0 + 4, by1 - 8):
            bed.box("Wood", (lx, ly, zf), (lx + 6, ly + 6, zf + 30), uv=50, skip=("bottom",))
    bed.box("Wood", (bx0, by0, zf + 22), (bx1, by1, zf + 32), uv=100)
    bed.box("Wood", (bx1 - 6, by0 - 1, zf), (bx1 + 1, by1 + 1, zf + 95), uv=100)
    bed.box("Mattress", (bx0 + 4, by0 + 4, zf + 32), (bx1 - 8, by1 - 4, zf + 48), uv=100)
    bed.box("Sheets", (bx0 + 2, by0 + 2, zf + 48), (bx1 - 60, by1 - 2, zf + 53), uv=100,
            skip=("bottom",))
    bed.box("Sheets", (bx1 - 60, by0 + 2, zf + 48), (bx1 - 48, by1 - 2, zf + 57), uv=100, skip=("bottom",))
    bed.box("Pillow", (bx1 - 46, by0 + 12, zf + 48), (bx1 - 12, by1 - 12, zf + 60), uv=100, skip=("bottom",))
    tris += write_mesh(folder, "Furniture_Bed", bed, "The bed: frame, mattress, sheets turned back, a pillow.")

    table = Mesh()
    tx0, tx1, ty0, ty1 = -226.0, -106.0, -120.0, -40.0
    table.box("Wood", (tx0, ty0, zf + 72), (tx1, ty1, zf + 76), uv=100)
    for lx in (tx0 + 4, tx1 - 10):
        for ly in (ty0 + 4, ty1 - 10):
            table.box("Wood", (lx, ly, zf), (lx + 6, ly + 6, zf + 72), uv=50, skip=("bottom", "top"))
    for cx, cy in ((-142, -56), (-124, -70)):
        table.cylinder("Cup", (cx, cy), 4.2, zf + 76, zf + 85, sides=12, uv=20)
        table.cylinder("Tea", (cx, cy), 3.6, zf + 84, zf + 85.2, sides=12, uv=20, caps=True)
    # a writing desk under the right-hand window, the notebook on it
    dx0, dx1, dy0, dy1 = HOUSE_X[1] - WALL - 52, HOUSE_X[1] - WALL - 2, -146.0, -54.0
    table.box("Wood", (dx0, dy0, zf + 71), (dx1, dy1, zf + 75), uv=100)
    for lx in (dx0 + 3, dx1 - 8):
        for ly in (dy0 + 3, dy1 - 8):
            table.box("Wood", (lx, ly, zf), (lx + 5, ly + 5, zf + 71), uv=50, skip=("bottom", "top"))
    table.box("Notebook", (198, -112, zf + 75), (220, -82, zf + 77), uv=30)
    table.box("Paper", (199, -111, zf + 77), (219, -83, zf + 77.6), uv=30, skip=("bottom",))
    # two chairs
    for cx, cy in ((-166, -20), (-166, -140)):
        table.box("Wood", (cx - 20, cy - 20, zf + 44), (cx + 20, cy + 20, zf + 48), uv=50)
        for lx in (cx - 18, cx + 14):
            for ly in (cy - 18, cy + 14):
                table.box("Wood", (lx, ly, zf), (lx + 4, ly + 4, zf + 44), uv=50, skip=("bottom", "top"))
        back = cy + 18 if cy > -80 else cy - 22
        table.box("Wood", (cx - 20, back, zf + 48), (cx + 20, back + 4, zf + 92), uv=50)
    tris += write_mesh(folder, "Furniture_Table", table, "The table with two cups, two chairs, and the desk with the notebook.")

    wallthings = Mesh()
    x0 = HOUSE_X[0] + WALL
    # the calendar on the left wall: a nail, a card back and the month page
    wallthings.box("CalendarBack", (x0, -262, zf + 120), (x0 + 1.0, -218, zf + 182), uv=50)
    picture(wallthings, "Calendar", (x0 + 1.2, -220, zf + 122), (x0 + 1.2, -260, zf + 122),
            (x0 + 1.2, -260, zf + 180), (x0 + 1.2, -220, zf + 180))
    # the painting on the back wall: frame and canvas
    y0 = HOUSE_Y[0] + WALL
    px0, px1, pz0, pz1 = -200.0, -90.0, zf + 115, zf + 190
    wallthings.box("PictureFrame", (px0 - 6, y0, pz0 - 6), (px1 + 6, y0 + 4, pz1 + 6), uv=30, skip=("-y",))
    picture(wallthings, "Canvas", (px0, y0 + 4.2, pz0), (px1, y0 + 4.2, pz0), (px1, y0 + 4.2, pz1),
            (px0, y0 + 4.2, pz1))
    # a shelf with the radio in the back-left corner
    wallthings.box("Wood", (x0, -330, zf + 70), (x0 + 40, -250, zf + 74), uv=50)
    wallthings.box("Wood", (x0, -330, zf), (x0 + 40, -326, zf + 70), uv=50, skip=("bottom",))
    wallthings.box("Wood", (x0, -254, zf), (x0 + 40, -250, zf + 70), uv=50, skip=("bottom",))
    wallthings.box("Radio", (x0 + 6, -318, zf + 74), (x0 + 30, -272, zf + 100), uv=30)
    wallthings.quad("Grille", (x0 + 30.3, -312, zf + 78), (x0 + 30.3, -290, zf + 78), (x0 + 30.3, -290, zf + 96),
                    (x0 + 30.3, -312, zf + 96), uv=10)
    wallthings.cylinder("Brass", (x0 + 31, -282), 2.5, zf + 84, zf + 88, sides=8, uv=10)
    wallthings.box("Brass", (x0 + 16, -276, zf + 100), (x0 + 17, -275, zf + 135), uv=10)
    # the floor lamp between the painting and the bed: foot, stem, shade, bulb
    lx, ly = -20.0, -300.0
    wallthings.cylinder("Brass", (lx, ly), 14, zf, zf + 3, sides=12, uv=20)
    wallthings.cylinder("Brass", (lx, ly), 1.6, zf + 3, zf + 150, sides=6, uv=20, caps=False)
    shade = Mesh()
    sides = 14
    for k in range(sides):
        a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
        lo0 = (lx + 24 * math.cos(a0), ly + 24 * math.sin(a0), zf + 135)
        lo1 = (lx + 24 * math.cos(a1), ly + 24 * math.sin(a1), zf + 135)
        hi0 = (lx + 14 * math.cos(a0), ly + 14 * math.sin(a0), zf + 165)
        hi1 = (lx + 14 * math.cos(a1), ly + 14 * math.sin(a1), zf + 165)
        shade.quad("Shade", lo0, lo1, hi1, hi0, uv=40)
        shade.quad("Shade", lo1, lo0, hi0, hi1, uv=40)
    wallthings.extend(shade)
    wallthings.cylinder("Bulb", (lx, ly), 4, zf + 140, zf + 150, sides=8, uv=10)
    tris += write_mesh(folder, "Furniture_Wall", wallthings,
                       "The calendar, the painting, the shelf with the radio and the floor lamp.")
    return tris


def build_yard(folder):
    tris = 0
    # the swing: an A-frame of posts and a beam; the seat and ropes hang from the pivot
    sx, sy = SWING
    gz = meadow_z(sx, sy)
    frame = Mesh()
    top = gz + 250
    for dx in (-110, 110):
        for dy, lean in ((-45, -1), (45, 1)):
            a = (sx + dx - 6, sy + dy - 6)
            frame.box("Wood", (a[0], a[1], gz - 20), (a[0] + 12, a[1] + 12, top), uv=100, skip=("bottom",))
        frame.box("Wood", (sx + dx - 4, sy - 39, gz + 60), (sx + dx + 4, sy + 39, gz + 66), uv=100)
    frame.box("Wood", (sx - 130, sy - 7, top), (sx + 130, sy + 7, top + 14), uv=100)
    tris += write_mesh(folder, "Swing_Frame", frame, "The swing's frame of posts and beam.")

    seat = Mesh()  # around the pivot at the beam
    for dx in (-38, 38):
        seat.box("Rope", (dx - 1.2, -1.2, -205), (dx + 1.2, 1.2, 0), uv=20, skip=("top", "bottom"))
    seat.box("Wood", (-45, -18, -210), (45, 18, -205), uv=60)
    tris += write_mesh(folder, "Swing_Seat", seat, "The swing's seat and ropes, hanging 2.05 m from the pivot.")

    mail = Mesh()
    mx, my = MAILBOX
    gz = meadow_z(mx, my)
    mail.box("Wood", (mx - 5, my - 5, gz - 20), (mx + 5, my + 5, gz + 100), uv=100, skip=("bottom",))
    mail.box("Mailbox", (mx - 14, my - 24, gz + 100), (mx + 14, my + 24, gz + 122), uv=50)
    mail.box("Mailbox", (mx - 15, my - 25, gz + 122), (mx + 15, my + 25, gz + 125), uv=50)  # the lid
    mail.box("Flag", (mx + 14, my - 2, gz + 104), (mx + 16, my + 2, gz + 136), uv=20)
    mail.box("Flag", (mx + 14.5, my + 2, gz + 126), (mx + 15.5, my + 12, gz + 136), uv=20)
    tris += write_mesh(folder, "Mailbox_Post", mail, "The mailbox on its post at the foot of the stair.")

    lone = Mesh()
    # a door frame standing alone in the grass, its door shut; local, turned in the level
    lone.box("Trim", (-55, -8, -20), (-45, 8, 222), uv=50, skip=("bottom",))
    lone.box("Trim", (45, -8, -20), (55, 8, 222), uv=50, skip=("bottom",))
    lone.box("Trim", (-60, -9, 212), (60, 9, 226), uv=50)
    lone.box("Trim", (-45, -6, -2), (45, 6, 2), uv=50)
    lone.box("Door", (-44, -3, 2), (44, 3, 211), uv=100)
    for z in (30, 120):  # panels
        for s in (-1, 1):
            lone.box("DoorPanel", (-34, min(s * 3, s * 4), z), (34, max(s * 3, s * 4), z + 70), uv=100)
    lone.box("Brass", (30, -6, 100), (36, 6, 106), uv=10)
    tris += write_mesh(folder, "Lone_Door", lone, "A door in its frame with no wall around it.")

    props = Mesh()
    rng = random.Random(31)
    cx, cy = CAIRN
    z = meadow_z(cx, cy) - 4
    for i, (r, h) in enumerate(((34, 20), (26, 17), (20, 14), (14, 11), (9, 8))):
        ox, oy = rng.uniform(-4, 4), rng.uniform(-4, 4)
        props.cylinder("Stone", (cx + ox, cy + oy), r, z, z + h, sides=9 - i, uv=60)
        z += h - 3
    wx, wy = WELL
    gz = meadow_z(wx, wy)
    props.cylinder("Stone", (wx, wy), 72, gz - 10, gz + 75, sides=16, uv=80, caps=False)
    props.cylinder("Stone", (wx, wy), 60, gz - 10, gz + 75, sides=16, uv=80, caps=False)
    ring = Mesh()
    for k in range(16):
        a0, a1 = 2 * math.pi * k / 16, 2 * math.pi * (k + 1) / 16
        p = [(wx + r * math.cos(a), wy + r * math.sin(a), gz + 75) for r, a in ((60, a0), (72, a0), (72, a1), (60, a1))]
        ring.quad("Stone", *p, uv=80)
    props.extend(ring)
    props.cylinder("Dark", (wx, wy), 58, gz + 20, gz + 21, sides=16, uv=80)
    for dx in (-66, 66):
        props.box("Wood", (wx + dx - 5, wy - 5, gz + 75), (wx + dx + 5, wy + 5, gz + 190), uv=100)
    props.box("Wood", (wx - 75, wy - 4, gz + 180), (wx + 75, wy + 4, gz + 188), uv=100)
    rx, ry = RING
    for k in range(7):
        a = 2 * math.pi * k / 7
        x, y = rx + 70 * math.cos(a), ry + 70 * math.sin(a)
        props.cylinder("Stone", (x, y), rng.uniform(10, 16), meadow_z(x, y) - 5, meadow_z(x, y) + rng.uniform(12, 30),
                       sides=7, uv=60)
    # the wind chimes under the porch roof
    chx, chy = CHIMES
    for k in range(5):
        props.cylinder("Brass", (chx - 8 + 4 * k, chy), 0.8, FLOOR + 195 - 6 * k, FLOOR + 230, sides=5, uv=10)
    tris += write_mesh(folder, "Yard_Stone", props, "The cairn, the well, the ring of stones and the wind chimes.")

    shrubs = Mesh()  # round bushes about the knoll's foot, softening the rock into the meadow
    rng = random.Random(32)
    for k in range(16):
        a = 2 * math.pi * (k + 0.5) / 16
        x, y = 600 * math.cos(a), -150 + 640 * math.sin(a)
        if abs(x) < 180 and y > 0:
            continue  # the stair comes down here
        for n in range(rng.randint(2, 3)):
            r = rng.uniform(45, 80)
            bx, by = x + rng.uniform(-60, 60), y + rng.uniform(-60, 60)
            blob(shrubs, "Leaves", (bx, by, meadow_z(bx, by) + r * 0.45), r, rng, rows=4, cols=7)
    tris += write_mesh(folder, "Hill_Shrubs", shrubs, "Bushes round the foot of the knoll.")
    return tris


SWING = (-1020.0, 420.0)
MAILBOX = (130.0, 1100.0)
LONE_DOOR = (-760.0, -1080.0)
CAIRN = (980.0, -860.0)
WELL = (1080.0, -200.0)
RING = (-380.0, -1280.0)
CHIMES = (-200.0, 200.0)


def write_textures_and_materials():
    tex = content("Hill", "Textures")
    mat = content("Hill", "Materials")
    grass_texture(os.path.join(tex, "T_HillGrass.png"))
    planks_texture(os.path.join(tex, "T_Planks.png"))
    siding_texture(os.path.join(tex, "T_Siding.png"))
    shingles_texture(os.path.join(tex, "T_Shingles.png"))
    stone_texture(os.path.join(tex, "T_Flagstone.png"), moss=0.4)
    rock_texture(os.path.join(tex, "T_Rock.png"))
    rock_texture(os.path.join(tex, "T_MossRock.png"), base=(0.4, 0.4, 0.3), seed=9, moss=0.8)
    fabric_texture(os.path.join(tex, "T_Sheets.png"))
    calendar_texture(os.path.join(tex, "T_Calendar.png"))
    painting_texture(os.path.join(tex, "T_Painting.png"))
    leaves = Noise(33, 32)
    texture(os.path.join(tex, "T_Shrub.png"), 128, lambda u, v: tuple(
        c * (0.5 + 0.7 * leaves.fbm(u * 32, v * 32, 4)) for c in (0.16, 0.32, 0.1)))
    t = "/Game/Hill/Textures/"
    materials = {
        "M_HillGrass": dict(tex=t + "T_HillGrass"),
        "M_HillRock": dict(tex=t + "T_Rock"),
        "M_Knoll": dict(tex=t + "T_MossRock"),
        "M_Flagstone": dict(tex=t + "T_Flagstone"),
        "M_Planks": dict(tex=t + "T_Planks"),
        "M_OakFurniture": dict(tex=t + "T_Planks", color=(0.8, 0.7, 0.6, 1)),
        "M_Siding": dict(tex=t + "T_Siding"),
        "M_Shingles": dict(tex=t + "T_Shingles"),
        "M_Trim": dict(color=(0.72, 0.7, 0.64, 1)),
        "M_Glass": dict(color=(0.05, 0.07, 0.09, 1), emissive=(0.02, 0.025, 0.03, 1)),
        "M_DoorPaint": dict(tex=t + "T_Planks", color=(0.55, 1.1, 1.15, 1)),
        "M_Brass": dict(color=(0.55, 0.42, 0.18, 1)),
        "M_Sheets": dict(tex=t + "T_Sheets"),
        "M_Mattress": dict(color=(0.7, 0.68, 0.62, 1)),
        "M_Pillow": dict(color=(0.8, 0.8, 0.78, 1)),
        "M_Cup": dict(color=(0.8, 0.78, 0.72, 1)),
        "M_Tea": dict(color=(0.18, 0.09, 0.04, 1)),
        "M_NotebookCover": dict(color=(0.38, 0.09, 0.07, 1)),
        "M_Paper": dict(color=(0.82, 0.8, 0.72, 1)),
        "M_Calendar": dict(tex=t + "T_Calendar"),
        "M_CalendarBack": dict(color=(0.3, 0.26, 0.2, 1)),
        "M_Painting": dict(tex=t + "T_Painting"),
        "M_PictureFrame": dict(color=(0.42, 0.3, 0.12, 1)),
        "M_RadioCase": dict(color=(0.36, 0.2, 0.1, 1)),
        "M_RadioGrille": dict(color=(0.62, 0.56, 0.42, 1)),
        "M_LampShade": dict(color=(0.8, 0.7, 0.5, 1), emissive=(0.12, 0.08, 0.04, 1)),
        "M_Bulb": dict(shader="unlit", color=(0, 0, 0, 1), emissive=(1.0, 0.82, 0.55, 1)),
        "M_MailboxPaint": dict(color=(0.2, 0.32, 0.5, 1)),
        "M_FlagPaint": dict(color=(0.65, 0.12, 0.08, 1)),
        "M_Rope": dict(color=(0.55, 0.46, 0.32, 1)),
        "M_WellDark": dict(color=(0.04, 0.045, 0.05, 1)),
        "M_Shrub": dict(tex=t + "T_Shrub"),
    }
    for name, kw in materials.items():
        material(os.path.join(mat, name + ".json"), **kw)


def M(name):
    return "/Game/Hill/Materials/" + name


# The material of every slot name the hill's meshes use.
SLOTS = {slot: M(m) for slot, m in {
    "Grass": "M_HillGrass", "Rock": "M_HillRock", "Knoll": "M_Knoll", "Stone": "M_Flagstone", "Planks": "M_Planks",
    "Trim": "M_Trim", "Frame": "M_Trim", "Shingles": "M_Shingles", "Siding": "M_Siding", "Door": "M_DoorPaint",
    "DoorPanel": "M_OakFurniture", "Brass": "M_Brass", "Glass": "M_Glass", "Wood": "M_OakFurniture",
    "Mattress": "M_Mattress", "Sheets": "M_Sheets", "Pillow": "M_Pillow", "Cup": "M_Cup", "Tea": "M_Tea",
    "Notebook": "M_NotebookCover", "Paper": "M_Paper", "CalendarBack": "M_CalendarBack", "Calendar": "M_Calendar",
    "PictureFrame": "M_PictureFrame", "Canvas": "M_Painting", "Radio": "M_RadioCase", "Grille": "M_RadioGrille",
    "Shade": "M_LampShade", "Bulb": "M_Bulb", "Rope": "M_Rope", "Mailbox": "M_MailboxPaint", "Flag": "M_FlagPaint",
    "Dark": "M_WellDark", "Leaves": "M_Shrub"}.items()}


def G(name):
    return "/Game/Hill/Meshes/" + name


def build_level():
    lv = Level()
    z = Z0
    # The title: standing on the lookout stone at the rim, the house on its knoll ahead, the
    # sun behind, the cloud sea beyond the far rim.
    lookout = (980.0, 960.0)
    lv.add("PlayerStart", "PlayerStart", (lookout[0], lookout[1], z + LOOKOUT_TOP + 92), (0, -131, 0))
    lv.mesh("Meadow", G("Hill_Meadow"), SLOTS, (0, 0, z), tags=["Ground", "GrassGround"],
            shadow=False)
    lv.mesh("Cliff", G("Hill_CliffStone"), SLOTS, (0, 0, z), shadow=False)
    lv.mesh("Knoll", G("Knoll_Stone"), SLOTS, (0, 0, z), tags=["NoGrass"])
    lv.mesh("Stair", G("Stair_Stone"), SLOTS, (0, 0, z), tags=["NoGrass"])
    lv.mesh("Lookout", G("Lookout_Stone"), SLOTS, (0, 0, z), tags=["NoGrass"])
    lv.mesh("PathStones", G("Path_Stone"), SLOTS, (0, 0, z), shadow=False)
    lv.mesh("HouseFloor", G("House_Floor"), SLOTS, (0, 0, z))
    lv.mesh("HousePorch", G("House_Porch"), SLOTS, (0, 0, z))
    lv.mesh("HouseWalls", G("House_Walls"), SLOTS, (0, 0, z))
    lv.mesh("HouseWindows", G("House_Windows"), SLOTS, (0, 0, z))
    lv.mesh("Bed", G("Furniture_Bed"), SLOTS,
            (0, 0, z))
    lv.mesh("Table", G("Furniture_Table"), SLOTS, (0, 0, z))
    lv.mesh("WallThings", G("Furniture_Wall"), SLOTS, (0, 0, z),
            shadow=False)
    lv.mesh("SwingFrame", G("Swing_Frame"), SLOTS, (0, 0, z), tags=["NoGrass"])
    pivot = (SWING[0], SWING[1], z + meadow_z(*SWING) + 250)
    lv.add("StaticMeshActor", "SwingPivot", pivot, (0, 0, 0), (0.05, 0.05, 0.05), ["SwingPivot"],
           components={"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Sphere",
                                                "OverrideMaterials": [M("M_OakFurniture")], "bCastShadow": False}},
           collision=False)
    lv.mesh("SwingSeat", G("Swing_Seat"), SLOTS, pivot, collide=False,
            attach="SwingPivot", collision=False)
    lv.mesh("Mailbox", G("Mailbox_Post"), SLOTS, (0, 0, z),
            tags=["NoGrass"])
    dx, dy = LONE_DOOR
    toward = math.atan2(-dy, -dx)
    door_yaw = math.degrees(toward) - 90  # its face turned toward the house
    lv.mesh("LoneDoor", G("Lone_Door"), SLOTS,
            (dx, dy, z + meadow_z(dx, dy)), (0, door_yaw, 0), tags=["NoGrass"])
    lv.mesh("YardStones", G("Yard_Stone"), SLOTS, (0, 0, z))
    lv.mesh("Shrubs", G("Hill_Shrubs"), SLOTS, (0, 0, z), collide=False)
    lv.mesh("CloudSea", "/Engine/BasicShapes/Plane", ["/Game/Materials/M_CloudSea"], (0, 0, 170000),
            scale=(6000, 6000, 1), tags=["CloudSea"], shadow=False, collide=False)
    # The star dome and the tower clouds are the sky's; the level names them once they exist, so a
    # checkout without them starts without warnings (run this again when they arrive).
    dome = {"bCastShadow": False}
    if os.path.exists(content("Hill", "Meshes", "Star_Dome.obj")):
        dome["StaticMesh"] = "/Game/Hill/Meshes/Star_Dome"
    if os.path.exists(content("Materials", "M_StarDome.json")):
        dome["OverrideMaterials"] = ["/Game/Materials/M_StarDome"]
    lv.add("StaticMeshActor", "StarDome", (0, 0, z), tags=["Stars"], components={"StaticMeshComponent": dome},
           collision=False)

    lv.add("DirectionalLight", "Sun", (0, 0, z + 2000), (-40, -60, 0), tags=["Sun"],
           components={"LightComponent": {"Intensity": 8}})
    lv.add("DirectionalLight", "Moon", (0, 0, z + 2000), (-30, 120, 0), tags=["Moon"],
           components={"LightComponent": {"Intensity": 0.4}})
    cycle = {"Hour": 15.2, "TowerLayerHeightKm": 1.85}
    if os.path.exists(content("Materials", "M_TowerClouds.json")):
        cycle["TowerClouds"] = "/Game/Materials/M_TowerClouds"
    lv.add("CVNDayCycle", "DayCycle", properties=cycle)
    if "TowerClouds" in cycle:
        # the layer the day cycle gives the tower clouds to, 150 m below the meadow
        lv.add("VolumetricCloud", "TowerCloudLayer", (0, 0, 0))
    lv.add("PointLight", "LampFloor", (-20, -300, z + FLOOR + 150), tags=["Lamp"],
           components={"LightComponent": {"AttenuationRadius": 560}})
    lv.add("PointLight", "LampCeiling", (60, -150, z + FLOOR + 230), tags=["Lamp"],
           components={"LightComponent": {"AttenuationRadius": 420}})
    lv.add("PointLight", "PorchLight", (0, 70, z + FLOOR + 225), tags=["Porch"],
           components={"LightComponent": {"AttenuationRadius": 650}})

    sounds = "/Game/Sounds/"

    def s(*names):
        return [sounds + n + "." + n for n in names]

    lv.add("CVNSoundscape", "Soundscape", (0, 0, z + 600), properties={
        "Wind": s("Wind")[0], "Gust": s("Gust")[0], "Crickets": s("Crickets")[0], "Radio": s("Radio")[0],
        "Box": s("Box")[0], "Paper": s("Paper")[0], "Pads": s("Pad0", "Pad1", "Pad2", "Pad3"),
        "Birds": s("Bird0", "Bird1", "Bird2"), "Chimes": s("Chime0", "Chime1", "Chime2", "Chime3"),
        "StepsGrass": s("StepGrass0", "StepGrass1", "StepGrass2"),
        "StepsWood": s("StepWood0", "StepWood1", "StepWood2"),
        "StepsStone": s("StepStone0", "StepStone1", "StepStone2"),
        "RadioLocation": [HOUSE_X[0] + WALL + 18, -295, z + FLOOR + 88],
        "ChimesLocation": [CHIMES[0], CHIMES[1], z + FLOOR + 210]})
    lv.add("CVNGrassField", "HillGrass", properties={
        "Meshes": ["/Game/Hill/Meshes/Grass_Tuft.Grass_Tuft"], "Material": "/Game/Materials/M_GrassBlade",
        "CellSize": 1000, "Spacing": 50, "MinScale": 0.9, "MaxScale": 1.5})

    f = z + FLOOR
    x0 = HOUSE_X[0] + WALL
    lv.spot("SpotPorch", (150, PORCH_Y1 - 22, z + PORCH), "porch", "sit on the porch", 130)
    lv.spot("SpotSwing", (SWING[0], SWING[1], z + meadow_z(*SWING) + 45), "swing", "sit on the swing", 140)
    lv.spot("SpotCups", (-133, -63, f + 84), "cups", "look at the cups", 150)
    lv.spot("SpotNotebook", (209, -97, f + 80), "notebook", "open the notebook", 140)
    lv.spot("SpotCalendar", (x0 + 2, -240, f + 150), "calendar", "read the calendar", 170)
    lv.spot("SpotPainting", (-145, HOUSE_Y[0] + WALL + 5, f + 152), "painting", "look at the painting", 200)
    lv.spot("SpotRadio", (x0 + 18, -295, f + 88), "radio", "radio", 150)
    lv.spot("SpotLamp", (-20, -300, f + 140), "lamp", "lamp", 150)
    lv.spot("SpotBed", (128, -284, f + 55), "bed", "bed", 170)
    lv.spot("SpotSheets", (128, -226, f + 58), "sheets", "", 125, False)
    mx, my = MAILBOX
    lv.spot("SpotMailbox", (mx, my, z + meadow_z(mx, my) + 112), "mailbox", "mailbox", 150)
    ux, uy = math.cos(toward), math.sin(toward)
    lv.spot("SpotLoneDoor", (dx + 20 * ux, dy + 20 * uy, z + meadow_z(dx, dy) + 100), "door:/Game/Dream/Pasture",
            "open the door", 170)
    lv.spot("SpotLoneDoorHear", (dx, dy, z + meadow_z(dx, dy) + 100), "hear:There is no wall around this door.",
            "", 330, False)
    cx, cy = CAIRN
    lv.spot("SpotCairn", (cx, cy, z + meadow_z(cx, cy) + 50),
            "say:Someone stacked these stones. Nobody has knocked them over.", "look at the stones", 150)
    wx, wy = WELL
    foot = PORCH_Y1 + STAIR_RUN * STAIR_STEPS + 90
    lv.spot("SpotWell", (wx, wy, z + meadow_z(wx, wy) + 80),
            "tp:0,%.2f,%.2f,-90,You come up by the front path." % (foot / 100, (z + meadow_z(0, foot) + 92) / 100),
            "look down the well", 170)
    rx, ry = RING
    lv.spot("SpotStoneRing", (rx, ry, z + meadow_z(rx, ry) + 50),
            "warp:1.2,%.2f,%.2f,90,The stones put you down on the porch." % ((HOUSE_Y[1] + 90) / 100,
                                                                           (z + PORCH + 92) / 100), "", 55, False)
    lv.spot("SpotChimes", (CHIMES[0], CHIMES[1] + 120, z + PORCH + 60),
            "hear:The chimes never quite finish their tune.", "", 200, False)
    lv.write(content("Hill", "Hill.json"))


LOOKOUT_TOP = 300.0


def build_lookout(folder):
    """A flat-topped boulder at the rim, 3 m over the meadow, with rough steps up its back."""
    m = Mesh()
    cx, cy = 980.0, 960.0
    rng = random.Random(41)
    sides = 11
    radii = [rng.uniform(95, 120) for _ in range(sides)]
    base = meadow_z(cx, cy) - 30

    def ring(scale, z, k):
        a = 2 * math.pi * k / sides
        r = radii[k % sides] * scale
        return (cx + r * math.cos(a), cy + r * math.sin(a), z)

    levels = [(1.25, base), (1.1, base + 120), (1.0, LOOKOUT_TOP - 25), (0.92, LOOKOUT_TOP)]
    for (s0, z0), (s1, z1) in zip(levels, levels[1:]):
        for k in range(sides):
            m.quad("Rock", ring(s0, z0, k), ring(s0, z0, k + 1), ring(s1, z1, k + 1), ring(s1, z1, k), uv=200)
    m._add("Rock", [(ring(0.92, LOOKOUT_TOP, k), (ring(0.92, 0, k)[0] / 200, ring(0.92, 0, k)[1] / 200), (0, 0, 1))
                    for k in range(sides)])
    # rough steps up from the inner side (toward the house)
    ux, uy = -cx / math.hypot(cx, cy), -cy / math.hypot(cx, cy)
    for k in range(9):
        d = 105 + 30 * k
        sx, sy = cx + ux * d, cy + uy * d
        top = LOOKOUT_TOP - 33 * (k + 1)
        m.box("Rock", (sx - 40, sy - 40, base), (sx + 40, sy + 40, top), uv=200, skip=("bottom",))
    return write_mesh(folder, "Lookout_Stone", m, "The lookout boulder at the rim, where the day starts.")


def main():
    folder = content("Hill", "Meshes")
    write_textures_and_materials()
    tris = build_island(folder) + build_house(folder) + build_furniture(folder) + build_yard(folder)
    tris += build_lookout(folder)
    build_level()
    print("hill: %d triangles of scenery" % tris)


if __name__ == "__main__":
    main()
