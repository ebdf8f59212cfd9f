"""UI sprites in virtual UI units (one texture pixel per unit): panels, buttons and
icons, toggles, stars, dots, the tutorial hand, glass cracks, progress bars."""
import math

from common import (sprite, UI_PPU, INK, WHITE, SHADE, PAPER, BOX, BOX_EDGE, BOX_DARK, COIN, COIN_EDGE,
                    GREY, GREY_DARK, WALKER, WALKER_DARK)
from raster import Box, Circle, Capsule, Polygon, Union, arc, star, polyline
import characters

C = (0.5, 0.5)


def ui(name, w, h, pivot=C, slice=None, note=None):
    return sprite(name, w, h, UI_PPU, pivot, 'ui', slice, note)


# ---------------------------------------------------------------- panels
@ui('panel', 96, 96, slice=(32, 32, 32, 32), note='dark panel, 90 % opacity; 9-slice')
def panel(c):
    c.fill(Box(-48, -48, 48, 48, 24), INK, 0.9)


@ui('panel_paper', 96, 96, slice=(32, 32, 32, 32), note='light dialog panel; 9-slice')
def panel_paper(c):
    c.fill(Box(-48, -48, 48, 48, 24), INK)
    c.fill(Box(-43, -43, 43, 43, 19), PAPER)


@ui('skin_frame', 96, 96, slice=(32, 32, 32, 32), note='frame around the skin preview; 9-slice, hollow')
def skin_frame(c):
    c.fill(Box(-48, -48, 48, 48, 24) - Box(-40, -40, 40, 40, 16), BOX)


def _wide(c, face, lip):
    c.fill(Box(-46, -46, 46, 38, 30), lip)
    c.fill(Box(-46, -38, 46, 46, 30), face)


ui('btn_wide', 96, 96, slice=(40, 40, 40, 48), note='text button, accent; 9-slice')(lambda c: _wide(c, BOX, BOX_EDGE))
ui('btn_wide_green', 96, 96, slice=(40, 40, 40, 48), note='text button, confirm; 9-slice')(
    lambda c: _wide(c, WALKER, WALKER_DARK))
ui('btn_wide_grey', 96, 96, slice=(40, 40, 40, 48), note='text button, disabled; 9-slice')(
    lambda c: _wide(c, GREY, GREY_DARK))


@ui('progress_frame', 96, 56, slice=(28, 26, 28, 26), note='progress bar back; 9-slice; the fill sits 8 units inside')
def progress_frame(c):
    c.fill(Box(-48, -28, 48, 28, 24), INK, 0.9)


@ui('progress_fill', 64, 40, slice=(20, 18, 20, 18), note='progress bar fill; 9-slice')
def progress_fill(c):
    f = Box(-32, -20, 32, 20, 16)
    c.fill(f, BOX)
    c.fill(f & Box(-40, 6, 40, 14, 4), '#F2BD66')


# ---------------------------------------------------------------- icons (drawn around the origin, ~64 units)
def tri(direction, s=1.0):
    p = Polygon([(-22 * s, 0), (14 * s, 24 * s), (14 * s, -24 * s)]).grow(6 * s)
    return p.rotated({'left': 0, 'up': -90, 'right': 180, 'down': 90}[direction])


def gear():
    teeth = Union(*[Box(-7, 20, 7, 34, 3).rotated(45 * i) for i in range(8)])
    return (Circle(0, 0, 25) | teeth) - Circle(0, 0, 10)


def house():
    roof = Polygon([(-34, 2), (0, 32), (34, 2)]).grow(4)
    body = Box(-22, -28, 22, 6, 3)
    return (roof | body) - Box(-8, -30, 8, -6, 3)


def replay():
    a = arc(0, 0, 22, 110, 420, 6, 40)
    head = Polygon([(10, 30), (28, 15), (5, 8)]).grow(2).rotated(-8, 0, 0)
    return a | head.moved(-9, 1)


def video():
    body = Box(-30, -20, 16, 20, 8)
    lens = Polygon([(14, 0), (32, 14), (32, -14)]).grow(3)
    return (body | lens) - Polygon([(-17, -11), (-17, 11), (2, 0)]).grow(1)


def cross():
    return Capsule(-20, -20, 20, 20, 7) | Capsule(-20, 20, 20, -20, 7)


def chevron(direction):
    p = polyline([(8, 24), (-14, 0), (8, -24)], 8)
    return p if direction == 'left' else p.flipped_x(0)


