#!/usr/bin/env python3
"""The pasture: a wide sunlit meadow in late afternoon. A farmhouse with windows and picture
frames past x 1900 m, a pond with a deeper middle and a sandy shore, a stray door frame that
leads somewhere else, and a path west over a stile, past fences and trees, into the open
meadows (inside |x|, |y| < 1400 m) where a door on to the pool rooms stands.
Writes meshes, textures, materials and Content/Dream/Pasture.json; standard library only.

    python3 Tools/PlaceGen/pasture.py

Numbers the game reads from the level:
- walking questions come only inside |x| < 140000 and |y| < 140000;
- the photo dialog and the frames' pictures belong to the house zone, x >= 190000;
- wading slows the player where the water is more than 45 cm above the feet (the pond's
  middle is 75 cm deep); the pond's bed is sand, so it takes footprints;
- footsteps: "House_" meshes are wood, "Stone" meshes stone, "sand" sand, the rest grass;
- grass blades grow on ground tagged "GrassGround" below z 2000 m, not in "NoGrass" boxes.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from objkit import Mesh, Noise  # noqa: E402
from hill import (Level, blob, content, fabric_texture, gable_end, gable_roof, grass_texture, material,  # noqa: E402
                  mix, picture, planks_texture, shingles_texture, siding_texture, smoothstep, stone_texture,
                  texture, wall_x, wall_y, window, write_mesh)

# ---- the land ------------------------------------------------------------------------------

X0, X1, Y0, Y1 = 124000.0, 198000.0, -16000.0, 16000.0
CELL = 1000.0
HOME = (183000.0, 195000.0, -5500.0, 5500.0)  # flat around the house, the pond and the doors
POND_RECT = (186000.0, 189000.0, 1000.0, 4000.0)
POND_C, POND_R = (187500.0, 2500.0), (900.0, 700.0)
WATER_Z = -10.0
HOUSE_AT = (190600.0, 0.0)
FLOOR = 20.0
rolling_noise = Noise(51, 64)


def land_z(x, y):
    """The meadow's height: rolling ground, flat at home, rising into low hills at the edges."""
    hx0, hx1, hy0, hy1 = HOME
    d = max(hx0 - x, 0.0, x - hx1, hy0 - y, 0.0, y - hy1)
    w = smoothstep(d / 4000.0)
    z = w * 260.0 * (rolling_noise.fbm(x / 9000.0 + 5, y / 9000.0 + 5, 3) - 0.5)
    z += 1100.0 * smoothstep((abs(y) - 11000.0) / 5000.0)
    z += 1100.0 * smoothstep((130000.0 - x) / 6000.0)
    z += 500.0 * smoothstep((x - 195500.0) / 2500.0)
    return z


def surface_z(x, y):
    """The meadow mesh's own height at (x, y): its quads are split 0-1-2 and 0-2-3."""
    i, j = math.floor((x - X0) / CELL), math.floor((y - Y0) / CELL)
    fx, fy = (x - X0) / CELL - i, (y - Y0) / CELL - j
    ax, ay = X0 + i * CELL, Y0 + j * CELL
    z00, z10 = land_z(ax, ay), land_z(ax + CELL, ay)
    z11, z01 = land_z(ax + CELL, ay + CELL), land_z(ax, ay + CELL)
    if fx >= fy:  # triangle (0,0) (1,0) (1,1)
        return z00 + fx * (z10 - z00) + fy * (z11 - z10)
    return z00 + fy * (z01 - z00) + fx * (z11 - z01)


def in_pond_rect(x, y):
    return POND_RECT[0] <= x <= POND_RECT[1] and POND_RECT[2] <= y <= POND_RECT[3]


def pond_r(x, y):
    return math.hypot((x - POND_C[0]) / POND_R[0], (y - POND_C[1]) / POND_R[1])


def pond_z(x, y):
    """The pond's bed: 75 cm deep in the middle, the shore rising softly to the meadow."""
    r = pond_r(x, y)
    if r < 1.0:
        return WATER_Z - 75.0 * (1 - r * r)
    return WATER_Z * (1 - smoothstep((r - 1.0) / 0.4))


def ground_z(x, y):
    return pond_z(x, y) if in_pond_rect(x, y) else surface_z(x, y)


