"""Signed-distance shapes, an anti-aliased canvas and a PNG writer (stdlib only).

Shapes live in a design space; a canvas maps each pixel to it through a view
(scale in pixels per design unit, origin, y up or down). Coverage comes from
4x4 supersampling, done only where a pixel lies near an edge: the distance at
the pixel centre tells interior and exterior pixels apart cheaply.
"""
import math
import struct
import zlib
from contextlib import contextmanager

SUB = 4                      # supersamples per axis on edge pixels
EDGE = 0.75                  # |distance| in pixels beyond which a pixel is not on an edge
TILE = 16                    # pixels per side of the tiles that cull far-away parts
_OFFS = [(i + 0.5) / SUB - 0.5 for i in range(SUB)]


def hex_rgb(h):
    h = h.lstrip('#')
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0)


# ---------------------------------------------------------------- shapes
class Shape:
    slack = 1.0   # how far the distance may overestimate (ellipses); widens the edge band

    def sdf(self, x, y):
        raise NotImplementedError

    def bbox(self):
        raise NotImplementedError

    def restrict(self, x0, y0, x1, y1):
        """The shape as seen from inside the box (design units): parts that cannot come
        near it are dropped; None when nothing can."""
        b = self.bbox()
        if b[0] > x1 or b[2] < x0 or b[1] > y1 or b[3] < y0:
            return None
        return self

    # combinators
    def __or__(self, o):
        return Union(self, o)

    def __sub__(self, o):
        return Subtract(self, o)

    def __and__(self, o):
        return Intersect(self, o)

    def grow(self, r):
        return Offset(self, r)

    def moved(self, dx, dy):
        return Xform(self, dx, dy, 0.0, 1.0)

    def rotated(self, deg, cx=0.0, cy=0.0):
        return Xform(self, 0.0, 0.0, deg, 1.0, cx, cy)

    def scaled(self, s, cx=0.0, cy=0.0):
        return Xform(self, 0.0, 0.0, 0.0, s, cx, cy)

    def flipped_x(self, cx=0.0):
        return FlipX(self, cx)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def sdf(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def bbox(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)


class Ellipse(Shape):
    slack = 2.0

    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def sdf(self, x, y):
        px, py = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        k0 = math.hypot(px, py)
        k1 = math.hypot(px / self.rx, py / self.ry)
        if k1 == 0.0:
            return -min(self.rx, self.ry)
        return k0 * (k0 - 1.0) / k1

    def bbox(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)


class Box(Shape):
    """Axis-aligned box given by its corners, with optional corner radius."""

    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.x0, self.y0 = min(x0, x1), min(y0, y1)
        self.x1, self.y1 = max(x0, x1), max(y0, y1)
        self.cx, self.cy = (self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2
        self.hw, self.hh = (self.x1 - self.x0) / 2, (self.y1 - self.y0) / 2
        self.r = min(r, self.hw, self.hh)

    def sdf(self, x, y):
        qx = abs(x - self.cx) - self.hw + self.r
        qy = abs(y - self.cy) - self.hh + self.r
        out = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return out + min(max(qx, qy), 0.0) - self.r

    def bbox(self):
        return (self.x0, self.y0, self.x1, self.y1)


class Capsule(Shape):
    """Segment from a to b with radius r (a thick line with round caps)."""

    def __init__(self, ax, ay, bx, by, r):
        self.ax, self.ay, self.bx, self.by, self.r = ax, ay, bx, by, r
        self.dx, self.dy = bx - ax, by - ay
        self.ll = self.dx * self.dx + self.dy * self.dy

    def sdf(self, x, y):
        px, py = x - self.ax, y - self.ay
        h = 0.0 if self.ll == 0 else max(0.0, min(1.0, (px * self.dx + py * self.dy) / self.ll))
        return math.hypot(px - self.dx * h, py - self.dy * h) - self.r

    def bbox(self):
        return (min(self.ax, self.bx) - self.r, min(self.ay, self.by) - self.r,
                max(self.ax, self.bx) + self.r, max(self.ay, self.by) + self.r)


class Polygon(Shape):
    """Simple polygon (any winding); exact distance."""

    def __init__(self, pts):
        self.pts = [(float(a), float(b)) for a, b in pts]

    def sdf(self, x, y):
        v = self.pts
        n = len(v)
        d = float('inf')
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = v[i]
            vjx, vjy = v[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            ll = ex * ex + ey * ey
            h = 0.0 if ll == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / ll))
            bx, by = wx - ex * h, wy - ey * h
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)

    def bbox(self):
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        return (min(xs), min(ys), max(xs), max(ys))


