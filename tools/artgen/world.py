"""Level pieces: ground, blocks, spikes, coins, flag, pipes, clouds, gadgets, background."""
import math

from common import (sprite, INK, INK_HI, INK_LO, MORTAR, BOX, BOX_EDGE, BOX_DARK, COIN,
                    COIN_EDGE, FLAG, WHITE, SHADE, PAPER, BAND, GREY_DARK)
from raster import Box, Circle, Ellipse, Capsule, Polygon, Union, Graph, arc, star, polyline

FULL = Box(-0.52, -0.52, 0.52, 0.52)    # a tile, slightly past its edges so borders are solid


# ---------------------------------------------------------------- ground and blocks
def _ground(c):
    c.fill(FULL, INK)


sprite('ground', 64, 64, note='plain ground tile; tiles seamlessly')(_ground)
# Traps must look exactly like ground until they act: same pixels, own name.
sprite('trap_block', 64, 64, note='identical to ground')(_ground)


def _top_band(c):
    c.fill(Box(-0.52, 0.39, 0.52, 0.52), INK_HI)
    c.fill(Box(-0.52, 0.33, 0.52, 0.39), INK_LO)


@sprite('ground_top', 64, 64, note='ground tile with a lit top edge')
def ground_top(c):
    _ground(c)
    _top_band(c)


def _ground_corner(c, side):
    # rounded only at the outer top corner, so the run still joins its neighbours
    r = 0.22
    if side < 0:
        shape = Union(Box(-0.5, -0.52, 0.52, 0.5, r), Box(-0.5, -0.52, 0.52, 0.0),
                      Box(0.0, -0.52, 0.52, 0.52))
    else:
        shape = Union(Box(-0.52, -0.52, 0.5, 0.5, r), Box(-0.52, -0.52, 0.5, 0.0),
                      Box(-0.52, -0.52, 0.0, 0.52))
    c.fill(shape, INK)
    c.fill(shape & Box(-0.52, 0.39, 0.52, 0.52), INK_HI)
    c.fill(shape & Box(-0.52, 0.33, 0.52, 0.39), INK_LO)


sprite('ground_top_left', 64, 64, note='left end of a ground run')(lambda c: _ground_corner(c, -1))
sprite('ground_top_right', 64, 64, note='right end of a ground run')(lambda c: _ground_corner(c, 1))


def _mortar():
    t = 0.028
    return Union(Box(-0.52, -0.5 - t, 0.52, -0.5 + t), Box(-0.52, -t, 0.52, t),
                 Box(-0.52, 0.5 - t, 0.52, 0.5 + t),
                 Box(-t, 0.0, t, 0.5),
                 Box(-0.5 - t, -0.5, -0.5 + t, 0.0), Box(0.5 - t, -0.5, 0.5 + t, 0.0))


@sprite('brick', 64, 64, note='breakable brick; tiles seamlessly')
def brick(c):
    c.fill(FULL, INK)
    # a lit upper edge per brick reads as bricks without leaving the ink palette
    for x0, x1, y in ((-0.5, 0.0, 0.5), (0.0, 0.5, 0.5), (-0.5, 0.5, 0.0)):
        c.fill(Box(x0, y - 0.11, x1, y - 0.03), INK_HI)
    c.fill(_mortar(), MORTAR)


@sprite('ground_passable', 64, 64, note='a switched ground group while it is passable: the tile as an outline')
def ground_passable(c):
    c.fill(FULL - Box(-0.4, -0.4, 0.4, 0.4), INK, 0.45)


@sprite('brick_piece', 24, 24, note='debris of a broken brick')
def brick_piece(c):
    c.fill(Box(-0.16, -0.16, 0.16, 0.16, 0.04).rotated(12), INK)
    c.fill(Box(-0.16, 0.06, 0.16, 0.12).rotated(12) & Box(-0.16, -0.16, 0.16, 0.16, 0.04).rotated(12), INK_HI)