def build_land(folder):
    tris = 0
    meadow = Mesh()
    nx, ny = int((X1 - X0) / CELL), int((Y1 - Y0) / CELL)
    for i in range(nx):
        for j in range(ny):
            x, y = X0 + i * CELL, Y0 + j * CELL
            if in_pond_rect(x + CELL / 2, y + CELL / 2):
                continue
            corners = [(x, y), (x + CELL, y), (x + CELL, y + CELL), (x, y + CELL)]
            pts = [(cx, cy, land_z(cx, cy)) for cx, cy in corners]
            e = 50.0

            def nrm(cx, cy):
                dx = land_z(cx + e, cy) - land_z(cx - e, cy)
                dy = land_z(cx, cy + e) - land_z(cx, cy - e)
                length = math.sqrt(dx * dx + dy * dy + 4 * e * e)
                return (-dx / length, -dy / length, 2 * e / length)

            meadow._add("Grass", [(p, (p[0] / 400.0, p[1] / 400.0), nrm(p[0], p[1])) for p in pts])
    tris += write_mesh(folder, "Pasture_Meadow", meadow, "The pasture's meadow, 740 by 320 m, with a hole for the pond.")

    bed = Mesh()
    step = 75.0
    px0, px1, py0, py1 = POND_RECT
    for i in range(int((px1 - px0) / step)):
        for j in range(int((py1 - py0) / step)):
            x, y = px0 + i * step, py0 + j * step
            pts = [(cx, cy, pond_z(cx, cy)) for cx, cy in ((x, y), (x + step, y), (x + step, y + step), (x, y + step))]
            slot = "Sand" if pond_r(x + step / 2, y + step / 2) < 1.45 else "Grass"
            bed.quad(slot, *pts, uv=400.0 if slot == "Grass" else 200.0)
    tris += write_mesh(folder, "Pond_Sand", bed, "The pond's sandy bed and shore, meeting the meadow at its edges.")

    water = Mesh()
    sides = 40
    ring = [(POND_C[0] + (POND_R[0] + 15) * math.cos(2 * math.pi * k / sides),
             POND_C[1] + (POND_R[1] + 15) * math.sin(2 * math.pi * k / sides), WATER_Z) for k in range(sides)]
    for k in range(sides):
        water.tri("Water", (POND_C[0], POND_C[1], WATER_Z), ring[k], ring[(k + 1) % sides], uv=500.0)
    tris += write_mesh(folder, "Pond_Water", water, "The pond's still surface, 10 cm below the meadow.")

    hills = Mesh()
    for (cx, cy), radius, height in (((158000.0, 62000.0), 42000.0, 7000.0), ((118000.0, -48000.0), 36000.0, 5200.0),
                                     ((205000.0, 30000.0), 26000.0, 3800.0)):
        rings, sides = 7, 28
        for i in range(rings):
            for k in range(sides):
                def p(ii, kk):
                    r = radius * ii / rings
                    a = 2 * math.pi * kk / sides
                    return (cx + r * math.cos(a), cy + r * math.sin(a),
                            -300 + height * (1 - smoothstep(ii / rings)) * (0.9 + 0.1 * math.cos(3 * a)))
                q = [p(i, k), p(i + 1, k), p(i + 1, k + 1), p(i, k + 1)]
                if i == 0:
                    hills.tri("FarGrass", q[0], q[1], q[2], uv=4000.0)
                else:
                    hills.quad("FarGrass", *q, uv=4000.0)
    tris += write_mesh(folder, "Far_Hills", hills, "Hills far off beyond the pasture's edges.")
    return tris


# ---- the path and what stands along it ------------------------------------------------------

PATH = [(188980.0, -110.0), (188700.0, -150.0), (187600.0, -600.0), (185500.0, -900.0), (182000.0, -1400.0), (178000.0, -600.0),
        (174000.0, 900.0), (169000.0, 2200.0), (164000.0, 1900.0), (160000.0, 900.0), (156000.0, -600.0),
        (151000.0, -1500.0), (146000.0, -700.0), (141000.0, 900.0), (136500.0, 1800.0), (132800.0, 2000.0)]
STILE_X = 160000.0
POOL_DOOR = (132400.0, 2000.0)


def path_points(spacing=400.0):
    """The path's centre line, a smooth curve through PATH sampled every `spacing` cm."""
    pts = []
    for k in range(len(PATH) - 1):
        p0 = PATH[max(k - 1, 0)]
        p1, p2 = PATH[k], PATH[k + 1]
        p3 = PATH[min(k + 2, len(PATH) - 1)]
        n = max(2, int(math.hypot(p2[0] - p1[0], p2[1] - p1[1]) / spacing))
        for s in range(n):
            t = s / n
            t2, t3 = t * t, t * t * t
            pts.append(tuple(0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3)
                             for a, b, c, d in zip(p0, p1, p2, p3)))
    pts.append(PATH[-1])
    return pts


def build_path(folder):
    """A strip along the centre line, its sides mitred at each point so the quads of a bend
    share their edges instead of overlapping."""
    m = Mesh()
    pts = path_points()
    half = 75.0
    sides = []
    for k, (x, y) in enumerate(pts):
        ax, ay = pts[max(k - 1, 0)]
        bx, by = pts[min(k + 1, len(pts) - 1)]
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * half, dx / length * half
        sides.append(((x - nx, y - ny), (x + nx, y + ny)))
    for k in range(len(pts) - 1):
        if abs(pts[k][0] - STILE_X) < 300 or abs(pts[k + 1][0] - STILE_X) < 300:
            continue  # the stile carries the path over the fence
        (r0, l0), (r1, l1) = sides[k], sides[k + 1]
        quad = [(x, y, ground_z(x, y) + 5.0) for x, y in (r0, r1, l1, l0)]
        m.quad("Dirt", *quad, uv=300.0)
    return write_mesh(folder, "Pasture_Path", m, "The worn path from the house west to the far meadows.")