class Graph(Shape):
    """Region below y = f(x) between x0 and x1, down to y = floor; df is f's slope."""
    slack = 2.0

    def __init__(self, f, df, x0, x1, floor, top):
        self.f, self.df, self.x0, self.x1, self.floor, self.top = f, df, x0, x1, floor, top

    def sdf(self, x, y):
        d = (y - self.f(x)) / math.sqrt(1.0 + self.df(x) ** 2)
        return max(d, self.floor - y, self.x0 - x, x - self.x1)

    def bbox(self):
        return (self.x0, self.floor, self.x1, self.top)


class Ring(Shape):
    def __init__(self, cx, cy, r, w):
        self.cx, self.cy, self.r, self.w = cx, cy, r, w / 2

    def sdf(self, x, y):
        return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.w

    def bbox(self):
        e = self.r + self.w
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)


class Union(Shape):
    def __init__(self, *parts):
        flat = []
        for p in parts:
            flat.extend(p.parts if isinstance(p, Union) else [p])
        self.parts = flat
        self.slack = max(p.slack for p in flat)

    def sdf(self, x, y):
        return min(p.sdf(x, y) for p in self.parts)

    def restrict(self, x0, y0, x1, y1):
        keep = [q for q in (p.restrict(x0, y0, x1, y1) for p in self.parts) if q is not None]
        if not keep:
            return None
        return keep[0] if len(keep) == 1 else Union(*keep)

    def bbox(self):
        bs = [p.bbox() for p in self.parts]
        return (min(b[0] for b in bs), min(b[1] for b in bs),
                max(b[2] for b in bs), max(b[3] for b in bs))


class Subtract(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.slack = max(a.slack, b.slack)

    def sdf(self, x, y):
        return max(self.a.sdf(x, y), -self.b.sdf(x, y))

    def restrict(self, x0, y0, x1, y1):
        a = self.a.restrict(x0, y0, x1, y1)
        if a is None:
            return None
        b = self.b.restrict(x0, y0, x1, y1)
        return a if b is None else Subtract(a, b)

    def bbox(self):
        return self.a.bbox()


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.slack = max(a.slack, b.slack)

    def sdf(self, x, y):
        return max(self.a.sdf(x, y), self.b.sdf(x, y))

    def restrict(self, x0, y0, x1, y1):
        a = self.a.restrict(x0, y0, x1, y1)
        b = self.b.restrict(x0, y0, x1, y1) if a is not None else None
        return None if b is None else Intersect(a, b)

    def bbox(self):
        p, q = self.a.bbox(), self.b.bbox()
        return (max(p[0], q[0]), max(p[1], q[1]), min(p[2], q[2]), min(p[3], q[3]))


class Offset(Shape):
    def __init__(self, s, r):
        self.s, self.r = s, r
        self.slack = s.slack

    def sdf(self, x, y):
        return self.s.sdf(x, y) - self.r

    def restrict(self, x0, y0, x1, y1):
        q = self.s.restrict(x0 - self.r, y0 - self.r, x1 + self.r, y1 + self.r)
        return None if q is None else Offset(q, self.r)

    def bbox(self):
        b = self.s.bbox()
        return (b[0] - self.r, b[1] - self.r, b[2] + self.r, b[3] + self.r)


class Xform(Shape):
    """Scale by s and rotate by deg about (cx, cy), then translate by (dx, dy)."""

    def __init__(self, s, dx, dy, deg, scale, cx=0.0, cy=0.0):
        self.s, self.dx, self.dy, self.k = s, dx, dy, scale
        self.cx, self.cy = cx, cy
        a = math.radians(deg)
        self.c, self.sn = math.cos(a), math.sin(a)
        self.slack = s.slack

    def _fwd(self, x, y):
        x, y = (x - self.cx) * self.k, (y - self.cy) * self.k
        return (self.cx + x * self.c - y * self.sn + self.dx,
                self.cy + x * self.sn + y * self.c + self.dy)

    def sdf(self, x, y):
        x, y = x - self.dx - self.cx, y - self.dy - self.cy
        lx = (x * self.c + y * self.sn) / self.k + self.cx
        ly = (-x * self.sn + y * self.c) / self.k + self.cy
        return self.s.sdf(lx, ly) * self.k

    def _inv(self, x, y):
        x, y = x - self.dx - self.cx, y - self.dy - self.cy
        return ((x * self.c + y * self.sn) / self.k + self.cx,
                (-x * self.sn + y * self.c) / self.k + self.cy)

    def restrict(self, x0, y0, x1, y1):
        if Shape.restrict(self, x0, y0, x1, y1) is None:
            return None
        pts = [self._inv(px, py) for px in (x0, x1) for py in (y0, y1)]
        q = self.s.restrict(min(p[0] for p in pts), min(p[1] for p in pts),
                            max(p[0] for p in pts), max(p[1] for p in pts))
        if q is None:
            return None
        out = Xform.__new__(Xform)
        out.__dict__.update(self.__dict__)
        out.s = q
        return out

    def bbox(self):
        b = self.s.bbox()
        pts = [self._fwd(px, py) for px in (b[0], b[2]) for py in (b[1], b[3])]
        return (min(p[0] for p in pts), min(p[1] for p in pts),
                max(p[0] for p in pts), max(p[1] for p in pts))


class FlipX(Shape):
    def __init__(self, s, cx):
        self.s, self.cx = s, cx
        self.slack = s.slack

    def sdf(self, x, y):
        return self.s.sdf(2 * self.cx - x, y)

    def restrict(self, x0, y0, x1, y1):
        q = self.s.restrict(2 * self.cx - x1, y0, 2 * self.cx - x0, y1)
        return None if q is None else FlipX(q, self.cx)

    def bbox(self):
        b = self.s.bbox()
        return (2 * self.cx - b[2], b[1], 2 * self.cx - b[0], b[3])


def polyline(pts, r):
    """Thick open polyline with round joints."""
    segs = [Capsule(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], r)
            for i in range(len(pts) - 1)]
    return Union(*segs)


