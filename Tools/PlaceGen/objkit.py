"""Small building blocks for the places' generators: meshes written as OBJ with usemtl slots,
tiling textures written as PNG, and a smooth value noise. Standard library only.

A mesh is built from parts (boxes, cylinders, quads, height grids), each in a material slot;
UVs are world-scaled (one unit of UV per `uv` centimetres) so textures tile at the same size
on every part. Faces are wound counter-clockwise seen from outside.
"""
import math
import os
import random
import struct
import zlib


class Mesh:
    def __init__(self):
        self.v = []  # (x, y, z)
        self.vt = []  # (u, v)
        self.vn = []  # (x, y, z)
        self.faces = {}  # slot -> list of ((vi, ti, ni), ...)

    def _add(self, slot, verts):
        """verts: list of (pos, uv, normal) forming one convex polygon."""
        face = []
        for p, t, n in verts:
            self.v.append(tuple(p))
            self.vt.append(tuple(t))
            self.vn.append(tuple(n))
            i = len(self.v)
            face.append((i, i, i))
        self.faces.setdefault(slot, []).append(face)

    def quad(self, slot, a, b, c, d, uv=100.0):
        """A flat polygon a-b-c-d (counter-clockwise seen from its front)."""
        n = _normal(a, b, c)
        u_axis, v_axis = _plane_axes(n)
        self._add(slot, [(p, (_dot(p, u_axis) / uv, _dot(p, v_axis) / uv), n) for p in (a, b, c, d)])

    def tri(self, slot, a, b, c, uv=100.0):
        n = _normal(a, b, c)
        u_axis, v_axis = _plane_axes(n)
        self._add(slot, [(p, (_dot(p, u_axis) / uv, _dot(p, v_axis) / uv), n) for p in (a, b, c)])

    def box(self, slot, lo, hi, uv=100.0, skip=()):
        """An axis-aligned box from corner lo to corner hi; skip names faces to leave out
        ("top", "bottom", "+x", "-x", "+y", "-y")."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        faces = {
            "top": [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],
            "bottom": [(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)],
            "+x": [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)],
            "-x": [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)],
            "+y": [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)],
            "-y": [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],
        }
        for name, f in faces.items():
            if name not in skip:
                self.quad(slot, *f, uv=uv)

    def cylinder(self, slot, centre, radius, z0, z1, sides=12, uv=100.0, caps=True):
        cx, cy = centre
        ring = [(cx + radius * math.cos(2 * math.pi * i / sides), cy + radius * math.sin(2 * math.pi * i / sides))
                for i in range(sides)]
        circumference = 2 * math.pi * radius
        for i in range(sides):
            (ax, ay), (bx, by) = ring[i], ring[(i + 1) % sides]
            na = ((ax - cx) / radius, (ay - cy) / radius, 0.0)
            nb = ((bx - cx) / radius, (by - cy) / radius, 0.0)
            ua, ub = circumference * i / sides / uv, circumference * (i + 1) / sides / uv
            self._add(slot, [((ax, ay, z0), (ua, z0 / uv), na), ((bx, by, z0), (ub, z0 / uv), nb),
                             ((bx, by, z1), (ub, z1 / uv), nb), ((ax, ay, z1), (ua, z1 / uv), na)])
        if caps:
            self._add(slot, [((x, y, z1), (x / uv, y / uv), (0, 0, 1)) for x, y in ring])
            self._add(slot, [((x, y, z0), (x / uv, y / uv), (0, 0, -1)) for x, y in reversed(ring)])

    def grid(self, slot, x0, y0, x1, y1, nx, ny, height, uv=100.0):
        """A height field over [x0, x1] x [y0, y1] with nx by ny cells; height(x, y) -> z.
        Normals are smooth (from neighbouring heights)."""
        def pos(i, j):
            x = x0 + (x1 - x0) * i / nx
            y = y0 + (y1 - y0) * j / ny
            return (x, y, height(x, y))

        def nrm(i, j):
            e = 0.5 * min((x1 - x0) / nx, (y1 - y0) / ny)
            x, y, _ = pos(i, j)
            dx = height(x + e, y) - height(x - e, y)
            dy = height(x, y + e) - height(x, y - e)
            return _norm((-dx, -dy, 2 * e))

        for i in range(nx):
            for j in range(ny):
                corners = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
                self._add(slot, [(pos(a, b), (pos(a, b)[0] / uv, pos(a, b)[1] / uv), nrm(a, b)) for a, b in corners])

    def extend(self, other, offset=(0, 0, 0), yaw=0.0, scale=1.0):
        """Adds another mesh's faces, scaled, turned by yaw degrees about z and moved."""
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def tp(p):
            x, y, z = p[0] * scale, p[1] * scale, p[2] * scale
            return (x * c - y * s + offset[0], x * s + y * c + offset[1], z + offset[2])

        def tn(n):
            return (n[0] * c - n[1] * s, n[0] * s + n[1] * c, n[2])

        for slot, faces in other.faces.items():
            for face in faces:
                self._add(slot, [(tp(other.v[vi - 1]), other.vt[ti - 1], tn(other.vn[ni - 1])) for vi, ti, ni in face])

    def subdivided(self, max_len):
        """A copy whose quads are cut into pieces no longer than max_len on a side, so that a
        long wall or floor can be shared among the lights near each part of it."""
        out = Mesh()
        for slot, faces in self.faces.items():
            for face in faces:
                corners = [(self.v[vi - 1], self.vt[ti - 1], self.vn[ni - 1]) for vi, ti, ni in face]
                if len(corners) != 4:
                    out._add(slot, corners)
                    continue
                a, b, c, d = corners
                n = max(1, math.ceil(_length(_sub(b[0], a[0])) / max_len))
                m = max(1, math.ceil(_length(_sub(d[0], a[0])) / max_len))
                for i in range(n):
                    for j in range(m):
                        quad = [_bilerp(a, b, c, d, s / n, t / m) for s, t in ((i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1))]
                        out._add(slot, quad)
        return out

    def partition(self, key):
        """Splits the mesh by key(face centre) into {key: Mesh}."""
        parts = {}
        for slot, faces in self.faces.items():
            for face in faces:
                corners = [(self.v[vi - 1], self.vt[ti - 1], self.vn[ni - 1]) for vi, ti, ni in face]
                centre = tuple(sum(p[0][k] for p in corners) / len(corners) for k in range(3))
                parts.setdefault(key(centre), Mesh())._add(slot, corners)
        return parts

    def triangle_count(self):
        return sum(len(f) - 2 for faces in self.faces.values() for f in faces)

    def write(self, path, comment=""):
        """Writes the mesh as OBJ; the file's stem is the mesh's name."""
        name = os.path.splitext(os.path.basename(path))[0]
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "w") as f:
            for line in comment.splitlines():
                f.write("# %s\n" % line)
            f.write("o %s\n" % name)
            f.writelines("v %.2f %.2f %.2f\n" % p for p in self.v)
            f.writelines("vt %.4f %.4f\n" % t for t in self.vt)
            f.writelines("vn %.4f %.4f %.4f\n" % n for n in self.vn)
            for slot, faces in self.faces.items():
                f.write("usemtl %s\n" % slot)
                for face in faces:
                    f.write("f " + " ".join("%d/%d/%d" % c for c in face) + "\n")