def fence_line(m, points, post_every=300.0):
    """Posts and two rails along a polyline, each post standing on the meadow."""
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        length = math.hypot(bx - ax, by - ay)
        n = max(1, int(round(length / post_every)))
        for s in range(n):
            t0, t1 = s / n, (s + 1) / n
            x0, y0 = ax + (bx - ax) * t0, ay + (by - ay) * t0
            x1, y1 = ax + (bx - ax) * t1, ay + (by - ay) * t1
            z0, z1 = ground_z(x0, y0), ground_z(x1, y1)
            m.box("Post", (x0 - 6, y0 - 6, z0 - 30), (x0 + 6, y0 + 6, z0 + 115), uv=100, skip=("bottom",))
            ux, uy = (x1 - x0) / (length / n), (y1 - y0) / (length / n)
            for h in (55.0, 100.0):
                a = (x0 + ux * 6 - uy * 3, y0 + uy * 6 + ux * 3, z0 + h)
                b = (x1 - ux * 6 - uy * 3, y1 - uy * 6 + ux * 3, z1 + h)
                c = (x1 - ux * 6 + uy * 3, y1 - uy * 6 - ux * 3, z1 + h)
                d = (x0 + ux * 6 + uy * 3, y0 + uy * 6 - ux * 3, z0 + h)
                for lo, hi in ((0.0, 12.0),):
                    top = [(p[0], p[1], p[2] + hi) for p in (a, b, c, d)]
                    bot = [(p[0], p[1], p[2] + lo) for p in (a, b, c, d)]
                    m.quad("Rail", top[0], top[3], top[2], top[1], uv=150)
                    m.quad("Rail", bot[0], bot[1], top[1], top[0], uv=150)
                    m.quad("Rail", bot[2], bot[3], top[3], top[2], uv=150)


def build_fences(folder):
    m = Mesh()
    stile_y = stile_crossing()
    fence_line(m, [(STILE_X, Y0 + 200), (STILE_X, stile_y - 58)])
    fence_line(m, [(STILE_X, stile_y + 58), (STILE_X, Y1 - 200)])
    # a paddock by the house and fences beside the path's bends
    fence_line(m, [(184000.0, 5200.0), (176000.0, 5600.0), (171000.0, 4600.0)])
    fence_line(m, [(183000.0, -3000.0), (178000.0, -2400.0), (173000.0, -1000.0)])
    fence_line(m, [(150000.0, -3400.0), (144000.0, -2600.0), (140000.0, -1200.0)])
    tris = write_mesh(folder, "Fence_Wood", m, "Post-and-rail fences: one across the whole meadow, others by the path.")

    stile = Mesh()
    z = ground_z(STILE_X, stile_y)
    for side in (-1, 1):
        for inner, outer, h in ((65.0, 95.0, 28.0), (35.0, 65.0, 56.0)):
            a, b = STILE_X + side * inner, STILE_X + side * outer
            stile.box("Step", (min(a, b), stile_y - 50, z - 10), (max(a, b), stile_y + 50, z + h), uv=100,
                      skip=("bottom",))
    stile.box("Step", (STILE_X - 35, stile_y - 50, z - 10), (STILE_X + 35, stile_y + 50, z + 82), uv=100,
              skip=("bottom",))
    # posts either side of the plank close the fence's gap; two of them rise as handholds
    stile.box("Post", (STILE_X - 6, stile_y - 51, z - 10), (STILE_X + 6, stile_y - 39, z + 74), uv=100)
    stile.box("Post", (STILE_X - 6, stile_y + 39, z - 10), (STILE_X + 6, stile_y + 51, z + 74), uv=100)
    for dy in (-50, 44):
        stile.box("Post", (STILE_X - 4, stile_y + dy, z + 82), (STILE_X + 4, stile_y + dy + 6, z + 170), uv=100)
    tris += write_mesh(folder, "House_Stile", stile, "The stile over the long fence: two steps up, a plank, two down.")
    return tris


def stile_crossing():
    pts = path_points(50.0)
    best = min(pts, key=lambda p: abs(p[0] - STILE_X))
    return best[1]


def build_tree(folder):
    m = Mesh()
    m.cylinder("Bark", (0.0, 0.0), 22, -20, 330, sides=8, uv=100, caps=False)
    for a, l in ((0.0, 1.0), (2.2, 0.8), (4.1, 0.9)):
        bx, by = 90 * math.cos(a) * l, 90 * math.sin(a) * l
        m.quad("Bark", (-8, -8, 250), (8, 8, 250), (bx + 6, by + 6, 360), (bx - 6, by - 6, 360))
    rng = random.Random(61)
    for cx, cy, cz, r in ((0, 0, 480, 230), (110, 60, 420, 170), (-100, 40, 430, 160), (20, -110, 440, 170),
                          (-30, 20, 610, 150)):
        blob(m, "Leaves", (cx, cy, cz), r, rng)
    return write_mesh(folder, "Tree_Oak", m, "A broad tree: a trunk, three boughs and a crown of leafy lumps.")