def _box(c, face, edge, mark):
    c.fill(Box(-0.5, -0.5, 0.5, 0.5, 0.1), edge)
    c.fill(Box(-0.43, -0.39, 0.43, 0.43, 0.06), face)
    for x in (-0.3, 0.3):
        for y in (-0.27, 0.3):
            c.fill(Circle(x, y, 0.045), edge)
    if mark:
        q = Union(arc(0.0, 0.1, 0.13, 165, -60, 0.055),
                  Capsule(0.065, -0.01, 0.0, -0.06, 0.055),
                  Capsule(0.0, -0.06, 0.0, -0.09, 0.055),
                  Circle(0.0, -0.235, 0.06))
        c.fill(q.moved(0.0, -0.035), edge)
        c.fill(q, WHITE)


sprite('item_box', 64, 64, note='item box, full')(lambda c: _box(c, BOX, BOX_EDGE, True))
sprite('item_box_used', 64, 64, note='item box after use')(lambda c: _box(c, BOX_EDGE, BOX_DARK, False))


@sprite('spikes', 64, 64, note='spike strip on the tile floor')
def spikes(c):
    c.fill(Box(-0.52, -0.52, 0.52, -0.34), INK)
    tri = Union(*[Polygon([(x - 0.155, -0.36), (x + 0.155, -0.36), (x, 0.2)]).grow(0.015)
                  for x in (-1 / 3, 0.0, 1 / 3)])
    c.fill(tri, INK)


@sprite('spikes_hidden', 64, 64, note='spikes that look like a ground tile until shown')
def spikes_hidden(c):
    c.fill(FULL, INK)


# ---------------------------------------------------------------- coins and flag
def _coin(c, rx):
    ry = 0.3
    c.fill(Ellipse(0, 0, max(rx, 0.035), ry), COIN_EDGE)
    if rx > 0.1:
        k = rx / 0.3
        c.fill(Ellipse(-0.015 * k, 0.0, rx - 0.06, ry - 0.06), COIN)
        c.fill(Box(-0.028 * k - 0.012, -0.13, 0.028 * k - 0.012, 0.13, 0.028 * k), COIN_EDGE)
        c.fill(arc(-0.015 * k, 0.0, 0.17, 105, 160, 0.025) if rx > 0.25 else
               Ellipse(-0.12 * k, 0.1, 0.025 * k, 0.05), WHITE, 0.7)
    else:
        c.fill(Box(-0.02, -0.24, 0.01, 0.24, 0.01), COIN)


sprite('coin', 40, 40, note='coin, face on')(lambda c: _coin(c, 0.3))
sprite('coin_turn1', 40, 40, note='coin spin frame')(lambda c: _coin(c, 0.19))
sprite('coin_turn2', 40, 40, note='coin spin frame, edge on')(lambda c: _coin(c, 0.05))


def _flag_cloth():
    return Polygon([(0.0, 0.0), (0.95, -0.04), (0.72, -0.33), (0.95, -0.62), (0.0, -0.66)])


@sprite('flag', 64, 48, pivot=(0.0, 1.0), note='finish flag cloth; pivot at the pole top')
def flag(c):
    cloth = _flag_cloth().moved(0.0, -0.02)
    c.fill(cloth, FLAG)
    c.fill(cloth & Box(0, -0.7, 1, -0.5), '#C23E32')
    c.fill(Circle(0.3, -0.33, 0.1), WHITE)


def _pole(c):
    c.fill(Box(-0.2, 0.0, 0.2, 0.14, 0.04), INK)
    c.fill(Box(-0.05, 0.1, 0.05, 4.08, 0.02), INK)
    c.fill(Circle(0.0, 4.1, 0.1), INK)


sprite('flag_pole', 32, 272, pivot=(0.5, 0.0), note='flag pole with base; pivot at its foot')(_pole)


@sprite('flag_full', 96, 272, pivot=(1 / 6, 0.0), note='pole and flag in one; pivot at the pole foot')
def flag_full(c):
    _pole(c)
    with c.at(0.04, 4.0):
        flag(c)