def pause_bars():
    return Box(-20, -26, -6, 26, 4) | Box(6, -26, 20, 26, 4)


def jump_icon():
    up = polyline([(-20, -7), (0, 12), (20, -7)], 7)
    return up.moved(0, 13) | up.moved(0, -14)


def down_icon():
    return tri('down').moved(0, -4)


def sound_icon():
    spk = Polygon([(-28, -10), (-14, -10), (2, -24), (2, 24), (-14, 10), (-28, 10)]).grow(2)
    return spk | arc(4, 0, 14, -45, 45, 3.5) | arc(4, 0, 26, -45, 45, 3.5)


def music_icon():
    return Union(Circle(-14, -18, 10), Circle(16, -12, 10), Box(-8, -18, -2, 22), Box(22, -12, 28, 28),
                 Polygon([(-8, 16), (28, 24), (28, 34), (-8, 26)]))


ICONS = {
    'left': lambda: tri('left'), 'right': lambda: tri('right'), 'jump': jump_icon, 'down': down_icon,
    'pause': pause_bars, 'play': lambda: tri('right').moved(4, 0), 'home': house, 'replay': replay,
    'revive': video, 'settings': gear, 'close': cross, 'next': lambda: chevron('right').moved(3, 0),
    'previous': lambda: chevron('left').moved(-3, 0), 'sound': sound_icon, 'music': music_icon,
}


def _control(c, icon):
    # in-game thumb buttons: see-through, so the level shows behind them
    c.fill(Circle(0, 0, 60), INK, 0.55)
    c.fill(Circle(0, 0, 60) - Circle(0, 0, 56), WHITE, 0.35)
    c.fill(ICONS[icon](), WHITE, 0.95)


def _menu(c, icon, face=BOX, lip=BOX_EDGE):
    c.fill(Circle(0, -4, 58), lip)
    c.fill(Circle(0, 4, 58), face)
    c.fill(ICONS[icon]().moved(0, 4), BOX_DARK if face == BOX else INK, 0.25)
    c.fill(ICONS[icon]().moved(0, 7), WHITE)


for _name in ('left', 'right', 'jump', 'down', 'pause'):
    ui('btn_' + _name, 128, 128, note='in-game thumb button')(lambda c, n=_name: _control(c, n))
for _name in ('play', 'home', 'replay', 'revive', 'settings', 'close', 'next', 'previous', 'sound', 'music'):
    ui('btn_' + _name, 128, 128, note='menu button')(lambda c, n=_name: _menu(c, n))
ui('btn_close_dark', 96, 96, note='small close button for panels')(
    lambda c: (c.fill(Circle(0, 0, 44), INK), c.fill(cross().scaled(0.8), WHITE)))


@ui('icon_video', 64, 64, note='rewarded video mark')
def icon_video(c):
    c.fill(video().scaled(0.8), WHITE)


@ui('icon_key', 64, 64, note='key count icon')
def icon_key(c):
    with c.at(0, 0, 80):
        characters.draw_key(c)


# ---------------------------------------------------------------- toggles, lock, stars, dots
def _toggle(c, on):
    c.fill(Box(-60, -28, 60, 28, 28), BOX if on else GREY)
    c.fill(Box(-60, -28, 60, 28, 28) & Box(-80, -40, 80, -18), BOX_EDGE if on else GREY_DARK, 0.6)
    x = 32 if on else -32
    c.fill(Circle(x, -2, 22), SHADE)
    c.fill(Circle(x, 1, 21), WHITE)


ui('toggle_on', 128, 64, note='switch, on')(lambda c: _toggle(c, True))
ui('toggle_off', 128, 64, note='switch, off')(lambda c: _toggle(c, False))


def draw_lock(c, s=1.0):
    with c.at(0, 0, s):
        c.fill(arc(0, 6, 15, 0, 180, 4.5), GREY)
        c.fill(Box(-15, 2, -6, 8) | Box(6, 2, 15, 8), GREY)
        c.fill(Box(-22, -26, 22, 8, 6), BOX_EDGE)
        c.fill(Box(-22, -22, 22, 8, 6), BOX)
        c.fill(Circle(0, -6, 5) | Polygon([(-3, -8), (3, -8), (4, -18), (-4, -18)]), INK)


ui('lock', 64, 64, note='padlock')(draw_lock)


