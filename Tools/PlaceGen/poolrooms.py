#!/usr/bin/env python3
"""Generates the pool rooms: a foyer, a tiled hall around a pool with steps in and a deep end,
a corridor that goes on a little too long past empty alcoves, and at its end a door on to the
red hills and a stairwell that goes down one flight too many.

Writes Content/Dream/Poolrooms.json and its meshes, materials and textures under
Content/Dream/Pool/. Run from anywhere: python3 Tools/PlaceGen/poolrooms.py
"""
import bisect
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import levelkit as lk  # noqa: E402
from levelkit import face  # noqa: E402
from objkit import Mesh, Noise, write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "Content")
POOL = os.path.join(ROOT, "Dream", "Pool")
GAME = "/Game/Dream/Pool"

# ---- the plan (cm; the deck and the corridor floors are at z 0) ---------------------------
FOYER = (-3000, -2400, -400, 400, 300)  # x0, x1, y0, y1, ceiling
HALL = (-2400, -400, -700, 700, 420)
BASIN = (-2000, -800, -350, 350)  # the pool's inside
SURFACE = -15.0  # the water's surface
SHALLOW, DEEP = -55.0, -145.0  # pool floor heights: 40 cm and 130 cm of water
SLOPE = (-1600, -1150)  # x over which the floor falls from shallow to deep
CORRIDOR = (-400, 2800, -120, 120, 270)
ALCOVES = (200, 800, 1400, 2000)  # centres along the corridor's south side
STAIR_X = 2800  # the first step's edge
RISE, RUN, STEPS = 17.0, 28.0, 40
STAIR_CEILING = 560.0  # above the line of the step edges
LOOP_STEPS = 12  # one loop moves the player up this many steps
BOTTOM_END = STAIR_X + STEPS * RUN + 280


ZONES = (-2400, -1400, -400, 400, 1200, 2000, 2800, 3472)  # x where one part of a mesh ends and the next begins
PIECES = {}  # mesh name -> the names of its parts, one per zone it reaches


def write_zoned(mesh, name, comment):
    """Writes the mesh in parts, one per stretch of the plan, so that each part is drawn with
    only the lights near it."""
    parts = mesh.subdivided(400).partition(lambda c: bisect.bisect(ZONES, c[0]))
    PIECES[name] = []
    for zone in sorted(parts):
        piece = "%s_Z%d" % (name, zone)
        parts[zone].write(os.path.join(POOL, "Meshes", piece + ".obj"), comment)
        PIECES[name].append(piece)


def zoned(actor_name, mesh_name, **kwargs):
    """One level actor for each part of a zoned mesh."""
    return [lk.mesh("%s%d" % (actor_name, i), p(piece), **kwargs) for i, piece in enumerate(PIECES[mesh_name])]


def stair_top(k):
    return -RISE * k


def stair_ceiling(x):
    return STAIR_CEILING - (x - STAIR_X) * RISE / RUN


def p(name):
    return "%s/Meshes/%s.%s" % (GAME, name, name)


def m(name):
    return "%s/Materials/%s.%s" % (GAME, name, name)


# ---- textures and materials -----------------------------------------------------------------