# ---------------------------------------------------------------- pipes
@sprite('pipe_body', 112, 64, note='pipe body, 1.75 units wide; tiles vertically')
def pipe_body(c):
    c.fill(Box(-0.84, -0.52, 0.84, 0.52), INK)
    c.fill(Box(-0.58, -0.52, -0.44, 0.52), INK_HI)
    c.fill(Box(0.6, -0.52, 0.7, 0.52), INK_LO)


@sprite('pipe_lip', 128, 40, note='pipe mouth, 2 units wide')
def pipe_lip(c):
    c.fill(Box(-0.98, -0.3, 0.98, 0.3, 0.08), INK)
    c.fill(Box(-0.7, -0.22, -0.56, 0.22, 0.03), INK_HI)
    c.fill(Box(0.72, -0.22, 0.82, 0.22, 0.03), INK_LO)


# ---------------------------------------------------------------- clouds
def cloud_shape(w=1.0):
    return Union(Circle(-0.62 * w, -0.08, 0.34), Circle(-0.18 * w, 0.12, 0.46),
                 Circle(0.38 * w, 0.04, 0.4), Circle(0.8 * w, -0.14, 0.27),
                 Box(-0.9 * w, -0.42, 1.0 * w, -0.08, 0.2))


def _cloud(c, w=1.0):
    s = cloud_shape(w)
    c.fill(s, SHADE)
    c.fill(s & s.moved(0.0, 0.1) & Box(-2, -0.33, 2, 1), WHITE)


sprite('cloud', 160, 80, note='cloud body (friendly and deadly alike); face parts are separate')(_cloud)
sprite('cloud_deadly', 160, 80, note='identical to cloud')(_cloud)


@sprite('cloud_small', 112, 64, note='background cloud')
def cloud_small(c):
    with c.at(0.0, 0.0, 0.68):
        _cloud(c)


@sprite('cloud_eye', 16, 20, note='cloud face: eye')
def cloud_eye(c):
    c.fill(Ellipse(0, 0, 0.085, 0.12), INK)
    c.fill(Circle(0.03, 0.05, 0.03), WHITE)


@sprite('cloud_eye_angry', 20, 20, note='cloud face: angry eye (right one; mirror for the left)')
def cloud_eye_angry(c):
    eye = Ellipse(0, -0.02, 0.085, 0.11) - Polygon([(-0.2, 0.02), (0.2, 0.1), (0.2, 0.3), (-0.2, 0.3)])
    c.fill(eye, INK)
    c.fill(Capsule(-0.1, 0.02, 0.12, 0.1, 0.025), INK)


@sprite('cloud_mouth', 32, 16, note='cloud face: smile')
def cloud_mouth(c):
    c.fill(arc(0, 0.07, 0.14, 200, 340, 0.03), INK)


@sprite('cloud_mouth_angry', 40, 24, note='cloud face: grin with teeth')
def cloud_mouth_angry(c):
    m = Polygon([(-0.26, 0.1), (0.26, 0.1), (0.14, -0.12), (-0.14, -0.12)]).grow(0.02)
    c.fill(m, INK)
    teeth = Union(*[Polygon([(x - 0.05, 0.1), (x + 0.05, 0.1), (x, 0.0)]) for x in (-0.15, -0.05, 0.05, 0.15)])
    c.fill(teeth & m, WHITE)


@sprite('cloud_cheek', 16, 12, note='cloud face: blush')
def cloud_cheek(c):
    c.fill(Ellipse(0, 0, 0.1, 0.06), FLAG, 0.35)


# Face placement on the cloud body (world units from the cloud centre); the rig in
# sprites.json repeats these numbers.
CLOUD_FACE = {'cheek_left': (-0.5, -0.06), 'cheek_right': (0.3, -0.06), 'eye_left': (-0.32, 0.06),
              'eye_right': (0.1, 0.06), 'mouth': (-0.11, -0.14)}