def arc(cx, cy, rad, a0, a1, r, steps=24):
    """Thick circular arc from angle a0 to a1 (degrees, counter-clockwise in design space)."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return polyline(pts, r)


def star(cx, cy, ro, ri, n=5, rot=90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        rr = ro if i % 2 == 0 else ri
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return Polygon(pts)


def regular(cx, cy, r, n, rot=90.0):
    return Polygon([(cx + r * math.cos(math.radians(rot + 360.0 * i / n)),
                     cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)])


# ---------------------------------------------------------------- canvas
class Canvas:
    """RGBA canvas, premultiplied floats. The view maps design units to pixels:
    px = ox + x * scale, py = oy - y * scale when y_up (design y grows upward)."""

    def __init__(self, w, h, scale=1.0, ox=0.0, oy=0.0, y_up=False):
        self.w, self.h = w, h
        self.scale, self.ox, self.oy, self.y_up = scale, ox, oy, y_up
        self.px = [0.0] * (w * h * 4)

    @contextmanager
    def at(self, tx, ty, k=1.0):
        """Draw with the design origin moved to (tx, ty) and units scaled by k."""
        saved = (self.scale, self.ox, self.oy)
        self.ox += tx * self.scale
        self.oy += (-ty if self.y_up else ty) * self.scale
        self.scale *= k
        try:
            yield self
        finally:
            self.scale, self.ox, self.oy = saved

    def _to_design(self, px, py):
        x = (px - self.ox) / self.scale
        y = ((self.oy - py) if self.y_up else (py - self.oy)) / self.scale
        return x, y

    def _pix_box(self, b):
        if self.y_up:
            x0, x1 = self.ox + b[0] * self.scale, self.ox + b[2] * self.scale
            y0, y1 = self.oy - b[3] * self.scale, self.oy - b[1] * self.scale
        else:
            x0, x1 = self.ox + b[0] * self.scale, self.ox + b[2] * self.scale
            y0, y1 = self.oy + b[1] * self.scale, self.oy + b[3] * self.scale
        return (max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1),
                min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1))

    def fill(self, shape, color, alpha=1.0):
        """Composite shape in color (hex) with the given opacity, source over."""
        col = hex_rgb(color)
        edge = EDGE * shape.slack
        x0, y0, x1, y1 = self._pix_box(shape.bbox())
        margin = (edge + 1.5) / self.scale
        for ty in range(y0, y1, TILE):
            for tx in range(x0, x1, TILE):
                tx1, ty1 = min(tx + TILE, x1), min(ty + TILE, y1)
                ax, ay = self._to_design(tx, ty)
                bx, by = self._to_design(tx1, ty1)
                part = shape.restrict(min(ax, bx) - margin, min(ay, by) - margin,
                                      max(ax, bx) + margin, max(ay, by) + margin)
                if part is None:
                    continue
                # a tile wholly inside or outside needs no per-pixel work
                cx, cy = self._to_design((tx + tx1) / 2.0, (ty + ty1) / 2.0)
                d = part.sdf(cx, cy) * self.scale
                reach = (math.hypot(tx1 - tx, ty1 - ty) / 2.0 + edge) * shape.slack
                if d >= reach:
                    continue
                if d <= -reach:
                    self._solid_tile(col, alpha, tx, ty, tx1, ty1)
                else:
                    self._fill_tile(part, col, alpha, edge, tx, ty, tx1, ty1)

    def _solid_tile(self, col, a, x0, y0, x1, y1):
        r, g, b = col
        k = 1.0 - a
        px = self.px
        for py in range(y0, y1):
            for i in range((py * self.w + x0) * 4, (py * self.w + x1) * 4, 4):
                px[i] = r * a + px[i] * k
                px[i + 1] = g * a + px[i + 1] * k
                px[i + 2] = b * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def _fill_tile(self, shape, col, alpha, edge, x0, y0, x1, y1):
        r, g, b = col
        s = self.scale
        sdf = shape.sdf
        inv = 1.0 / s
        sgn = -inv if self.y_up else inv
        px = self.px
        for py in range(y0, y1):
            for qx in range(x0, x1):
                dx, dy = self._to_design(qx + 0.5, py + 0.5)
                d = sdf(dx, dy) * s
                if d >= edge:
                    continue
                if d <= -edge:
                    cov = 1.0
                else:
                    hits = 0
                    for oy in _OFFS:
                        for ox in _OFFS:
                            if sdf(dx + ox * inv, dy + oy * sgn) < 0.0:
                                hits += 1
                    if not hits:
                        continue
                    cov = hits / (SUB * SUB)
                a = cov * alpha
                i = (py * self.w + qx) * 4
                k = 1.0 - a
                px[i] = r * a + px[i] * k
                px[i + 1] = g * a + px[i + 1] * k
                px[i + 2] = b * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def blit(self, other, dx, dy, alpha=1.0):
        """Composite another canvas at integer pixel offset."""
        for y in range(other.h):
            ty = y + dy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + dx
                if tx < 0 or tx >= self.w:
                    continue
                j = (y * other.w + x) * 4
                a = other.px[j + 3] * alpha
                if a <= 0.0:
                    continue
                i = (ty * self.w + tx) * 4
                k = 1.0 - a
                for c in range(3):
                    self.px[i + c] = other.px[j + c] * alpha + self.px[i + c] * k
                self.px[i + 3] = a + self.px[i + 3] * k

    def rgba_bytes(self, bleed=True):
        """Straight-alpha 8-bit RGBA. Transparent pixels take a neighbour's colour so
        bilinear filtering does not darken edges."""
        w, h = self.w, self.h
        out = bytearray(w * h * 4)
        known = [False] * (w * h)
        for i in range(w * h):
            a = self.px[i * 4 + 3]
            if a > 1e-6:
                for c in range(3):
                    out[i * 4 + c] = _q(self.px[i * 4 + c] / a)
                out[i * 4 + 3] = _q(a)
                known[i] = out[i * 4 + 3] > 0
        if bleed:
            for _ in range(2):
                grown = []
                for y in range(h):
                    for x in range(w):
                        i = y * w + x
                        if known[i]:
                            continue
                        for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                            if 0 <= nx < w and 0 <= ny < h and known[ny * w + nx]:
                                j = ny * w + nx
                                out[i * 4:i * 4 + 3] = out[j * 4:j * 4 + 3]
                                grown.append(i)
                                break
                for i in grown:
                    known[i] = True
        return bytes(out)


def _q(v):
    v = int(v * 255.0 + 0.5)
    return 0 if v < 0 else 255 if v > 255 else v


# ---------------------------------------------------------------- PNG
def _chunk(tag, data):
    c = struct.pack('>I', len(data)) + tag + data
    return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)


def png_bytes(w, h, rgba):
    """Encode 8-bit RGBA. No row filter: on flat art it compresses better than the
    adaptive filters, and it is fast."""
    stride = w * 4
    raw = b''.join(b'\x00' + rgba[y * stride:(y + 1) * stride] for y in range(h))
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', ihdr) +
            _chunk(b'IDAT', zlib.compress(raw, 9)) + _chunk(b'IEND', b''))