def tiles(path, base, grout, count=8, size=256, seed=1, vary=0.04):
    rng = random.Random(seed)
    cell = size // count
    shade = [[1.0 + rng.uniform(-vary, vary) for _ in range(count)] for _ in range(count)]
    noise = Noise(seed, 32)

    def pixel(x, y):
        gx, gy = x % cell, y % cell
        n = 0.97 + 0.06 * noise.fbm(x / 16.0, y / 16.0, 3)
        if gx < 2 or gy < 2:
            return tuple(c * n for c in grout)
        s = shade[y // cell][x // cell] * n
        # a soft glaze: a touch lighter toward each tile's middle
        edge = min(gx, gy, cell - gx, cell - gy) / (cell / 2)
        s *= 0.96 + 0.05 * min(1.0, edge * 2)
        return tuple(min(1.0, c * s) for c in base)

    write_png(path, size, size, pixel)


def plaster(path, base, size=128, seed=2):
    noise = Noise(seed, 32)
    write_png(path, size, size, lambda x, y: tuple(c * (0.93 + 0.1 * noise.fbm(x / 8.0, y / 8.0)) for c in base))


def materials():
    tex = os.path.join(POOL, "Materials")
    tiles(os.path.join(tex, "T_PoolTile.png"), (0.86, 0.86, 0.8), (0.62, 0.64, 0.6), seed=3)
    tiles(os.path.join(tex, "T_PoolFloorTile.png"), (0.78, 0.79, 0.75), (0.55, 0.56, 0.53), count=4, seed=4)
    tiles(os.path.join(tex, "T_PoolBasinTile.png"), (0.55, 0.8, 0.82), (0.42, 0.62, 0.65), seed=5, vary=0.06)
    plaster(os.path.join(tex, "T_PoolPlaster.png"), (0.84, 0.84, 0.8))
    white = [1, 1, 1, 1]
    lk.material(os.path.join(tex, "M_PoolWallTile.json"), vectors={"BaseColor": white},
                textures={"BaseTexture": GAME + "/Materials/T_PoolTile"})
    lk.material(os.path.join(tex, "M_PoolFloorTile.json"), vectors={"BaseColor": white},
                textures={"BaseTexture": GAME + "/Materials/T_PoolFloorTile"})
    lk.material(os.path.join(tex, "M_PoolBasinTile.json"), vectors={"BaseColor": white},
                textures={"BaseTexture": GAME + "/Materials/T_PoolBasinTile"})
    lk.material(os.path.join(tex, "M_PoolCeiling.json"), vectors={"BaseColor": white},
                textures={"BaseTexture": GAME + "/Materials/T_PoolPlaster"})
    lk.material(os.path.join(tex, "M_PoolCoping.json"), vectors={"BaseColor": [0.3, 0.42, 0.46, 1]})
    lk.material(os.path.join(tex, "M_PoolStripe.json"), vectors={"BaseColor": [0.12, 0.3, 0.4, 1]})
    lk.material(os.path.join(tex, "M_PoolLightPanel.json"), shader="unlit",
                vectors={"BaseColor": [0, 0, 0, 1], "Emissive": [2.2, 2.2, 2.0, 1]})
    lk.material(os.path.join(tex, "M_PoolWater.json"), shader="water", blend="translucent",
                scalars={"Opacity": 0.55}, vectors={"BaseColor": [0.12, 0.42, 0.48, 1]})
    lk.material(os.path.join(tex, "M_PoolGrate.json"), vectors={"BaseColor": [0.2, 0.22, 0.22, 1]})
    lk.material(os.path.join(tex, "M_PoolBench.json"), vectors={"BaseColor": [0.5, 0.36, 0.22, 1]})
    lk.material(os.path.join(tex, "M_PoolDoor.json"), vectors={"BaseColor": [0.42, 0.55, 0.48, 1]})
    lk.material(os.path.join(tex, "M_PoolDoorGap.json"), shader="unlit",
                vectors={"BaseColor": [0, 0, 0, 1], "Emissive": [3.0, 0.7, 0.25, 1]})
    lk.material(os.path.join(tex, "M_PoolBulb.json"), shader="unlit",
                vectors={"BaseColor": [0, 0, 0, 1], "Emissive": [6.0, 5.2, 3.8, 1]})
    lk.material(os.path.join(tex, "M_PoolFrame.json"), vectors={"BaseColor": [0.32, 0.22, 0.14, 1]})


# ---- meshes -----------------------------------------------------------------------------------

def room_shell(mesh, x0, x1, y0, y1, ceiling, openings, wall="Wall", ceil="Ceiling", tile_uv=120):
    """Four walls and a ceiling around [x0, x1] x [y0, y1]; openings: (side, a, b, top) cut a
    doorway from a to b along that side, from the floor to top."""
    sides = {"-x": ((x0, y0), (x0, y1)), "+x": ((x1, y1), (x1, y0)),
             "-y": ((x1, y0), (x0, y0)), "+y": ((x0, y1), (x1, y1))}
    for side, (a, b) in sides.items():
        cuts = sorted(((o[1], o[2], o[3]) for o in openings if o[0] == side), reverse=side in ("+x", "-y"))
        along_x = side in ("-y", "+y")
        start = a[0] if along_x else a[1]
        end = b[0] if along_x else b[1]
        sign = 1 if end > start else -1
        spans, cursor = [], start
        for lo, hi, top in cuts:
            lo, hi = (lo, hi) if sign > 0 else (hi, lo)
            spans.append((cursor, lo, 0.0, ceiling))
            spans.append((lo, hi, top, ceiling))  # the wall over the doorway
            cursor = hi
        spans.append((cursor, end, 0.0, ceiling))
        for s0, s1, z0, z1 in spans:
            if abs(s1 - s0) < 0.5 or z1 - z0 < 0.5:
                continue
            if along_x:
                pa, pb = (s0, a[1]), (s1, a[1])
            else:
                pa, pb = (a[0], s0), (a[0], s1)
            mesh.quad(wall, (pa[0], pa[1], z0), (pb[0], pb[1], z0), (pb[0], pb[1], z1), (pa[0], pa[1], z1), uv=tile_uv)
    mesh.quad(ceil, (x0, y0, ceiling), (x0, y1, ceiling), (x1, y1, ceiling), (x1, y0, ceiling), uv=200)


def floor_slab(mesh, slot, x0, x1, y0, y1, top=0.0, uv=60):
    mesh.quad(slot, (x0, y0, top), (x1, y0, top), (x1, y1, top), (x0, y1, top), uv=uv)


def build_floors():
    floors = Mesh()
    fx0, fx1, fy0, fy1, _ = FOYER
    floor_slab(floors, "Tile", fx0, fx1, fy0, fy1)
    hx0, hx1, hy0, hy1, _ = HALL
    bx0, bx1, by0, by1 = BASIN
    # the deck around the basin, in four slabs
    floor_slab(floors, "Tile", hx0, bx0, hy0, hy1)
    floor_slab(floors, "Tile", bx1, hx1, hy0, hy1)
    floor_slab(floors, "Tile", bx0, bx1, hy0, by0)
    floor_slab(floors, "Tile", bx0, bx1, by1, hy1)
    cx0, cx1, cy0, cy1, _ = CORRIDOR
    floor_slab(floors, "Tile", cx0, cx1, cy0, cy1)
    for c in ALCOVES:
        floor_slab(floors, "Tile", c - 150, c + 150, -420, cy0)
    write_zoned(floors, "Pool_Stone_Floors",
                 "The pool rooms' tiled floors: foyer, deck, corridor and alcoves. Steps on them sound of stone.")

    basin = Mesh()
    steps_end = bx0 + 3 * RUN

    def floor_z(x):
        if x <= SLOPE[0]:
            return SHALLOW
        if x >= SLOPE[1]:
            return DEEP
        return SHALLOW + (DEEP - SHALLOW) * (x - SLOPE[0]) / (SLOPE[1] - SLOPE[0])

    # steps in at the shallow end, the full width of the basin
    for k in range(1, 3):
        basin.box("Basin", (bx0 + (k - 1) * RUN, by0, SHALLOW), (bx0 + k * RUN, by1, -RISE * k), uv=120)
    xs = [steps_end, SLOPE[0], SLOPE[1], bx1]
    inside = ((bx0 + bx1) / 2, 0, -40)
    for a, b in zip(xs, xs[1:]):
        za, zb = floor_z(a), floor_z(b)
        face(basin, "Basin", [(a, by0, za), (b, by0, zb), (b, by1, zb), (a, by1, za)], (a, 0, 100))
    # the basin's walls, facing in, from the deck down to the floor
    face(basin, "Basin", [(bx1, by0, DEEP - 1), (bx1, by1, DEEP - 1), (bx1, by1, 0), (bx1, by0, 0)], inside)
    face(basin, "Basin", [(bx0, by1, SHALLOW - 1), (bx0, by0, SHALLOW - 1), (bx0, by0, 0), (bx0, by1, 0)], inside)
    for y in (by0, by1):
        for a, b in zip([bx0] + xs, xs):
            za, zb = floor_z(a) - 1, floor_z(b) - 1
            face(basin, "Basin", [(a, y, za), (b, y, zb), (b, y, 0), (a, y, 0)], inside)
    # a dark stripe along the deep end's floor, as pools have for swimmers
    basin.box("Stripe", (SLOPE[1] + 20, -15, DEEP), (bx1 - 40, 15, DEEP + 0.6))
    write_zoned(basin, "Pool_Stone_Basin",
                "The pool's basin: two steps in, a shallow end, a slope and a deep end; tiled, so stone.")

    coping = Mesh()
    w = 30
    coping.box("Coping", (bx0 - w, by0 - w, 0), (bx1 + w, by0, 3), skip=("bottom",))
    coping.box("Coping", (bx0 - w, by1, 0), (bx1 + w, by1 + w, 3), skip=("bottom",))
    coping.box("Coping", (bx0 - w, by0, 0), (bx0, by1, 3), skip=("bottom", "+y", "-y"))
    coping.box("Coping", (bx1, by0, 0), (bx1 + w, by1, 3), skip=("bottom", "+y", "-y"))
    write_zoned(coping, "Pool_Stone_Coping",
                 "The pool's edge: a band of darker tile, 3 cm proud of the deck.")

    water = Mesh()
    water.box("Water", (bx0, by0, SURFACE - 2), (bx1, by1, SURFACE), skip=("bottom",), uv=400)
    water.write(os.path.join(POOL, "Meshes", "Pool_Water.obj"), "The pool's water: its top is the surface.")


def build_walls():
    walls = Mesh()
    fx0, fx1, fy0, fy1, fc = FOYER
    room_shell(walls, fx0, fx1, fy0, fy1, fc, [("+x", -100, 100, 240)])
    hx0, hx1, hy0, hy1, hc = HALL
    cx0, cx1, cy0, cy1, cc = CORRIDOR
    room_shell(walls, hx0, hx1, hy0, hy1, hc, [("-x", -100, 100, 240), ("+x", cy0, cy1, cc)])
    corridor = Mesh()
    openings = [("-x", cy0, cy1, cc), ("+x", cy0, cy1, cc)] + [("-y", c - 150, c + 150, 230) for c in ALCOVES]
    room_shell(corridor, cx0, cx1, cy0, cy1, cc, openings)
    for c in ALCOVES:
        room_shell(corridor, c - 150, c + 150, -420, cy0, 230, [("+y", c - 150, c + 150, 230)])
    write_zoned(walls, "Pool_Hall_Walls", "The foyer's and the pool hall's tiled walls and ceilings.")
    write_zoned(corridor, "Pool_Corridor_Walls",
                   "The long corridor and its alcoves: tiled walls and a plaster ceiling.")

    fittings = Mesh()
    # light panels in the ceilings: the rooms are lit evenly from nowhere in particular
    for x in range(-2200, -500, 400):
        for y in (-400, 0, 400):
            fittings.box("Panel", (x - 60, y - 60, hc - 2), (x + 60, y + 60, hc - 0.5))
    for x in range(-250, cx1 - 100, 300):
        fittings.box("Panel", (x - 50, -40, cc - 2), (x + 50, 40, cc - 0.5))
    for x in (-2850, -2550):
        fittings.box("Panel", (x - 50, -50, fc - 2), (x + 50, 50, fc - 0.5))
    # the filter's grate in the deep end's wall, and benches along the hall
    bx0, bx1, by0, by1 = BASIN
    fittings.box("Grate", (bx1 - 1, -40, DEEP + 20), (bx1, 40, DEEP + 50))
    for x in (-2150, -1400, -650):
        fittings.box("Bench", (x - 90, hy1 - 60, 40), (x + 90, hy1 - 20, 45))
        fittings.box("Bench", (x - 80, hy1 - 55, 0), (x - 70, hy1 - 25, 40))
        fittings.box("Bench", (x + 70, hy1 - 55, 0), (x + 80, hy1 - 25, 40))
    for c in ALCOVES:
        fittings.box("Bench", (c - 100, -400, 40), (c + 100, -350, 45))
    write_zoned(fittings, "Pool_Fittings", "Light panels, the filter grate and benches.")


def build_stairs():
    steps = Mesh()
    cx0, cx1, cy0, cy1, cc = CORRIDOR
    for k in range(1, STEPS + 1):
        x0 = STAIR_X + (k - 1) * RUN
        steps.box("Tile", (x0, cy0, stair_top(k) - RISE), (x0 + RUN, cy1, stair_top(k)), uv=60,
                  skip=("-y", "+y", "bottom"))
    bottom = stair_top(STEPS)
    steps.box("Tile", (STAIR_X + STEPS * RUN, cy0, bottom - 20), (BOTTOM_END, cy1, bottom), uv=60)
    # the niche where a door may be, three steps wide, its floor level with step 18
    steps.box("Tile", NICHE_LO, NICHE_HI, uv=60)
    write_zoned(steps, "Pool_Stone_Stairs",
                "The stairwell's flight: 17 cm rises and 28 cm runs, a landing at the foot and the door niche's floor.")

    shell = Mesh()
    x_end = STAIR_X + STEPS * RUN
    low = -60.0

    def under(x):
        return low - (x - STAIR_X) * RISE / RUN

    def inside(x):
        return (x, 0, stair_ceiling(x) - 200)

    def side_wall(y, xa, xb, za=None, zb=None):
        """The stairwell's side wall between xa and xb, from under the steps (or za) up to
        the ceiling (or zb)."""
        lo_a, lo_b = (under(xa), under(xb)) if za is None else (za, za)
        hi_a, hi_b = (stair_ceiling(xa), stair_ceiling(xb)) if zb is None else (zb, zb)
        face(shell, "Wall", [(xa, y, lo_a), (xb, y, lo_b), (xb, y, hi_b), (xa, y, hi_a)], inside((xa + xb) / 2))

    side_wall(cy0, STAIR_X, x_end)
    # the north wall, with the door niche cut out of it
    nx0, nx1 = NICHE_LO[0], NICHE_HI[0]
    nz0, nz1 = NICHE_HI[2], NICHE_HI[2] + 230
    side_wall(cy1, STAIR_X, nx0)
    side_wall(cy1, nx1, x_end)
    side_wall(cy1, nx0, nx1, zb=nz0)
    face(shell, "Wall", [(nx0, cy1, nz1), (nx1, cy1, nz1), (nx1, cy1, stair_ceiling(nx1)), (nx0, cy1, stair_ceiling(nx0))],
         inside((nx0 + nx1) / 2))
    # the niche's inside: back, sides and top
    yb = NICHE_HI[1]
    centre = ((nx0 + nx1) / 2, cy1 + 10, nz0 + 100)
    face(shell, "Wall", [(nx0, yb, nz0), (nx1, yb, nz0), (nx1, yb, nz1), (nx0, yb, nz1)], centre)
    face(shell, "Wall", [(nx0, cy1, nz0), (nx0, yb, nz0), (nx0, yb, nz1), (nx0, cy1, nz1)], centre)
    face(shell, "Wall", [(nx1, cy1, nz0), (nx1, yb, nz0), (nx1, yb, nz1), (nx1, cy1, nz1)], centre)
    face(shell, "Ceiling", [(nx0, cy1, nz1), (nx0, yb, nz1), (nx1, yb, nz1), (nx1, cy1, nz1)], centre)
    # the foot landing's walls and end wall
    foot_top = stair_ceiling(x_end)
    foot = ((x_end + BOTTOM_END) / 2, 0, bottom + 100)
    for y in (cy0, cy1):
        face(shell, "Wall", [(x_end, y, bottom - 20), (BOTTOM_END, y, bottom - 20), (BOTTOM_END, y, foot_top),
                             (x_end, y, foot_top)], foot)
    face(shell, "Wall", [(BOTTOM_END, cy0, bottom - 20), (BOTTOM_END, cy1, bottom - 20), (BOTTOM_END, cy1, foot_top),
                         (BOTTOM_END, cy0, foot_top)], foot)
    # the sloping ceiling over the flight, and the flat one over the foot landing
    face(shell, "Ceiling", [(STAIR_X, cy0, stair_ceiling(STAIR_X)), (STAIR_X, cy1, stair_ceiling(STAIR_X)),
                            (x_end, cy1, foot_top), (x_end, cy0, foot_top)], inside(STAIR_X + 500), uv=200)
    face(shell, "Ceiling", [(x_end, cy0, foot_top), (x_end, cy1, foot_top), (BOTTOM_END, cy1, foot_top),
                            (BOTTOM_END, cy0, foot_top)], foot, uv=200)
    # over the top of the flight the corridor's ceiling meets the stairwell's: a header facing down the stairs
    face(shell, "Wall", [(STAIR_X, cy1, cc), (STAIR_X, cy0, cc), (STAIR_X, cy0, stair_ceiling(STAIR_X)),
                         (STAIR_X, cy1, stair_ceiling(STAIR_X))], inside(STAIR_X + 300))
    write_zoned(shell, "Pool_Stair_Walls", "The stairwell's tiled walls, its door niche and sloping ceiling.")

    frame = Mesh()  # a picture frame's four sides round a 60 x 45 picture, facing -y
    for (a, b) in (((-34, -1, -26.5), (34, 1, -22.5)), ((-34, -1, 22.5), (34, 1, 26.5)),
                   ((-34, -1, -22.5), (-30, 1, 22.5)), ((30, -1, -22.5), (34, 1, 22.5))):
        frame.box("Frame", a, b)
    frame.write(os.path.join(POOL, "Meshes", "Pool_Frame.obj"), "A thin wooden frame for a 60 by 45 picture.")
    window = Mesh()  # a window's frame and cross bars round a 70 x 90 pane
    for (a, b) in (((-39, -2, -49), (39, 2, -45)), ((-39, -2, 45), (39, 2, 49)), ((-39, -2, -45), (-35, 2, 45)),
                   ((35, -2, -45), (39, 2, 45)), ((-1.5, -2, -45), (1.5, 2, 45)), ((-35, -2, -1.5), (35, 2, 1.5))):
        window.box("Frame", a, b)
    window.write(os.path.join(POOL, "Meshes", "Pool_WindowFrame.obj"), "A window frame with a cross, round a 70 by 90 pane.")
    bulb = Mesh()
    bulb.cylinder("Cord", (0, 0), 0.6, 8, 60, sides=4)
    bulb.cylinder("Glass", (0, 0), 5, -4, 8, sides=8)
    bulb.write(os.path.join(POOL, "Meshes", "Pool_Bulb.obj"), "A bare bulb on its cord; the origin is the bulb's middle.")
    door = Mesh()
    door.box("Door", (-45, -2.5, 0), (45, 2.5, 210))
    door.box("Door", (30, -6, 95), (38, -2.5, 100))  # the handle
    door.box("Gap", (-44, -3, 0.5), (44, -2.6, 1.5))  # light under the door
    door.write(os.path.join(POOL, "Meshes", "Pool_Door.obj"), "A painted door 90 by 210, its origin at the foot of its middle, facing -y.")


NICHE_LO = (STAIR_X + 17 * RUN, CORRIDOR[3], stair_top(18) - 20)
NICHE_HI = (STAIR_X + 20 * RUN, CORRIDOR[3] + 45, stair_top(18))


# ---- the level --------------------------------------------------------------------------------

def level():
    a = []
    a.append({"class": "PlayerStart", "name": "PlayerStart", "location": [-2850, 0, 100], "rotation": [0, 0, 0]})
    walls, ceil = m("M_PoolWallTile"), m("M_PoolCeiling")
    a += zoned("Floors", "Pool_Stone_Floors", materials=[m("M_PoolFloorTile")], tags=["Ground"])
    a += zoned("Basin", "Pool_Stone_Basin", materials=[m("M_PoolBasinTile"), m("M_PoolStripe")], tags=["Ground"])
    a += zoned("Coping", "Pool_Stone_Coping", materials=[m("M_PoolCoping")], tags=["Ground"])
    a.append(lk.mesh("Pool", p("Pool_Water"), materials=[m("M_PoolWater")], tags=["Water"], collide=False,
                     shadow=False))
    a += zoned("HallWalls", "Pool_Hall_Walls", materials=[walls, ceil])
    a += zoned("CorridorWalls", "Pool_Corridor_Walls", materials=[walls, ceil])
    a += zoned("Fittings", "Pool_Fittings", materials=[m("M_PoolLightPanel"), m("M_PoolGrate"), m("M_PoolBench")],
               shadow=False)
    a += zoned("Stairs", "Pool_Stone_Stairs", materials=[m("M_PoolFloorTile")], tags=["Ground"])
    a += zoned("StairWalls", "Pool_Stair_Walls", materials=[walls, ceil])
    a.append(actor_water())
    # lights: few and soft, so no room is dark and no light has a source you can point at
    hx0, hx1, hy0, hy1, hc = HALL
    for i, x in enumerate((-1900, -900)):
        a.append(lk.point_light("HallLight%d" % i, (x, 0, hc - 60), 7, 1100))
    a.append(lk.point_light("FoyerLight", (-2700, 0, 240), 5, 600))
    for i, x in enumerate(range(0, CORRIDOR[1], 800)):
        a.append(lk.point_light("CorridorLight%d" % i, (x, 0, 220), 3.5, 600))
    # the door on to the red hills, at the corridor's end beside the top of the stairs
    door_x = 2680
    a.append(lk.mesh("RedHillsDoor", p("Pool_Door"), (door_x, CORRIDOR[3] - 2.5, 0), (0, 0, 0),
                     materials=[m("M_PoolDoor"), m("M_PoolDoorGap")], collide=False))
    a.append(lk.spot("SpotRedHillsDoor", (door_x, CORRIDOR[3] - 30, 100), "door:/Game/Dream/RedHills", "open the door"))
    a.append(lk.spot("HearCorridor", (1700, 0, 100), "hear:The corridor is longer walking back.", radius=200,
                     facing=False))
    a.extend(stairwell())
    a.append(soundscape())
    lk.write_level(os.path.join(ROOT, "Dream", "Poolrooms.json"), a)


def actor_water():
    return lk.actor("CVNWater", "Water")


def stairwell():
    a = []
    cy0, cy1 = CORRIDOR[2], CORRIDOR[3]

    def on_wall(x, north):
        k = int((x - STAIR_X) // RUN) + 1
        return stair_top(k), (cy1 - 1.5 if north else cy0 + 1.5)

    # photos: the picture is the actor's first slot, so the loop can swap it; a frame round each
    photos = [(3080, False), (3400, True), (3600, False)]
    for i, (x, north) in enumerate(photos):
        z, y = on_wall(x, north)
        yaw = 0 if north else 180
        a.append(lk.mesh("LoopPhoto%d" % i, "/Engine/BasicShapes/Cube", (x, y, z + 150), (0, 0, 0), (0.6, 0.01, 0.45),
                         materials=["/Game/Dream/Materials/M_Painted%d" % i], tags=["LoopPhoto"], collide=False,
                         shadow=False))
        a.append(lk.mesh("LoopPhotoFrame%d" % i, p("Pool_Frame"), (x, y, z + 150), (0, yaw, 0),
                         materials=[m("M_PoolFrame")], collide=False, shadow=False))
    windows = [(3150, True), (3480, False)]
    for i, (x, north) in enumerate(windows):
        z, y = on_wall(x, north)
        yaw = 0 if north else 180
        a.append(lk.mesh("LoopWindow%d" % i, "/Engine/BasicShapes/Cube", (x, y, z + 160), (0, 0, 0), (0.7, 0.01, 0.9),
                         materials=["/Game/Dream/Materials/M_StairWindow"], tags=["LoopWindow"], collide=False,
                         shadow=False))
        a.append(lk.mesh("LoopWindowFrame%d" % i, p("Pool_WindowFrame"), (x, y, z + 160), (0, yaw, 0),
                         materials=[m("M_PoolFrame")], collide=False, shadow=False))
    # bulbs every twelve steps, so a loop lands the player under the same pattern
    for i in range(4):
        x = STAIR_X + 100 + i * LOOP_STEPS * RUN
        z = stair_ceiling(x) - 70
        a.append(lk.point_light("LoopBulb%d" % i, (x, 0, z), 4, 900, tags=["LoopBulb"]))
        a.append(lk.mesh("LoopBulbGlass%d" % i, p("Pool_Bulb"), (x, 0, z), materials=[m("M_PoolFrame"), m("M_PoolBulb")],
                         collide=False, shadow=False))
    # the door that is there only after enough loops, and its spot
    nx = (NICHE_LO[0] + NICHE_HI[0]) / 2
    a.append(lk.mesh("LoopDoorLeaf", p("Pool_Door"), (nx, NICHE_HI[1] - 3, NICHE_HI[2]), (0, 180, 0),
                     materials=[m("M_PoolDoor"), m("M_PoolDoorGap")], tags=["LoopDoor"]))
    a.append(lk.spot("SpotLoopDoor", (nx, NICHE_HI[1] - 20, NICHE_HI[2] + 100), "door:/Game/Dream/Pasture",
                     "open the door", tags=["LoopDoor"]))
    loop_lo = STAIR_X + 24 * RUN
    loop_hi = STAIR_X + 26 * RUN
    a.append(lk.actor("CVNStairLoop", "StairLoop", props={
        "LoopMin": [loop_lo, cy0, stair_top(27) - 20],
        "LoopMax": [loop_hi, cy1, stair_top(23) + 60],
        "Offset": [-LOOP_STEPS * RUN, 0, LOOP_STEPS * RISE],
        "ResetBelowZ": stair_top(34),
        "AreaMin": [STAIR_X - 10, cy0 - 5, -1000],
        "AreaMax": [BOTTOM_END + 10, NICHE_HI[1] + 5, 700],
        "Photos": ["/Game/Dream/Materials/M_Painted0", "/Game/Dream/Materials/M_Painted1",
                   "/Game/Dream/Materials/M_Painted2", "/Game/Dream/Materials/M_Painted3"],
        "DoorAt": 9,
        "Lines": ["2|The water sounds farther away than it did.", "4|Didn't you pass that window already?",
                  "6|The stairs go on the way a held breath does.", "9|There is a door now."],
    }))
    return a


def soundscape():
    s = "/Game/Dream/Sound/%s.%s"
    steps = [s % ("StepTile%d" % i, "StepTile%d" % i) for i in range(3)]
    bx1 = BASIN[1]
    return lk.actor("CVNSoundscape", "Soundscape", (-1500, 0, 200), props={
        "Wind": s % ("PoolTone", "PoolTone"),
        "Radio": s % ("PoolFilter", "PoolFilter"),
        "Paper": "/Game/Sounds/Paper.Paper",
        "Birds": [s % ("Drip%d" % i, "Drip%d" % i) for i in range(3)],
        "StepsGrass": steps,
        "StepsWood": steps,
        "StepsStone": steps,
        "RadioLocation": [bx1 - 10, 0, DEEP + 35],
    })


def main():
    materials()
    build_floors()
    build_walls()
    build_stairs()
    level()
    print("pool rooms written")


if __name__ == "__main__":
    main()