def _cloud_face(c, angry):
    _cloud(c)
    for part in ('cheek_left', 'cheek_right'):
        with c.at(*CLOUD_FACE[part]):
            cloud_cheek(c)
    with c.at(*CLOUD_FACE['eye_right']):
        (cloud_eye_angry if angry else cloud_eye)(c)
    x, y = CLOUD_FACE['eye_left']
    if angry:
        mirror = _Mirror(c, x)
        with c.at(0, y):
            cloud_eye_angry(mirror)
    else:
        with c.at(x, y):
            cloud_eye(c)
    with c.at(*CLOUD_FACE['mouth']):
        (cloud_mouth_angry if angry else cloud_mouth)(c)


class _Mirror:
    """Canvas stand-in that mirrors every shape about x = cx (design units)."""

    def __init__(self, c, cx):
        self.c, self.cx = c, cx

    def fill(self, shape, color, alpha=1.0):
        self.c.fill(shape.flipped_x(0.0).moved(self.cx, 0.0), color, alpha)


sprite('cloud_face', 160, 80, note='cloud with its friendly face, in one sprite')(lambda c: _cloud_face(c, False))
sprite('cloud_face_angry', 160, 80, note='cloud with its angry face, in one sprite')(lambda c: _cloud_face(c, True))


# ---------------------------------------------------------------- gadgets
def _spring(c, h):
    c.fill(Box(-0.42, 0.0, 0.42, 0.14, 0.05), INK)
    n = 4 if h > 0.7 else 2
    pts = []
    for i in range(n * 2 + 1):
        y = 0.14 + (h - 0.3) * i / (n * 2)
        pts.append((0.26 if i % 2 else -0.26, y))
    pts[0] = (0.0, 0.14)
    pts[-1] = (0.0, h - 0.16)
    c.fill(polyline(pts, 0.045), MORTAR)
    c.fill(Box(-0.44, h - 0.18, 0.44, h - 0.02, 0.06), BOX_EDGE)
    c.fill(Box(-0.4, h - 0.14, 0.4, h - 0.02, 0.05), BOX)


sprite('spring', 64, 64, pivot=(0.5, 0.0), note='spring pusher, extended; pivot at its base')(lambda c: _spring(c, 0.98))
sprite('spring_pressed', 64, 64, pivot=(0.5, 0.0), note='spring pusher, compressed')(lambda c: _spring(c, 0.52))


def _conveyor(c, phase):
    c.fill(Box(-0.52, -0.25, 0.52, 0.25), INK)
    c.fill(Box(-0.52, 0.19, 0.52, 0.25), INK_HI)
    c.fill(Box(-0.52, -0.25, 0.52, -0.19), INK_LO)
    belt = Box(-0.5, -0.16, 0.5, 0.16)
    chev = []
    for k in range(-2, 4):
        x = -0.5 + k * 0.5 + phase * 0.5
        chev.append(polyline([(x - 0.07, 0.1), (x + 0.05, 0.0), (x - 0.07, -0.1)], 0.035))
    c.fill(Union(*chev) & belt, BOX)


for _i in range(4):
    sprite('conveyor_%d' % (_i + 1), 64, 32,
           note='conveyor tile, frame %d of 4 (forward motion to the right; play backwards to reverse)' % (_i + 1))(
        lambda c, p=_i / 4.0: _conveyor(c, p))


@sprite('conveyor_end', 32, 32, note='conveyor roller cap for either end')
def conveyor_end(c):
    c.fill(Circle(0, 0, 0.25), INK)
    c.fill(Circle(0, 0, 0.1), MORTAR)
    c.fill(Circle(0, 0, 0.04), INK)


@sprite('rock', 56, 56, note='thrown rock; settles as ground')
def rock(c):
    pts = [(-0.36, -0.22), (-0.2, -0.36), (0.16, -0.36), (0.36, -0.16),
           (0.32, 0.16), (0.12, 0.34), (-0.18, 0.3), (-0.36, 0.08)]
    body = Polygon(pts).grow(0.04)
    c.fill(body, MORTAR)
    c.fill(body & Polygon([(-0.5, 0.0), (0.05, 0.5), (-0.5, 0.5)]), GREY_DARK)
    c.fill(body & Polygon([(0.5, -0.5), (0.5, 0.05), (-0.1, -0.5)]), INK_HI)
    c.fill(Capsule(-0.05, 0.05, 0.12, -0.08, 0.018), INK_HI)