TREES = [(184500.0, 2200.0, 1.1), (183800.0, -2100.0, 0.9), (179000.0, 1300.0, 1.2), (175500.0, -1800.0, 1.0),
         (170500.0, 3600.0, 1.3), (166500.0, 300.0, 1.0), (161500.0, 3000.0, 1.15), (157500.0, -2300.0, 1.0),
         (152500.0, 400.0, 1.25), (147500.0, -2200.0, 0.95), (143000.0, 2600.0, 1.1), (137500.0, 3300.0, 1.3),
         (134000.0, 300.0, 1.05), (192500.0, 2600.0, 1.2), (192200.0, -2700.0, 1.0), (168000.0, 7800.0, 1.4),
         (155000.0, -8000.0, 1.3), (145000.0, 9000.0, 1.2)]


# ---- the farmhouse --------------------------------------------------------------------------

FARM_HALF_W, FARM_HALF_D = 400.0, 400.0
WALL = 14.0
CEILING = 260.0


def build_farmhouse(folder):
    """Built facing +y in its own frame; the level turns it to face -x (the arrival)."""
    tris = 0
    x0, x1, y0, y1 = -FARM_HALF_W, FARM_HALF_W, -FARM_HALF_D, FARM_HALF_D
    zf, zc = FLOOR, FLOOR + CEILING
    floor = Mesh()
    floor.box("Boards", (x0 + WALL, y0 + WALL, -10), (x1 - WALL, y1 - WALL, zf), uv=160, skip=("bottom",))
    floor.box("Boards", (-90, y1, -10), (90, y1 + 60, zf - 1), uv=160, skip=("bottom",))  # doorstep
    tris += write_mesh(folder, "House_FarmFloor", floor, "The farmhouse floor and its doorstep.")

    walls = Mesh()
    door = (-48.0, 48.0, zf, zf + 212)
    win = lambda a, b: (a, b, zf + 80, zf + 200)  # noqa: E731
    base = -20.0
    wall_x(walls, "Siding", x0, x1, y1 - WALL, y1, base, zc, [door, win(-300, -180), win(180, 300)], uv=160)
    wall_x(walls, "Siding", x0, x1, y0, y0 + WALL, base, zc, [win(-60, 60)], uv=160)
    wall_y(walls, "Siding", y0 + WALL, y1 - WALL, x0, x0 + WALL, base, zc, [win(-250, -130), win(130, 250)], uv=160)
    wall_y(walls, "Siding", y0 + WALL, y1 - WALL, x1 - WALL, x1, base, zc, [win(-250, -130), win(130, 250)], uv=160)
    walls.box("Boards", (x0 + WALL, y0 + WALL, zc - 4), (x1 - WALL, y1 - WALL, zc), uv=160, skip=("top",))
    for a in ((door[0] - 9, door[0]), (door[1], door[1] + 9)):
        walls.box("Trim", (a[0], y1, zf), (a[1], y1 + 3, door[3] + 9), uv=50, skip=("-y",))
    walls.box("Trim", (door[0], y1, door[3]), (door[1], y1 + 3, door[3] + 9), uv=50, skip=("-y",))
    for cx in (x0 - 1, x1 - 13):
        for cy in (y0 - 1, y1 - 13):
            walls.box("Trim", (cx, cy, base), (cx + 14, cy + 14, zc), uv=50, skip=("bottom", "top"))
    zr = gable_roof(walls, "Roof", "Trim", x1 + 45, y0 - 45, y1 + 45, zc - 4, 38.0)
    shoulder = 45 * math.tan(math.radians(38.0)) - 6
    gable_end(walls, "Siding", x1, y1, zc, shoulder, zr - 3, 1)
    gable_end(walls, "Siding", x1, y0, zc, shoulder, zr - 3, -1)
    walls.box("Brick", (150, -200, zc + 120), (210, -140, zr + 70), uv=100, skip=("bottom",))
    tris += write_mesh(folder, "House_FarmWalls", walls, "The farmhouse walls, windows' openings, roof and chimney.")

    glass = Mesh()
    for a, b in ((-300, -180), (180, 300)):
        window(glass, "Frame", "Glass", "x", y1 - WALL / 2, a, b, zf + 80, zf + 200, WALL)
    window(glass, "Frame", "Glass", "x", y0 + WALL / 2, -60, 60, zf + 80, zf + 200, WALL)
    for plane in (x0 + WALL / 2, x1 - WALL / 2):
        for a, b in ((-250, -130), (130, 250)):
            window(glass, "Frame", "Glass", "y", plane, a, b, zf + 80, zf + 200, WALL)
    tris += write_mesh(folder, "House_FarmWindows", glass, "The farmhouse's window frames and panes.")

    inside = Mesh()
    # a long table with a bench, a dresser, a rag rug and a ceiling lamp
    inside.box("Wood", (-120, -60, zf + 74), (120, 40, zf + 79), uv=100)
    for lx in (-112, 104):
        for ly in (-52, 26):
            inside.box("Wood", (lx, ly, zf), (lx + 8, ly + 8, zf + 74), uv=50, skip=("bottom", "top"))
    inside.box("Wood", (-110, 70, zf + 44), (110, 100, zf + 48), uv=100)
    for lx in (-104, 96):
        inside.box("Wood", (lx, 74, zf), (lx + 8, 96, zf + 44), uv=50, skip=("bottom",))
    inside.box("Wood", (x1 - WALL - 50, -200, zf), (x1 - WALL, 40, zf + 95), uv=100, skip=("bottom",))
    inside.box("Rug", (-180, -160, zf), (180, 160, zf + 1.2), uv=120, skip=("bottom",))
    inside.cylinder("Wood", (0, -10), 1.0, zc - 60, zc - 4, sides=5, uv=20, caps=False)
    inside.cylinder("Shade", (0, -10), 22, zc - 72, zc - 60, sides=10, uv=50)
    inside.cylinder("Pitcher", (-40, -10), 7, zf + 79, zf + 100, sides=10, uv=30)
    tris += write_mesh(folder, "House_FarmFurniture", inside, "The farmhouse table, bench, dresser, rug, lamp and pitcher.")
    return tris


