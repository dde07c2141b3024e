#!/usr/bin/env python3
"""Generates the red hills: rolling red earth under a low evening sun, a road, a roadside motel
with numbered doors, one room a player walks in and out of, a ticket display and a swinging
door, a lone door home, and the crowd's figures (people standing, their origin at their feet).

Writes Content/Dream/RedHills.json and its meshes, materials and textures under
Content/Dream/RedHills/. Run from anywhere: python3 Tools/PlaceGen/redhills.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import levelkit as lk  # noqa: E402
from levelkit import face  # noqa: E402
from objkit import Mesh, Noise, write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "Content")
OUT = os.path.join(ROOT, "Dream", "RedHills")
GAME = "/Game/Dream/RedHills"

ROAD_Y = -1400.0  # the road's middle line, running along x
ROAD_HALF = 400.0
MOTEL = (-1200.0, 1200.0, 0.0, 600.0)  # x0, x1, y0 (the front wall), y1 (the back wall)
ROOM_W = 400.0  # each room's width along x
OPEN_ROOM = 3  # the room a player can walk into, counted from the west end (0 is the office)
WALL_H = 280.0
WALK = -220.0  # the covered walkway runs from here to the front wall
TERRAIN = 80000.0  # half the terrain's side
CELLS = 100
FIGURE_HEIGHT = 175.0
START_YAW = -60.0  # the arrival looks across the road at the hills, where the crowd stands

noise = Noise(11, 64)


def flat_weight(x, y):
    """0 where the ground must be level (the road, the motel, the arrival), 1 out in the hills."""
    d_road = abs(y - ROAD_Y) - ROAD_HALF
    d_motel = max(MOTEL[0] - x, x - MOTEL[1], MOTEL[2] - 900 - y, y - MOTEL[3] - 600, 0.0)
    d = min(max(d_road, 0.0), d_motel)
    t = min(1.0, max(0.0, (d - 300.0) / 3500.0))
    return t * t * (3 - 2 * t)


def height(x, y):
    """A wide shallow bowl around the motel, so the crowd far out stands on ground that rises
    toward them and is seen against it; rolling hills of tens of metres beyond it."""
    r = math.hypot(x, y - SITE_Y)
    rim = max(0.0, r - 2500.0)  # level ground round the motel and the arrival
    bowl = 1600.0 * (1.0 - math.exp(-(rim / 12000.0) ** 2))
    far = min(1.0, max(0.0, (r - 12000.0) / 18000.0))
    swell = noise.fbm(x / 9000.0 + 3.1, y / 9000.0 + 7.7, 4) - 0.45
    ridge = noise.fbm(x / 22000.0, y / 22000.0, 3) - 0.4
    ripple = noise.fbm(x / 2500.0 + 1.3, y / 2500.0 + 2.9, 2) - 0.5
    hills = (swell * 2600.0 + ridge * 3500.0) * far * far + ripple * 120.0
    return bowl + hills * flat_weight(x, y) - 2.0


SITE_Y = -600.0  # the middle of the level ground between the road and the motel


def p(name):
    return "%s/Meshes/%s.%s" % (GAME, name, name)


def m(name):
    return "%s/Materials/%s.%s" % (GAME, name, name)


# ---- textures and materials -----------------------------------------------------------------

def textures():
    tex = os.path.join(OUT, "Materials")
    grain = Noise(21, 64)
    write_png(os.path.join(tex, "T_RedEarth.png"), 256, 256, lambda x, y: _earth(grain, x, y))
    stucco = Noise(22, 32)
    write_png(os.path.join(tex, "T_MotelStucco.png"), 128, 128,
              lambda x, y: tuple(c * (0.9 + 0.14 * stucco.fbm(x / 6.0, y / 6.0)) for c in (0.78, 0.6, 0.48)))
    tar = Noise(23, 64)

    def asphalt(x, y):
        v = 0.16 + 0.07 * tar.fbm(x / 5.0, y / 5.0) + (0.05 if tar.at(x * 1.7, y * 1.7) > 0.93 else 0.0)
        return (v, v * 0.97, v * 0.95)

    write_png(os.path.join(tex, "T_Asphalt.png"), 256, 256, asphalt)
    pile = Noise(24, 32)

    def carpet(x, y):
        diamond = 1.0 if (abs((x % 32) - 16) + abs((y % 32) - 16)) < 3 else 0.0
        v = 0.85 + 0.15 * pile.at(x * 0.9, y * 0.9)
        return tuple(c * v for c in ((0.3, 0.32, 0.18) if not diamond else (0.45, 0.38, 0.2)))

    write_png(os.path.join(tex, "T_MotelCarpet.png"), 128, 128, carpet)
    white = [1, 1, 1, 1]
    lk.material(os.path.join(tex, "M_RedEarth.json"), vectors={"BaseColor": white},
                textures={"BaseTexture": GAME + "/Materials/T_RedEarth"})
    lk.material(os.path.join(tex, "M_MotelStucco.json"), vectors={"BaseColor": white},
                textures={"BaseTexture": GAME + "/Materials/T_MotelStucco"})
    lk.material(os.path.join(tex, "M_Asphalt.json"), vectors={"BaseColor": white},
                textures={"BaseTexture": GAME + "/Materials/T_Asphalt"})
    lk.material(os.path.join(tex, "M_MotelCarpet.json"), vectors={"BaseColor": white},
                textures={"BaseTexture": GAME + "/Materials/T_MotelCarpet"})
    plain = {
        "M_Concrete": [0.5, 0.47, 0.44, 1], "M_MotelTrim": [0.85, 0.82, 0.74, 1], "M_MotelRoof": [0.32, 0.2, 0.16, 1],
        "M_MotelDoor": [0.12, 0.36, 0.38, 1], "M_RoadLine": [0.8, 0.7, 0.35, 1], "M_Metal": [0.35, 0.35, 0.36, 1],
        "M_Bedspread": [0.5, 0.2, 0.16, 1], "M_Sheet": [0.8, 0.78, 0.72, 1], "M_WoodDark": [0.26, 0.16, 0.1, 1],
        "M_Shade": [0.82, 0.7, 0.5, 1], "M_TVScreen": [0.05, 0.06, 0.06, 1], "M_Painting": [0.22, 0.34, 0.46, 1],
        "M_Curtain": [0.55, 0.45, 0.25, 1], "M_Figure": [0.045, 0.035, 0.035, 1], "M_DisplayBox": [0.08, 0.08, 0.08, 1],
        "M_DoorFrame": [0.7, 0.66, 0.6, 1],
    }
    for name, colour in plain.items():
        lk.material(os.path.join(tex, name + ".json"), vectors={"BaseColor": colour})
    lk.material(os.path.join(tex, "M_WindowGlow.json"), shader="unlit",
                vectors={"BaseColor": [0, 0, 0, 1], "Emissive": [1.6, 1.1, 0.6, 1]})
    lk.material(os.path.join(tex, "M_SignGlow.json"), shader="unlit",
                vectors={"BaseColor": [0, 0, 0, 1], "Emissive": [3.0, 0.5, 0.3, 1]})
    lk.material(os.path.join(tex, "M_LampGlow.json"), shader="unlit",
                vectors={"BaseColor": [0, 0, 0, 1], "Emissive": [3.5, 2.6, 1.5, 1]})


def _earth(grain, x, y):
    v = grain.fbm(x / 24.0, y / 24.0, 4)
    fine = grain.at(x * 0.7 + 13, y * 0.7 + 5)
    pebble = 0.75 if grain.at(x * 0.35 + 40, y * 0.35) > 0.9 else 1.0
    r, g, b = 0.62, 0.24, 0.12
    s = (0.75 + 0.35 * v) * (0.92 + 0.12 * fine) * pebble
    return (r * s, g * s * (0.9 + 0.2 * v), b * s)


# ---- meshes -----------------------------------------------------------------------------------

def terrain():
    """Writes the ground's tiles and the road; returns the tiles' (i, j)."""
    ground = Mesh()
    ground.grid("Earth", -TERRAIN, -TERRAIN, TERRAIN, TERRAIN, CELLS, CELLS, height, uv=800)
    # in tiles, so the motel's lamps light only the ground near them
    tile = 2 * TERRAIN / 8
    parts = ground.partition(lambda c: (int((c[0] + TERRAIN) // tile), int((c[1] + TERRAIN) // tile)))
    for (i, j), part in sorted(parts.items()):
        part.write(os.path.join(OUT, "Meshes", "RedHills_Ground_%d%d.obj" % (i, j)), "The red hills' ground, one of 8 x 8 tiles 200 m across.")
    return sorted(parts)
    road = Mesh()
    x0, x1 = -TERRAIN, TERRAIN
    seg = 4000.0
    x = x0
    while x < x1:
        xb = min(x1, x + seg)
        za, zb = height(x, ROAD_Y) + 4, height(xb, ROAD_Y) + 4
        road.quad("Asphalt", (x, ROAD_Y - ROAD_HALF, za), (xb, ROAD_Y - ROAD_HALF, zb), (xb, ROAD_Y + ROAD_HALF, zb),
                  (x, ROAD_Y + ROAD_HALF, za), uv=600)
        # the broken centre line, a hair above the asphalt
        for d in range(0, int(xb - x), 1200):
            a, b = x + d, min(xb, x + d + 600)
            road.quad("Line", (a, ROAD_Y - 8, za + 0.5), (b, ROAD_Y - 8, zb + 0.5), (b, ROAD_Y + 8, zb + 0.5),
                      (a, ROAD_Y + 8, za + 0.5), uv=600)
        x = xb
    road.write(os.path.join(OUT, "Meshes", "RedHills_Stone_Road.obj"), "The road past the motel; asphalt, so stone.")


def motel():
    x0, x1, y0, y1 = MOTEL
    shell = Mesh()
    trim = Mesh()
    rooms = int((x1 - x0) // ROOM_W)
    open_x0 = x0 + OPEN_ROOM * ROOM_W
    open_x1 = open_x0 + ROOM_W
    door_w, door_h = 90.0, 210.0
    # the front wall, with a door and a window per room; the open room's door is a doorway
    for i in range(rooms):
        rx0 = x0 + i * ROOM_W
        dx0 = rx0 + 60
        dx1 = dx0 + door_w
        wx0, wx1 = rx0 + 200, rx0 + 350
        face_y = y0
        pieces = [(rx0, dx0, 0, WALL_H), (dx0, dx1, door_h, WALL_H), (dx1, wx0, 0, WALL_H), (wx0, wx1, 0, 90),
                  (wx0, wx1, 200, WALL_H), (wx1, rx0 + ROOM_W, 0, WALL_H)]
        for a, b, za, zb in pieces:
            face(shell, "Stucco", [(a, face_y, za), (b, face_y, za), (b, face_y, zb), (a, face_y, zb)],
                 ((a + b) / 2, face_y - 100, 100), uv=200)
        # window reveals and glass (lit from inside: someone left the lamps on)
        # the trims stand proud of the wall, so none of their faces lies in the wall's or a reveal's plane
        trim.box("Trim", (wx0 - 6, face_y - 4, 84), (wx1 + 6, face_y - 0.5, 90))
        trim.box("Trim", (dx0 - 8, face_y - 3, 0), (dx0, face_y - 0.5, door_h))
        trim.box("Trim", (dx1, face_y - 3, 0), (dx1 + 8, face_y - 0.5, door_h))
        trim.box("Trim", (dx0 - 8, face_y - 3, door_h), (dx1 + 8, face_y - 0.5, door_h + 8))
        if i != OPEN_ROOM:
            trim.box("Glow", (wx0, face_y + 2, 90), (wx1, face_y + 3, 200))
            trim.box("Curtain", (wx0, face_y + 1, 90), (wx0 + 40, face_y + 1.8, 200))
            trim.box("Curtain", (wx1 - 40, face_y + 1, 90), (wx1, face_y + 1.8, 200))
            trim.box("Door", (dx0, face_y + 1, 0), (dx1, face_y + 5, door_h))
    # the back and end walls, outside faces (inside faces only for the open room)
    middle = ((x0 + x1) / 2, (y0 + y1) / 2, 100)
    for pts in ([(x0, y1, 0), (x1, y1, 0), (x1, y1, WALL_H), (x0, y1, WALL_H)],
                [(x0, y0, 0), (x0, y1, 0), (x0, y1, WALL_H), (x0, y0, WALL_H)],
                [(x1, y1, 0), (x1, y0, 0), (x1, y0, WALL_H), (x1, y1, WALL_H)]):
        centre = [sum(q[i] for q in pts) / 4 for i in range(3)]
        outward = tuple(2 * centre[i] - middle[i] for i in range(3))
        face(shell, "Stucco", pts, outward, uv=200)
    shell.write(os.path.join(OUT, "Meshes", "Motel_Shell.obj"), "The motel's outside walls.")
    trim.write(os.path.join(OUT, "Meshes", "Motel_Trim.obj"), "Door and window trims, lit windows, curtains, shut doors.")

    room = Mesh()  # the open room's inside, facing in
    inside = ((open_x0 + open_x1) / 2, (y0 + y1) / 2, 140)
    dx0 = open_x0 + 60
    dx1 = dx0 + door_w
    wx0, wx1 = open_x0 + 200, open_x0 + 350
    front = [(open_x0, dx0, 0, WALL_H), (dx0, dx1, door_h, WALL_H), (dx1, wx0, 0, WALL_H), (wx0, wx1, 0, 90),
             (wx0, wx1, 200, WALL_H), (wx1, open_x1, 0, WALL_H)]
    for a, b, za, zb in front:
        face(room, "Wall", [(a, y0 + 12, za), (b, y0 + 12, za), (b, y0 + 12, zb), (a, y0 + 12, zb)], inside, uv=200)
    for a, b in ((dx0, dx1), (wx0, wx1)):  # the reveals through the wall's thickness
        zb = door_h if a == dx0 else 200
        za = 0 if a == dx0 else 90
        face(room, "Wall", [(a, y0, za), (a, y0 + 12, za), (a, y0 + 12, zb), (a, y0, zb)], (a + 10, y0 + 6, 100))
        face(room, "Wall", [(b, y0, za), (b, y0 + 12, za), (b, y0 + 12, zb), (b, y0, zb)], (b - 10, y0 + 6, 100))
        face(room, "Wall", [(a, y0, zb), (b, y0, zb), (b, y0 + 12, zb), (a, y0 + 12, zb)], ((a + b) / 2, y0 + 6, zb - 10))
    for x in (open_x0 + 8, open_x1 - 8):
        face(room, "Wall", [(x, y0 + 12, 0), (x, y1 - 8, 0), (x, y1 - 8, WALL_H - 20), (x, y0 + 12, WALL_H - 20)], inside,
             uv=200)
    face(room, "Wall", [(open_x0 + 8, y1 - 8, 0), (open_x1 - 8, y1 - 8, 0), (open_x1 - 8, y1 - 8, WALL_H - 20),
                        (open_x0 + 8, y1 - 8, WALL_H - 20)], inside, uv=200)
    face(room, "Ceiling", [(open_x0, y0, WALL_H - 20), (open_x1, y0, WALL_H - 20), (open_x1, y1, WALL_H - 20),
                           (open_x0, y1, WALL_H - 20)], inside, uv=200)
    room.write(os.path.join(OUT, "Meshes", "Motel_Room.obj"), "The inside of the room a player can walk into.")

    floors = Mesh()
    floors.quad("Carpet", (open_x0, y0, 1), (open_x1, y0, 1), (open_x1, y1, 1), (open_x0, y1, 1), uv=120)
    floors.write(os.path.join(OUT, "Meshes", "House_MotelCarpet.obj"), "The room's carpet over boards: steps sound of wood.")
    walk = Mesh()
    walk.box("Concrete", (x0 - 100, WALK, -20), (x1 + 100, y0, 1), uv=200, skip=("bottom",))  # level with the rooms' floors
    walk.write(os.path.join(OUT, "Meshes", "Motel_Stone_Walk.obj"), "The covered concrete walkway along the rooms.")

    roof = Mesh()
    roof.box("Roof", (x0 - 60, WALK - 60, WALL_H), (x1 + 60, y1 + 40, WALL_H + 25))
    roof.box("Trim", (x0 - 62, WALK - 62, WALL_H - 10), (x1 + 62, WALK - 58, WALL_H + 27))
    for x in range(int(x0), int(x1) + 1, 400):
        roof.box("Trim", (x - 6, WALK + 4, 12), (x + 6, WALK + 16, WALL_H))
    roof.write(os.path.join(OUT, "Meshes", "Motel_Roof.obj"), "The motel's flat roof over the walkway, with its posts.")


def furniture():
    x0, _, y0, y1 = MOTEL
    ox = x0 + OPEN_ROOM * ROOM_W
    f = Mesh()
    # the bed against the east wall: frame, mattress, sheet, spread, pillows
    bx0, bx1, by0, by1 = ox + 180, ox + 380, y0 + 260, y1 - 10
    f.box("Wood", (bx0, by0, 1), (bx1, by1 - 8, 32))
    f.box("Wood", (bx0, by1 - 8, 1), (bx1, by1, 110))  # headboard
    f.box("Sheet", (bx0 + 4, by0 + 4, 32), (bx1 - 4, by1 - 8, 50))
    f.box("Spread", (bx0 + 2, by0 + 2, 40), (bx1 - 2, by1 - 80, 53))
    for px in (bx0 + 20, bx0 + 110):
        f.box("Sheet", (px, by1 - 70, 50), (px + 70, by1 - 15, 62))
    # the nightstand and its lamp
    nx0, ny0 = bx0 - 55, by1 - 60
    f.box("Wood", (nx0, ny0, 1), (nx0 + 50, ny0 + 50, 55))
    f.cylinder("Metal", (nx0 + 25, ny0 + 25), 2, 55, 95, sides=6, caps=False)
    f.cylinder("Shade", (nx0 + 25, ny0 + 25), 16, 90, 115, sides=10)
    # a dresser with a television on the west wall, a painting over the bed, a chair
    f.box("Wood", (ox + 12, y0 + 250, 1), (ox + 60, y0 + 420, 80))
    f.box("Metal", (ox + 18, y0 + 290, 80), (ox + 58, y0 + 380, 140))
    f.box("Screen", (ox + 58, y0 + 298, 86), (ox + 59, y0 + 372, 134))
    f.box("Wood", (bx0 + 40, y1 - 12, 130), (bx0 + 160, y1 - 9, 200))
    f.box("Painting", (bx0 + 46, y1 - 13, 136), (bx0 + 154, y1 - 12, 194))
    f.box("Wood", (ox + 70, y0 + 450, 1), (ox + 120, y0 + 500, 45))  # a chair by the dresser
    f.box("Wood", (ox + 70, y0 + 490, 45), (ox + 120, y0 + 500, 95))
    f.box("Curtain", (ox + 195, y0 + 13, 85), (ox + 240, y0 + 16, 205))
    f.box("Curtain", (ox + 310, y0 + 13, 85), (ox + 355, y0 + 16, 205))
    f.write(os.path.join(OUT, "Meshes", "Motel_Furniture.obj"), "The open room's bed, nightstand and lamp, dresser, television, painting and chair.")
    return (nx0 + 25, ny0 + 25, 103)


def props():
    sign = Mesh()  # the roadside sign: two poles and a board, its front toward the road (-y)
    for x in (-160, 160):
        sign.box("Metal", (x - 8, -8, 0), (x + 8, 8, 620))
    sign.box("Board", (-260, -20, 480), (260, 20, 700))
    sign.box("Glow", (-250, -21, 490), (250, -20, 690))
    sign.write(os.path.join(OUT, "Meshes", "Motel_Sign.obj"), "The motel's sign by the road; its face looks down -y.")
    display = Mesh()  # the ticket display: a dark box with a red face, on a post
    display.box("Metal", (-5, -5, 0), (5, 5, 200))
    display.box("Box", (-45, -12, 200), (45, 12, 250))
    display.write(os.path.join(OUT, "Meshes", "Motel_TicketDisplay.obj"), "A ticket display on a post; its face looks down -y.")
    frame = Mesh()  # the lone door's frame, 90 by 210 inside
    frame.box("Frame", (-55, -8, 0), (-45, 8, 210))
    frame.box("Frame", (45, -8, 0), (55, 8, 210))
    frame.box("Frame", (-55, -8, 210), (55, 8, 220))
    frame.write(os.path.join(OUT, "Meshes", "Motel_LoneDoorFrame.obj"), "A door frame standing on its own, 90 by 210 inside.")
    door = Mesh()  # a door leaf hinged at its origin, opening along +x
    door.box("Door", (0, -2.5, 0), (90, 2.5, 208))
    door.box("Metal", (78, -7, 95), (84, 7, 100))
    door.write(os.path.join(OUT, "Meshes", "Motel_DoorLeaf.obj"), "A door leaf, its origin at the hinge; closed it runs along +x.")


def figures():
    """Three people standing, each 175 cm to the top of the head, the origin at their feet,
    facing -y (the crowd turns each figure so that its -y looks at the player)."""
    made = []
    for kind in range(3):
        fig = Mesh()
        h = FIGURE_HEIGHT
        shoulders = 0.82 * h
        hip = 0.52 * h
        width = (38, 42, 34)[kind]
        # legs (or a long coat to the knees), feet a little apart
        for side in (-1, 1):
            lx = side * width * 0.22
            fig.box("Body", (lx - 7, -8, 0), (lx + 7, 8, hip))
        if kind == 1:  # a long coat
            fig.box("Body", (-width / 2 - 2, -14, 0.28 * h), (width / 2 + 2, 14, shoulders))
        else:
            fig.box("Body", (-width / 2, -12, hip - 4), (width / 2, 12, shoulders))
        # arms hanging, a neck and a head
        for side in (-1, 1):
            ax = side * (width / 2 + 5)
            fig.box("Body", (ax - 5, -6, 0.45 * h), (ax + 5, 6, shoulders - 2))
        fig.box("Body", (-5, -5, shoulders), (5, 5, shoulders + 8))
        head_r = 11.0
        head_z = h - head_r
        fig.cylinder("Body", (0, 0), head_r, head_z - head_r * 0.8, head_z + head_r * 0.8, sides=8)
        fig.cylinder("Body", (0, 0), head_r * 0.7, head_z + head_r * 0.8, h, sides=8)
        if kind == 2:  # a hat's brim, leaving the figure's height as it is
            fig.cylinder("Body", (0, 0), 20, h - 9, h - 7, sides=10)
        name = "Crowd_Figure%d" % kind
        fig.write(os.path.join(OUT, "Meshes", name + ".obj"),
                  "A person standing still, %d cm tall, the origin at the feet, facing -y." % h)
        made.append(name)
    return made


# ---- the level --------------------------------------------------------------------------------

def level(tiles, lamp_at, figure_meshes):
    x0, x1, y0, y1 = MOTEL
    a = []
    start = (400.0, -900.0)
    back = math.radians(START_YAW + 180)
    a.append({"class": "PlayerStart", "name": "PlayerStart", "location": [start[0], start[1], height(*start) + 100],
              "rotation": [0, START_YAW, 0]})
    a.append({"class": "DirectionalLight", "name": "Sun", "location": [0, 0, 3000], "rotation": [-8, 60, 0],
              "tags": ["Sun"], "components": {"LightComponent": {"Intensity": 9}}})
    a.append(lk.actor("CVNDayCycle", "DayCycle", props={"Hour": 17.4}))
    for i, j in tiles:
        a.append(lk.mesh("Ground%d%d" % (i, j), p("RedHills_Ground_%d%d" % (i, j)), materials=[m("M_RedEarth")],
                         tags=["Ground"]))
    a.append(lk.mesh("Road", p("RedHills_Stone_Road"), materials=[m("M_Asphalt"), m("M_RoadLine")], tags=["Ground"],
                     shadow=False))
    a.append(lk.mesh("MotelShell", p("Motel_Shell"), materials=[m("M_MotelStucco")]))
    a.append(lk.mesh("MotelTrim", p("Motel_Trim"),
                     materials=[m("M_MotelTrim"), m("M_WindowGlow"), m("M_Curtain"), m("M_MotelDoor")], collide=False))
    a.append(lk.mesh("MotelRoom", p("Motel_Room"), materials=[m("M_MotelStucco"), m("M_MotelTrim")]))
    a.append(lk.mesh("MotelCarpet", p("House_MotelCarpet"), materials=[m("M_MotelCarpet")], tags=["Ground"]))
    a.append(lk.mesh("MotelWalk", p("Motel_Stone_Walk"), materials=[m("M_Concrete")], tags=["Ground"]))
    a.append(lk.mesh("MotelRoof", p("Motel_Roof"), materials=[m("M_MotelRoof"), m("M_MotelTrim")]))
    a.append(lk.mesh("MotelFurniture", p("Motel_Furniture"),
                     materials=[m("M_WoodDark"), m("M_Sheet"), m("M_Bedspread"), m("M_Metal"), m("M_Shade"),
                                m("M_TVScreen"), m("M_Painting"), m("M_Curtain")]))
    ox0 = x0 + OPEN_ROOM * ROOM_W
    rooms = int((x1 - x0) // ROOM_W)
    # room numbers over the shut doors; the open room's plaque changes as the player leaves
    for i in range(rooms):
        rx0 = x0 + i * ROOM_W
        number = "OFFICE" if i == 0 else "%d" % (217 + i)
        tags = ["MotelNumber"] if i == OPEN_ROOM else []
        size = 14 if i == 0 else 20
        a.append(lk.text("RoomNumber%d" % i, (rx0 + 105, y0 - 6, 236), (0, -90, 0), number if not tags else "214", size,
                         (0.95, 0.85, 0.6, 1), tags=tags))
    # the swinging door of the open room, hinged on the doorway's west side, opening inward
    a.append(lk.mesh("MotelDoor", p("Motel_DoorLeaf"), (ox0 + 60, y0 + 6, 1), (0, 0, 0), materials=[m("M_MotelDoor"), m("M_Metal")],
                     tags=["SwingDoor"], collide=False))
    a.append(lk.point_light("RoomLamp", lamp_at, 6, 650))
    a.append(lk.mesh("RoomLampGlow", "/Engine/BasicShapes/Sphere", (lamp_at[0], lamp_at[1], lamp_at[2] - 4), scale=(0.1, 0.1, 0.1),
                     materials=[m("M_LampGlow")], collide=False, shadow=False))
    for i in range(rooms):
        a.append(lk.point_light("WalkLamp%d" % i, (x0 + i * ROOM_W + 200, WALK + 80, WALL_H - 30), 2.5, 450))
    a.append(lk.actor("CVNHorrorRooms", "Motel", props={"MotelInMin": [ox0 + 8, y0 + 12, 0],
                                                        "MotelInMax": [ox0 + ROOM_W - 8, y1 - 8, WALL_H]}))
    # the roadside sign, and the ticket display by the office door
    sign_at = (-1900.0, ROAD_Y + ROAD_HALF + 250)
    a.append(lk.mesh("MotelSign", p("Motel_Sign"), (sign_at[0], sign_at[1], height(*sign_at)),
                     materials=[m("M_Metal"), m("M_DisplayBox"), m("M_SignGlow")]))
    a.append(lk.text("SignText", (sign_at[0], sign_at[1] - 23, height(*sign_at) + 610), (0, -90, 0), "MOTEL", 120,
                     (1.0, 0.85, 0.7, 1)))
    a.append(lk.text("SignVacancy", (sign_at[0], sign_at[1] - 23, height(*sign_at) + 520), (0, -90, 0), "VACANCY", 40,
                     (1.0, 0.55, 0.35, 1)))
    tx, ty = x0 + 300, WALK + 40
    a.append(lk.mesh("TicketPost", p("Motel_TicketDisplay"), (tx, ty, 1), materials=[m("M_Metal"), m("M_DisplayBox")]))
    a.append(lk.text("TicketLabel", (tx, ty - 13, 256), (0, -90, 0), "NOW SERVING", 9, (0.9, 0.85, 0.75, 1)))
    a.append(lk.text("TicketDisplay", (tx, ty - 13, 236), (0, -90, 0), "037", 34, (1.0, 0.18, 0.1, 1), tags=["TicketNumber"]))
    # the lone door home, standing on the earth behind where the player arrives
    door_at = (start[0] + 350 * math.cos(back), start[1] + 350 * math.sin(back))
    z = height(*door_at)
    # the frame runs along its x; turned so the player, arriving, has it at their back
    yaw = START_YAW + 90
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    a.append(lk.mesh("HomeDoorFrame", p("Motel_LoneDoorFrame"), (door_at[0], door_at[1], z), (0, yaw, 0),
                     materials=[m("M_DoorFrame")]))
    a.append(lk.mesh("HomeDoorLeaf", p("Motel_DoorLeaf"), (door_at[0] - 45 * c, door_at[1] - 45 * s, z + 1), (0, yaw, 0),
                     materials=[m("M_MotelDoor"), m("M_Metal")]))
    toward = math.radians(START_YAW)
    a.append(lk.spot("SpotDoorHome", (door_at[0] + 30 * math.cos(toward), door_at[1] + 30 * math.sin(toward), z + 100),
                     "door:/Game/Hill/Hill", "go back through the door"))
    a.append(lk.spot("HearRoad", (start[0], start[1] - 500, z + 100), "hear:No car has come down this road in a long time.",
                     radius=300, facing=False))
    # the crowd: people standing far out, never seen to move
    for i in range(12):
        a.append(lk.mesh("Figure%d" % i, p(figure_meshes[i % len(figure_meshes)]), (0, 0, -1000), materials=[m("M_Figure")],
                         tags=["CrowdFigure"], collide=False))
    a.append(lk.actor("CVNCrowd", "Crowd", props={"MinDist": 4000, "MaxDist": 11000}))
    a.append(soundscape(sign_at))
    lk.write_level(os.path.join(ROOT, "Dream", "RedHills.json"), a)


def soundscape(sign_at):
    d = "/Game/Dream/Sound/%s.%s"
    s = "/Game/Sounds/%s.%s"
    return lk.actor("CVNSoundscape", "Soundscape", (0, 0, 200), props={
        "Wind": d % ("RedWind", "RedWind"),
        "Gust": s % ("Gust", "Gust"),
        "Crickets": s % ("Crickets", "Crickets"),
        "Radio": d % ("SignBuzz", "SignBuzz"),
        "Paper": s % ("Paper", "Paper"),
        "Birds": [d % ("FarBark", "FarBark"), d % ("FarHorn", "FarHorn")],
        "StepsGrass": [d % ("StepEarth%d" % i, "StepEarth%d" % i) for i in range(3)],
        "StepsWood": [s % ("StepWood%d" % i, "StepWood%d" % i) for i in range(3)],
        "StepsStone": [s % ("StepStone%d" % i, "StepStone%d" % i) for i in range(3)],
        "RadioLocation": [sign_at[0], sign_at[1], height(*sign_at) + 600],
    })


def main():
    textures()
    tiles = terrain()
    motel()
    lamp = furniture()
    props()
    level(tiles, lamp, figures())
    print("red hills written")


if __name__ == "__main__":
    main()