def _chest(c, open_):
    body = Box(-0.46, 0.0, 0.46, 0.46, 0.06)
    c.fill(body, BOX_EDGE)
    c.fill(Box(-0.4, 0.06, 0.4, 0.4, 0.04), '#C98A2C')
    for x in (-0.28, 0.28):
        c.fill(Box(x - 0.05, 0.0, x + 0.05, 0.46), INK)
    if not open_:
        c.fill(Box(-0.48, 0.42, 0.48, 0.74, 0.14), BOX)
        c.fill(Box(-0.48, 0.42, 0.48, 0.5, 0.04), BOX_EDGE)
        for x in (-0.28, 0.28):
            c.fill(Box(x - 0.05, 0.42, x + 0.05, 0.72) & Box(-0.48, 0.42, 0.48, 0.74, 0.14), INK)
        c.fill(Box(-0.1, 0.32, 0.1, 0.56, 0.04), COIN_EDGE)
        c.fill(Box(-0.07, 0.35, 0.07, 0.53, 0.03), COIN)
        c.fill(Circle(0, 0.45, 0.025), INK)
    else:
        c.fill(Box(-0.42, 0.34, 0.42, 0.48, 0.04), INK)        # open mouth
        teeth = Union(*[Polygon([(x - 0.07, 0.48), (x + 0.07, 0.48), (x, 0.35)]) for x in (-0.28, -0.14, 0.0, 0.14, 0.28)])
        c.fill(teeth, WHITE)
        c.fill(Ellipse(0.0, 0.37, 0.16, 0.05), FLAG)
        lid = Box(-0.48, 0.52, 0.48, 0.86, 0.14).rotated(16, -0.48, 0.52)
        c.fill(lid, BOX)
        c.fill(Box(-0.48, 0.52, 0.48, 0.6, 0.04).rotated(16, -0.48, 0.52), BOX_EDGE)
        teeth2 = Union(*[Polygon([(x - 0.07, 0.52), (x + 0.07, 0.52), (x, 0.64)]) for x in (-0.28, -0.14, 0.0, 0.14, 0.28)])
        c.fill(teeth2.rotated(16, -0.48, 0.52).moved(0, -0.08), WHITE)


sprite('death_box', 64, 64, pivot=(0.5, 0.0), note='treasure chest that swallows; looks like a prize')(lambda c: _chest(c, False))
sprite('death_box_open', 64, 72, pivot=(0.5, 0.0), note='death box, jaws open')(lambda c: _chest(c, True))


def _platform(c, half):
    c.fill(Box(-half, -0.2, half, 0.2, 0.12), INK)
    c.fill(Box(-half, 0.08, half, 0.2, 0.12) & Box(-half, -0.2, half, 0.2, 0.12), INK_HI)
    for x in [i * 0.5 for i in range(-int(half * 2) + 1, int(half * 2))]:
        if abs(x) < half - 0.2:
            c.fill(Circle(x, -0.05, 0.035), MORTAR)


sprite('platform', 192, 28, slice=(16, 0, 16, 0), note='moving platform, 3 units')(lambda c: _platform(c, 1.48))
sprite('platform_short', 128, 28, slice=(16, 0, 16, 0), note='moving platform, 2 units')(lambda c: _platform(c, 0.98))


@sprite('piston_head', 64, 28, note='piston head')
def piston_head(c):
    c.fill(Box(-0.48, -0.2, 0.48, 0.2, 0.06), INK)
    c.fill(Box(-0.48, 0.1, 0.48, 0.2, 0.06) & Box(-0.48, -0.2, 0.48, 0.2, 0.06), INK_HI)


@sprite('piston_rod', 16, 64, note='piston rod; tiles vertically')
def piston_rod(c):
    c.fill(Box(-0.1, -0.52, 0.1, 0.52), MORTAR)
    c.fill(Box(-0.1, -0.52, -0.04, 0.52), GREY_DARK)