def build_doors(folder):
    """A door frame standing alone with its leaf shut (the doors home and on), and the stray
    frame the portal's mouths sit in (open, a little weathered)."""
    tris = 0
    lone = Mesh()
    lone.box("Frame", (-58, -8, -20), (-47, 8, 224), uv=50, skip=("bottom",))
    lone.box("Frame", (47, -8, -20), (58, 8, 224), uv=50, skip=("bottom",))
    lone.box("Frame", (-64, -10, 214), (64, 10, 228), uv=50)
    lone.box("Frame", (-47, -6, -2), (47, 6, 3), uv=50)
    lone.box("Leaf", (-46, -3, 3), (46, 3, 213), uv=100)
    for z in (35, 125):
        for s in (-1, 1):
            lone.box("Panel", (-35, min(s * 3, s * 4.2), z), (35, max(s * 3, s * 4.2), z + 72), uv=100)
    lone.box("Knob", (33, -7, 102), (39, 7, 108), uv=10)
    tris += write_mesh(folder, "Door_Standing", lone, "A door in a frame with no wall, its face along -y and +y.")

    stray = Mesh()
    # a frame for a portal mouth 99 wide and 215 tall whose lower edge is 10 above the ground,
    # with no sill to trip over; the frame's plane is x = 0
    stray.box("Frame", (-9, -62, -20), (9, -50, 234), uv=50, skip=("bottom",))
    stray.box("Frame", (-9, 50, -20), (9, 62, 234), uv=50, skip=("bottom",))
    stray.box("Frame", (-11, -68, 226), (11, 68, 240), uv=50)
    tris += write_mesh(folder, "Door_StrayFrame", stray, "The stray door's frame, standing round a portal mouth.")
    return tris


# ---- textures and materials ---------------------------------------------------------------

def portrait_texture(path, seed, bg, coat, skin=(0.62, 0.48, 0.38)):
    """A painted stranger: head and shoulders against a plain ground, soft brush noise."""
    n = Noise(seed, 32)
    rng = random.Random(seed)
    hair = rng.choice([(0.2, 0.14, 0.1), (0.35, 0.25, 0.15), (0.55, 0.5, 0.45), (0.12, 0.1, 0.09)])
    tilt = rng.uniform(-0.04, 0.04)

    def px(u, v):
        g = n.fbm(u * 32, v * 32, 3)
        c = mix(bg, tuple(x * 0.7 for x in bg), v)
        hx, hy = 0.5 + tilt, 0.4
        dh = ((u - hx) / 0.15) ** 2 + ((v - hy) / 0.2) ** 2
        shoulders = v > 0.68 and abs(u - 0.5) < 0.2 + (v - 0.68) * 1.6
        if shoulders:
            c = coat
        if dh < 1.0:
            c = skin if v > hy - 0.12 or dh > 0.85 else hair
            if v < hy - 0.08 and dh > 0.5:
                c = hair
        if 0.6 < v < 0.7 and abs(u - 0.5) < 0.05:
            c = skin
        return tuple(min(0.85, x * (0.88 + 0.24 * g)) for x in c)

    texture(path, 256, px)