# ---- textures ------------------------------------------------------------------------------

def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b) in [0, 1]; written as 8-bit RGB."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b = pixel(x, y)
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


class Noise:
    """Smooth value noise that tiles every `period` units (so textures made from it tile)."""

    def __init__(self, seed, period=256):
        rng = random.Random(seed)
        self.period = period
        self.values = [rng.random() for _ in range(period * period)]

    def at(self, x, y):
        p = self.period
        xi, yi = math.floor(x), math.floor(y)
        fx, fy = x - xi, y - yi
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

        def v(i, j):
            return self.values[(j % p) * p + (i % p)]

        a = v(xi, yi) + (v(xi + 1, yi) - v(xi, yi)) * fx
        b = v(xi, yi + 1) + (v(xi + 1, yi + 1) - v(xi, yi + 1)) * fx
        return a + (b - a) * fy

    def fbm(self, x, y, octaves=4):
        total, amp, norm = 0.0, 0.5, 0.0
        for _ in range(octaves):
            total += amp * self.at(x, y)
            norm += amp
            x, y, amp = x * 2, y * 2, amp * 0.5
        return total / norm


# ---- vector helpers ------------------------------------------------------------------------

def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _length(a):
    return math.sqrt(_dot(a, a))


def _bilerp(a, b, c, d, s, t):
    """The corner at (s, t) of the quad a-b-c-d (s along a-b, t along a-d): position, uv, normal."""
    def mix(k, size):
        ab = [a[k][i] + (b[k][i] - a[k][i]) * s for i in range(size)]
        dc = [d[k][i] + (c[k][i] - d[k][i]) * s for i in range(size)]
        return tuple(ab[i] + (dc[i] - ab[i]) * t for i in range(size))

    return mix(0, 3), mix(1, 2), mix(2, 3)


def _norm(a):
    length = math.sqrt(_dot(a, a)) or 1.0
    return (a[0] / length, a[1] / length, a[2] / length)


def _normal(a, b, c):
    return _norm(_cross(_sub(b, a), _sub(c, a)))


def _plane_axes(n):
    """Two axes in the plane facing n, so world-scaled UVs run along walls and floors."""
    if abs(n[2]) > 0.7:
        return (1, 0, 0), (0, 1, 0)
    horizontal = _norm((-n[1], n[0], 0.0))
    return horizontal, (0, 0, 1)