def _switch(c, on):
    c.fill(Box(-0.4, 0.0, 0.4, 0.22, 0.06), INK)
    a = -28 if on else 28
    c.fill(Capsule(0, 0.18, 0, 0.62, 0.045).rotated(a, 0, 0.18), MORTAR)
    c.fill(Circle(0, 0.66, 0.11).rotated(a, 0, 0.18), BOX if on else FLAG)


sprite('switch_off', 64, 56, pivot=(0.5, 0.0), note='lever switch, off')(lambda c: _switch(c, False))
sprite('switch_on', 64, 56, pivot=(0.5, 0.0), note='lever switch, on')(lambda c: _switch(c, True))


@sprite('board', 112, 96, pivot=(0.5, 0.0), note='sign board; text drawn over it')
def board(c):
    c.fill(Box(-0.07, 0.0, 0.07, 0.7), INK)
    c.fill(Box(-0.82, 0.5, 0.82, 1.45, 0.1), INK)
    c.fill(Box(-0.74, 0.58, 0.74, 1.37, 0.06), BAND)


@sprite('spin_ball', 48, 48, note='spinner arm end: spiked ball')
def spin_ball(c):
    c.fill(star(0, 0, 0.36, 0.22, 8, 90).grow(0.015), INK)
    c.fill(Circle(0, 0, 0.2), INK)
    c.fill(Circle(-0.06, 0.06, 0.05), MORTAR)


@sprite('spin_link', 20, 20, note='spinner arm link')
def spin_link(c):
    c.fill(Circle(0, 0, 0.13), INK)
    c.fill(Circle(0, 0, 0.05), MORTAR)


@sprite('spin_pivot', 32, 32, note='spinner hub')
def spin_pivot(c):
    c.fill(Circle(0, 0, 0.22), INK)
    c.fill(Circle(0, 0, 0.08), BOX)


# ---------------------------------------------------------------- background and effects
@sprite('bg_paper', 16, 16, note='background fill, opaque; tiles')
def bg_paper(c):
    c.fill(Box(-1, -1, 1, 1), PAPER)


@sprite('bg_band', 256, 128, pivot=(0.5, 0.0), note='distant hills band; tiles horizontally')
def bg_band(c):
    # two sine layers whose periods divide the width, so the band tiles
    k = 2 * math.pi / 4.0

    def f(x):
        return 1.15 + 0.32 * math.sin(k * 2 * x) + 0.14 * math.sin(k * 3 * x + 1.0)

    def df(x):
        return 0.32 * k * 2 * math.cos(k * 2 * x) + 0.14 * k * 3 * math.cos(k * 3 * x + 1.0)

    c.fill(Graph(f, df, -2.05, 2.05, -0.05, 1.65), BAND)


def _puff(c):
    p = Union(Circle(-0.12, -0.02, 0.12), Circle(0.05, 0.05, 0.15), Circle(0.18, -0.04, 0.1),
              Box(-0.22, -0.14, 0.26, -0.02, 0.06))
    c.fill(p, SHADE)
    c.fill(p & p.moved(0, 0.05), WHITE)


sprite('efx_puff', 40, 28, pivot=(0.5, 0.25), group='efx', note='dust puff: landing, stomp')(_puff)


@sprite('efx_sparkle', 32, 32, group='efx', note='pickup sparkle')
def efx_sparkle(c):
    c.fill(star(0, 0, 0.24, 0.06, 4, 90), COIN)
    c.fill(Circle(0, 0, 0.05), WHITE)


@sprite('efx_hit', 48, 48, group='efx', note='impact burst')
def efx_hit(c):
    c.fill(star(0, 0, 0.36, 0.16, 7, 90), WHITE)
    c.fill(star(0, 0, 0.24, 0.1, 7, 90), COIN)


@sprite('white', 4, 4, group='util', note='solid white; tint for rectangles and fades')
def white(c):
    c.fill(Box(-1, -1, 1, 1), WHITE)