def sand_texture(path, base=(0.68, 0.6, 0.44), seed=73):
    """Fine wet sand: soft ripples, darker hollows and bright grains."""
    n, grain = Noise(seed, 16), Noise(seed + 1, 128)
    rng = random.Random(seed)
    specks = {(rng.randrange(256), rng.randrange(256)) for _ in range(900)}

    def px(u, v):
        g = n.fbm(u * 16, v * 16, 3)
        ripple = 0.92 + 0.08 * math.sin((v + 0.15 * g) * math.pi * 2 * 10)
        k = ripple * (0.82 + 0.3 * g) * (0.92 + 0.12 * grain.at(u * 128, v * 128))
        if (int(u * 256), int(v * 256)) in specks:
            k *= 1.18
        return tuple(min(0.85, c * k) for c in base)

    texture(path, 256, px)


def write_textures_and_materials():
    tex = content("Dream", "Textures")
    mat = content("Dream", "Materials")
    grass_texture(os.path.join(tex, "T_PastureGrass.png"), base=(0.3, 0.5, 0.12), seed=71, dry=(0.6, 0.56, 0.22))
    grass_texture(os.path.join(tex, "T_FarGrass.png"), base=(0.3, 0.46, 0.2), seed=72, dry=(0.45, 0.5, 0.3))
    sand_texture(os.path.join(tex, "T_Sand.png"))
    stone_texture(os.path.join(tex, "T_Dirt.png"), base=(0.48, 0.38, 0.26), seed=74, cells=20)
    planks_texture(os.path.join(tex, "T_FarmBoards.png"), base=(0.46, 0.32, 0.2), seed=75)
    planks_texture(os.path.join(tex, "T_Weathered.png"), base=(0.5, 0.46, 0.4), boards=4, seed=76)
    siding_texture(os.path.join(tex, "T_FarmSiding.png"), base=(0.62, 0.24, 0.17), seed=77)
    shingles_texture(os.path.join(tex, "T_FarmRoof.png"), base=(0.3, 0.3, 0.32), seed=78)
    stone_texture(os.path.join(tex, "T_Brick.png"), base=(0.5, 0.26, 0.18), seed=79, cells=8)
    fabric_texture(os.path.join(tex, "T_Rug.png"), base=(0.5, 0.36, 0.28), stripe=(0.3, 0.38, 0.5), stripes=9, seed=80)
    bark, leaves = Noise(81, 32), Noise(82, 32)
    texture(os.path.join(tex, "T_Bark.png"), 128, lambda u, v: tuple(
        c * (0.6 + 0.5 * bark.fbm(u * 32, v * 8, 3)) for c in (0.34, 0.27, 0.2)))
    texture(os.path.join(tex, "T_Leaves.png"), 128, lambda u, v: tuple(
        c * (0.55 + 0.6 * leaves.fbm(u * 32, v * 32, 4)) for c in (0.2, 0.38, 0.12)))
    portraits = [((0.5, 0.56, 0.48), (0.22, 0.25, 0.34)), ((0.66, 0.58, 0.44), (0.4, 0.2, 0.16)),
                 ((0.42, 0.48, 0.58), (0.3, 0.3, 0.28)), ((0.6, 0.5, 0.5), (0.2, 0.32, 0.24))]
    t = "/Game/Dream/Textures/"
    materials = {
        "M_PastureGrass": dict(tex=t + "T_PastureGrass"),
        "M_PastureFarGrass": dict(tex=t + "T_FarGrass"),
        "M_PondSand": dict(tex=t + "T_Sand"),
        "M_PathDirt": dict(tex=t + "T_Dirt"),
        "M_FarmBoards": dict(tex=t + "T_FarmBoards"),
        "M_FenceWood": dict(tex=t + "T_Weathered"),
        "M_FarmSiding": dict(tex=t + "T_FarmSiding"),
        "M_FarmRoof": dict(tex=t + "T_FarmRoof"),
        "M_FarmBrick": dict(tex=t + "T_Brick"),
        "M_FarmTrim": dict(color=(0.74, 0.72, 0.66, 1)),
        "M_FarmGlass": dict(color=(0.05, 0.07, 0.08, 1), emissive=(0.02, 0.025, 0.03, 1)),
        "M_FarmFurniture": dict(tex=t + "T_FarmBoards", color=(0.85, 0.8, 0.75, 1)),
        "M_FarmRug": dict(tex=t + "T_Rug"),
        "M_FarmShade": dict(color=(0.75, 0.66, 0.45, 1), emissive=(0.15, 0.1, 0.05, 1)),
        "M_Pitcher": dict(color=(0.62, 0.66, 0.7, 1)),
        "M_Bark": dict(tex=t + "T_Bark"),
        "M_Leaves": dict(tex=t + "T_Leaves"),
        "M_HomeDoorPaint": dict(tex=t + "T_Weathered", color=(0.8, 1.05, 1.3, 1)),
        "M_PoolDoorPaint": dict(tex=t + "T_Weathered", color=(0.85, 1.4, 1.35, 1)),
        "M_DoorFrameWhite": dict(color=(0.7, 0.68, 0.62, 1)),
        "M_DoorKnob": dict(color=(0.55, 0.42, 0.18, 1)),
    }
    for name, kw in materials.items():
        material(os.path.join(mat, name + ".json"), **kw)
    for k, (bg, coat) in enumerate(portraits):
        portrait_texture(os.path.join(tex, "T_Stranger%d.png" % k), 90 + k, bg, coat)
        write_painted(os.path.join(mat, "M_Stranger%d.json" % k), t + "T_Stranger%d" % k)