def _star(c, full):
    s = star(0, -2, 29, 13, 5, 90).grow(2)
    if full:
        c.fill(s.grow(1.5), COIN_EDGE)
        c.fill(s.grow(-2.5), COIN)
        c.fill(Polygon([(-6, 6), (0, 20), (2, 8)]), WHITE, 0.6)
    else:
        c.fill(s, INK, 0.3)


ui('star_full', 64, 64, note='rating star, full')(lambda c: _star(c, True))
ui('star_empty', 64, 64, note='rating star, empty')(lambda c: _star(c, False))
ui('page_dot_on', 24, 24, note='page dot, current page')(lambda c: c.fill(Circle(0, 0, 9), BOX))
ui('page_dot_off', 24, 24, note='page dot, other page')(lambda c: c.fill(Circle(0, 0, 8), INK, 0.25))


def _level_button(c, face, lip, mark=None):
    c.fill(Box(-60, -62, 60, 54, 26), lip)
    c.fill(Box(-60, -54, 60, 62, 26), face)
    if mark == 'lock':
        draw_lock(c, 1.1)
    elif mark == 'done':
        c.fill(polyline([(30, -38), (38, -46), (50, -30)], 4.5), WHITE)


ui('level_button_open', 128, 128, note='level button, open; number drawn over it')(
    lambda c: _level_button(c, BOX, BOX_EDGE))
ui('level_button_passed', 128, 128, note='level button, passed')(
    lambda c: _level_button(c, WALKER, WALKER_DARK, 'done'))
ui('level_button_locked', 128, 128, note='level button, locked')(
    lambda c: _level_button(c, GREY, GREY_DARK, 'lock'))


# ---------------------------------------------------------------- tutorial hand
@ui('tutorial_hand', 96, 112, pivot=(46 / 96, 104 / 112), note='pointing hand; pivot at the fingertip')
def tutorial_hand(c):
    # index finger up, tip at the origin; palm below, three folded fingers, thumb left
    hand = Union(Capsule(0, -10, 0, -46, 10),
                 Box(-16, -96, 30, -42, 14),
                 Capsule(13, -46, 13, -56, 9), Capsule(25, -52, 25, -62, 8),
                 Capsule(-16, -70, -30, -50, 8))
    c.fill(hand.grow(4), INK)
    c.fill(hand, WHITE)
    c.fill(Box(-16, -96, 30, -84, 10) & hand, SHADE)
    c.fill(Capsule(4, -58, 4, -66, 1.6) | Capsule(17, -60, 17, -68, 1.6), SHADE)


# ---------------------------------------------------------------- glass cracks
class _Lcg:
    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7fffffff
        return self.s / 0x7fffffff


def _crack(c, level):
    rnd = _Lcg(97 + level)
    cx, cy = 8, -6
    rays = {1: 6, 2: 9, 3: 13}[level]
    reach = {1: 70, 2: 125, 3: 220}[level]
    lines, rings = [], []
    ends = []
    for i in range(rays):
        a = math.radians(360.0 * i / rays + rnd.next() * 24 - 12)
        length = reach * (0.6 + 0.4 * rnd.next())
        pts = [(cx, cy)]
        steps = 5
        for k in range(1, steps + 1):
            r = length * k / steps
            aa = a + (rnd.next() - 0.5) * 0.25
            pts.append((cx + r * math.cos(aa), cy + r * math.sin(aa)))
        lines.append(pts)
        ends.append(pts)
    if level >= 2:
        for ring_k in ([2] if level == 2 else [1, 3]):
            for i in range(rays):
                if rnd.next() < (0.6 if level == 2 else 0.85):
                    a, b = ends[i], ends[(i + 1) % rays]
                    rings.append([a[ring_k], b[ring_k]])
    if level == 3:
        for i in range(0, rays, 2):
            a, b = ends[i], ends[(i + 1) % rays]
            c.fill(Polygon([a[1], a[3], b[3], b[1]]), WHITE, 0.14)
    shapes = [polyline(p, 2.0 if level < 3 else 2.3) for p in lines] + [polyline(p, 1.4) for p in rings]
    allc = Union(*shapes)
    c.fill(allc.moved(1.5, -1.5), INK, 0.3)
    c.fill(allc, WHITE, 0.92)
    c.fill(Circle(cx, cy, 5 + level * 2), WHITE, 0.9)


for _lv in (1, 2, 3):
    ui('glass_crack_%d' % _lv, 320, 320, note='glass crack overlay, stage %d of 3' % _lv)(
        lambda c, lv=_lv: _crack(c, lv))