def write_painted(path, tex):
    """A frame's painted picture, drawn like a photo (the same crop parameter, full window)."""
    with open(path, "w") as f:
        json.dump({"shader": "photo", "blend": "opaque", "textures": {"Tex": tex},
                   "vectors": {"Crop": [1, 1, 0, 0]}}, f)
        f.write("\n")


def D(name):
    return "/Game/Dream/Materials/" + name


SLOTS = {slot: D(m) for slot, m in {
    "Grass": "M_PastureGrass", "FarGrass": "M_PastureFarGrass", "Sand": "M_PondSand", "Water": "M_Pond",
    "Dirt": "M_PathDirt", "Post": "M_FenceWood", "Rail": "M_FenceWood", "Step": "M_FenceWood",
    "Bark": "M_Bark", "Leaves": "M_Leaves", "Boards": "M_FarmBoards", "Siding": "M_FarmSiding",
    "Trim": "M_FarmTrim", "Roof": "M_FarmRoof", "Brick": "M_FarmBrick", "Frame": "M_FarmTrim",
    "Glass": "M_FarmGlass", "Wood": "M_FarmFurniture", "Rug": "M_FarmRug", "Shade": "M_FarmShade",
    "Pitcher": "M_Pitcher", "Panel": "M_FenceWood", "Knob": "M_DoorKnob"}.items()}


def G(name):
    return "/Game/Dream/Meshes/" + name


def build_level():
    lv = Level()
    hx, hy = HOUSE_AT
    home = (188900.0, 0.0)
    lv.add("PlayerStart", "PlayerStart", (home[0] + 180, home[1], 92), (0, 0, 0))
    lv.mesh("Meadow", G("Pasture_Meadow"), SLOTS, tags=["Ground", "GrassGround"], shadow=False)
    lv.mesh("PondBed", G("Pond_Sand"), SLOTS, tags=["Ground", "GrassGround"], shadow=False)
    lv.mesh("Pond", G("Pond_Water"), SLOTS, tags=["Water", "NoGrass"], shadow=False, collide=False)
    lv.add("StaticMeshActor", "PondShoreNoGrass", (POND_C[0], POND_C[1], -20), scale=(25.0, 19.0, 0.2),
           tags=["NoGrass"], components={"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube",
                                                                  "CollisionProfileName": "NoCollision"}},
           hidden=True, collision=False)
    lv.mesh("FarHills", G("Far_Hills"), SLOTS, shadow=False, collide=False)
    lv.mesh("Path", G("Pasture_Path"), SLOTS, shadow=False)
    lv.mesh("Fences", G("Fence_Wood"), SLOTS)
    lv.mesh("Stile", G("House_Stile"), SLOTS, tags=["NoGrass"])
    for k, (tx, ty, s) in enumerate(TREES):
        lv.mesh("Tree%d" % k, G("Tree_Oak"), SLOTS, (tx, ty, ground_z(tx, ty)), (0, (k * 47) % 360, 0), (s, s, s))
    farm = dict(location=(hx, hy, 0), rotation=(0, 90, 0))
    lv.mesh("FarmFloor", G("House_FarmFloor"), SLOTS, **farm)
    lv.mesh("FarmWalls", G("House_FarmWalls"), SLOTS, tags=["NoGrass"], **farm)
    lv.mesh("FarmWindows", G("House_FarmWindows"), SLOTS, **farm)
    lv.mesh("FarmFurniture", G("House_FarmFurniture"), SLOTS, shadow=False, **farm)
    back = hx + FARM_HALF_D - WALL
    lv.mesh("FramePairA", "/Game/Dream/Meshes/quellory_pair_a.quellory_pair_a",
            [D("M_Stranger0"), D("M_Stranger1"), D("M_FarmFurniture")], (back - 2.5, -200, FLOOR + 150), shadow=False)
    lv.mesh("FramePairB", "/Game/Dream/Meshes/quellory_pair_b.quellory_pair_b",
            [D("M_Stranger2"), D("M_Stranger3"), D("M_FarmFurniture")],
            (hx, hy - FARM_HALF_W + WALL + 2.5, FLOOR + 150), (0, -90, 0), shadow=False)
    lv.add("PointLight", "FarmLamp", (hx, hy, FLOOR + CEILING - 80), tags=["Lamp"],
           components={"LightComponent": {"AttenuationRadius": 700}})

    lv.mesh("DoorHome", G("Door_Standing"), {"Frame": D("M_DoorFrameWhite"), "Leaf": D("M_HomeDoorPaint"),
                                               "Panel": D("M_FenceWood"), "Knob": D("M_DoorKnob")},
            (home[0], home[1], 0), (0, 90, 0), tags=["NoGrass"])
    lv.spot("SpotDoorHome", (home[0] + 25, home[1], 100), "door:/Game/Hill/Hill", "go back through the door", 170)
    lv.mesh("DoorPool", G("Door_Standing"), {"Frame": D("M_DoorFrameWhite"), "Leaf": D("M_PoolDoorPaint"),
                                               "Panel": D("M_FenceWood"), "Knob": D("M_DoorKnob")},
            (POOL_DOOR[0], POOL_DOOR[1], ground_z(*POOL_DOOR)), (0, 90, 0), tags=["NoGrass"])
    lv.spot("SpotDoorPool", (POOL_DOOR[0] + 25, POOL_DOOR[1], ground_z(*POOL_DOOR) + 100), "door:/Game/Dream/Poolrooms",
            "open the door", 170)
    lv.spot("SpotDoorPoolHear", (POOL_DOOR[0] + 300, POOL_DOOR[1], ground_z(*POOL_DOOR) + 100),
            "hear:The door smells of chlorine.", "", 400, False)

    # The stray door: mouth A faces +x here by the pond; its other mouth stands past the house
    # path, so walking through it puts the player 36 m on.
    stray_a = (186400.0, -2400.0)
    delta = (-300.0, -3300.0, 0.0)
    stray_b = (stray_a[0] + delta[0], stray_a[1] + delta[1])
    lv.add("CVNPortal", "StrayDoor", (stray_a[0], stray_a[1], 0), (0, 0, 0), properties={
        "Delta": list(delta), "PortalMaterial": "/Game/Dream/Materials/M_Portal", "BoxMesh": "/Engine/BasicShapes/Cube"})
    for name, (x, y) in (("StrayFrameA", stray_a), ("StrayFrameB", stray_b)):
        lv.mesh(name, G("Door_StrayFrame"), {"Frame": D("M_FenceWood")}, (x, y, 0), (0, 0, 0), tags=["NoGrass"])

    lv.add("DirectionalLight", "Sun", (hx, hy, 2000), (-35, 40, 0), tags=["Sun"],
           components={"LightComponent": {"Intensity": 10}})
    lv.add("DirectionalLight", "Moon", (hx, hy, 2000), (-30, -140, 0), tags=["Moon"],
           components={"LightComponent": {"Intensity": 0.4}})
    lv.add("CVNDayCycle", "DayCycle", properties={"Hour": 16.4})
    lv.add("CVNWater", "Water")
    lv.add("CVNGrassField", "MeadowGrass", properties={
        "Meshes": ["/Game/Hill/Meshes/Grass_Tuft.Grass_Tuft"], "Material": "/Game/Materials/M_GrassBlade",
        "CellSize": 2000, "Spacing": 150, "MinScale": 1.3, "MaxScale": 2.3})

    s = "/Game/Sounds/"
    d = "/Game/Dream/Sound/"

    def snd(base, *names):
        return [base + n + "." + n for n in names]

    lv.add("CVNSoundscape", "Soundscape", (hx, hy, 300), properties={
        "Wind": snd(d, "GrassWind")[0], "Gust": snd(s, "Gust")[0], "Crickets": snd(s, "Crickets")[0],
        "Box": snd(s, "Box")[0], "Paper": snd(s, "Paper")[0], "Pads": snd(s, "Pad0", "Pad2", "Pad1", "Pad3"),
        "Birds": snd(d, "Lark0", "Lark1", "Pigeon") + snd(s, "Bird0", "Bird1") + snd(d, "FarDog"),
        "StepsGrass": snd(s, "StepGrass0", "StepGrass1", "StepGrass2"),
        "StepsWood": snd(s, "StepWood0", "StepWood1", "StepWood2"),
        "StepsStone": snd(s, "StepStone0", "StepStone1", "StepStone2")})

    lv.spot("SpotFarGrass", (176000.0, 600.0, ground_z(176000, 600) + 60), "hear:Somewhere far off, a screen door closes.",
            "", 400, False)
    sy = stile_crossing()
    lv.spot("SpotStile", (STILE_X + 120, sy, ground_z(STILE_X + 120, sy) + 100),
            "say:The step is worn in the middle. Many people have climbed over here.", "look at the stile", 150)
    lv.spot("SpotMeadowHear", (141000.0, 900.0, ground_z(141000, 900) + 60),
            "hear:The grass is taller here than you are used to.", "", 500, False)
    lv.write(content("Dream", "Pasture.json"))


def main():
    folder = content("Dream", "Meshes")
    write_textures_and_materials()
    tris = build_land(folder) + build_path(folder) + build_fences(folder) + build_tree(folder)
    tris += build_farmhouse(folder) + build_doors(folder)
    build_level()
    print("pasture: %d triangles of scenery (one tree counted once)" % tris)


if __name__ == "__main__":
    main()
