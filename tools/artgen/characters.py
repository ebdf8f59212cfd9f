"""Enemies, bosses, items and bullets. Characters face right (+x); flip the x scale to
face left. Enemies have their pivot at their feet."""
import math

from common import (sprite, INK, INK_HI, MORTAR, WHITE, SHADE, PAPER, BAND, BOX, BOX_EDGE, COIN, COIN_EDGE,
                    FLAG, FLAG_DARK, WALKER, WALKER_DARK, WALKER_LIGHT, FLYER, FLYER_DARK, BOSS, BOSS_DARK,
                    )
from raster import Box, Circle, Ellipse, Capsule, Polygon, Union, arc, star, polyline

FEET = (0.5, 0.0)
STEM_EDGE = '#BFAE8E'   # outline so white stems read on the paper background


def _eye(c, x, y, rx, ry, look=(0.35, -0.1), brow=None, shine=True):
    c.fill(Ellipse(x, y, rx, ry), WHITE)
    pr = min(rx, ry) * 0.55
    c.fill(Circle(x + rx * look[0], y + ry * look[1], pr), INK)
    if shine:
        c.fill(Circle(x + rx * look[0] + pr * 0.35, y + ry * look[1] + pr * 0.4, pr * 0.32), WHITE)
    if brow is not None:
        # brow: slope > 0 lifts the inner end (friendly), < 0 drops it (angry)
        w = rx * 1.1
        c.fill(Capsule(x - w, y + ry * 1.25 - brow * w, x + w, y + ry * 1.25 + brow * w, ry * 0.22), INK)


# ---------------------------------------------------------------- walkers (0.6 local units tall)
WALK_PPU = 160   # drawn at scale 1.25: 0.6 local units -> 0.75 world units


def walker_body():
    return Union(Ellipse(0.0, 0.36, 0.37, 0.26), Box(-0.37, 0.1, 0.37, 0.36, 0.12))


def _walker(c, colour=WALKER, dark=WALKER_DARK, step=0, brows=(-0.35, 0.35)):
    lf, rf = (0.065, 0.065) if step == 0 else (0.1, 0.065)
    c.fill(Ellipse(-0.17 + (0.03 if step else 0), lf, 0.13, 0.065), INK)
    body = walker_body()
    c.fill(body, colour)
    c.fill(body & Box(-1, 0, 1, 0.19), dark)
    c.fill(Ellipse(0.17 - (0.03 if step else 0), rf, 0.13, 0.065), INK)
    _eye(c, -0.04, 0.37, 0.08, 0.105, brow=brows[0])
    _eye(c, 0.17, 0.37, 0.08, 0.105, brow=brows[1])


def _walker_angry(c, colour=WALKER, dark=WALKER_DARK, step=0):
    _walker(c, colour, dark, step, brows=(-0.4, 0.4))


sprite('enemy_walker', 128, 104, WALK_PPU, FEET, 'enemy', note='basic walking enemy')(lambda c: _walker_angry(c))
sprite('enemy_walker_2', 128, 104, WALK_PPU, FEET, 'enemy', note='basic walking enemy, step frame')(
    lambda c: _walker_angry(c, step=1))


@sprite('enemy_walker_flat', 128, 104, WALK_PPU, FEET, 'enemy', note='stomped walker')
def enemy_walker_flat(c):
    body = Ellipse(0.0, 0.09, 0.42, 0.09)
    c.fill(body, WALKER)
    c.fill(body & Box(-1, 0, 1, 0.05), WALKER_DARK)
    for x in (-0.1, 0.14):
        c.fill(Capsule(x - 0.04, 0.07, x + 0.04, 0.13, 0.014) | Capsule(x - 0.04, 0.13, x + 0.04, 0.07, 0.014), WHITE)


def _spiky(c, step=0):
    spikes = Union(*[Polygon([(x - 0.08, 0.0), (x + 0.08, 0.0), (x, 0.17)]).rotated(-x * 70).moved(x * 0.9, 0.58 - abs(x) * 0.35)
                     for x in (-0.22, 0.0, 0.22)])
    c.fill(spikes, INK)
    _walker(c, WALKER, WALKER_DARK, step, brows=(-0.5, 0.5))


sprite('enemy_immortal', 128, 128, WALK_PPU, FEET, 'enemy', note='walker that cannot be stomped')(lambda c: _spiky(c))
sprite('enemy_immortal_2', 128, 128, WALK_PPU, FEET, 'enemy', note='immortal walker, step frame')(lambda c: _spiky(c, 1))


def _smart(c, step=0):
    c.fill(Capsule(0.05, 0.55, 0.12, 0.72, 0.018), INK)
    c.fill(Circle(0.13, 0.74, 0.045), COIN)
    _walker(c, WALKER_LIGHT, WALKER, step, brows=(0.25, -0.25))


sprite('enemy_smart', 128, 128, WALK_PPU, FEET, 'enemy', note='enemy that jumps when the player jumps')(lambda c: _smart(c))
sprite('enemy_smart_2', 128, 128, WALK_PPU, FEET, 'enemy', note='smart enemy, step frame')(lambda c: _smart(c, 1))


def mushroom_cap():
    return Union(Ellipse(0.0, 0.0, 0.42, 0.3) & Box(-1, 0.0, 1, 1), Box(-0.42, -0.08, 0.42, 0.06, 0.07))


def _cap_spots(c, colour=WHITE):
    c.fill(Circle(-0.2, 0.06, 0.075) | Circle(0.05, 0.17, 0.09) | Circle(0.27, 0.03, 0.06), colour)


def _mushroom_enemy(c, step=0):
    lf = 0.065 if step == 0 else 0.1
    c.fill(Ellipse(-0.14, lf, 0.12, 0.065), INK)
    stem = Box(-0.2, 0.06, 0.2, 0.4, 0.09)
    c.fill(stem.grow(0.025), STEM_EDGE)
    c.fill(stem, WHITE)
    c.fill(stem & Box(-1, 0, 1, 0.14), SHADE)
    c.fill(Ellipse(0.14, 0.065, 0.12, 0.065), INK)
    for x in (-0.05, 0.09):
        c.fill(Ellipse(x, 0.26, 0.03, 0.055), INK)
    with c.at(0.0, 0.4, 0.82):
        c.fill(mushroom_cap(), FLAG)
        _cap_spots(c)


sprite('enemy_mushroom', 128, 112, WALK_PPU, FEET, 'enemy', note='harmless-looking walking mushroom')(lambda c: _mushroom_enemy(c))
sprite('enemy_mushroom_2', 128, 112, WALK_PPU, FEET, 'enemy', note='walking mushroom, step frame')(lambda c: _mushroom_enemy(c, 1))


# ---------------------------------------------------------------- shell enemy (1.5 local units tall)
SHELL_PPU = 64   # drawn at scale 0.5: 1.5 local units -> 0.75 world units
SHELL_PIVOT = (60 / 128, 0.0)   # the head reaches forward, so the feet sit left of centre


def shell_dome(cx=-0.12, base=0.34):
    return Ellipse(cx, base, 0.64, 0.62) & Box(-2, base, 2, 2)


def _shell(c, cx, base, spikes=False):
    dome = shell_dome(cx, base)
    if spikes:
        sp = []
        for a in (-55, -20, 15, 50):
            t = math.radians(a)
            x, y = cx + 0.6 * math.sin(t), base + 0.58 * math.cos(t)
            sp.append(Polygon([(-0.11, -0.05), (0.11, -0.05), (0.0, 0.24)]).grow(0.01).rotated(-a).moved(x, y))
        c.fill(Union(*sp), INK)
    c.fill(dome, WALKER)
    cells = Union(*[Polygon([(x - 0.15, y), (x - 0.07, y + 0.13), (x + 0.07, y + 0.13), (x + 0.15, y),
                             (x + 0.07, y - 0.13), (x - 0.07, y - 0.13)]).grow(-0.012)
                    for x, y in ((cx, base + 0.3), (cx - 0.3, base + 0.16), (cx + 0.3, base + 0.16))])
    c.fill(cells & dome.grow(-0.06), WALKER_DARK)
    c.fill(Box(cx - 0.72, base - 0.14, cx + 0.72, base + 0.04, 0.09), BAND)


def _shell_enemy(c, step=0, spikes=False):
    c.fill(Ellipse(-0.46, 0.13 if step == 0 else 0.2, 0.2, 0.13), INK)
    c.fill(Capsule(0.3, 0.5, 0.56, 0.98, 0.15), WALKER_LIGHT)
    c.fill(Circle(0.6, 1.14, 0.3), WALKER_LIGHT)
    _eye(c, 0.66, 1.2, 0.1, 0.13, brow=0.0 if not spikes else 0.45)
    c.fill(arc(0.66, 1.02, 0.1, 230, 320, 0.022), INK)
    _shell(c, -0.12, 0.34, spikes)
    c.fill(Ellipse(0.3, 0.13, 0.2, 0.13), INK)


sprite('enemy_shell', 128, 104, SHELL_PPU, SHELL_PIVOT, 'enemy', note='shell enemy walking (1.5 local units tall)')(
    lambda c: _shell_enemy(c))
sprite('enemy_shell_2', 128, 104, SHELL_PPU, SHELL_PIVOT, 'enemy', note='shell enemy, step frame')(lambda c: _shell_enemy(c, 1))
sprite('enemy_shell_trap', 128, 104, SHELL_PPU, SHELL_PIVOT, 'enemy', note='spiked shell enemy that cannot be stomped')(
    lambda c: _shell_enemy(c, 0, True))
sprite('enemy_shell_trap_2', 128, 104, SHELL_PPU, SHELL_PIVOT, 'enemy', note='spiked shell enemy, step frame')(
    lambda c: _shell_enemy(c, 1, True))


def _shell_hide(c, spikes=False):
    # Hidden in its shell it keeps the walking enemy's height (1.5), so a stomp
    # still lands on what the player sees: a tall dome over a dark rim.
    base, top = 0.16, 1.42
    dome = Ellipse(0.0, base, 0.7, top - base) & Box(-2, base, 2, 2)
    if spikes:
        sp = []
        for a in (-62, -30, 0, 30, 62):
            t = math.radians(a)
            x, y = 0.66 * math.sin(t), base + (top - base - 0.04) * math.cos(t)
            sp.append(Polygon([(-0.11, -0.05), (0.11, -0.05), (0.0, 0.24)]).grow(0.01).rotated(-a).moved(x, y))
        c.fill(Union(*sp), INK)
    c.fill(Box(-0.62, 0.02, 0.62, 0.24, 0.08), INK)
    c.fill(dome, WALKER)
    cells = Union(*[Polygon([(x - 0.17, y), (x - 0.08, y + 0.15), (x + 0.08, y + 0.15), (x + 0.17, y),
                             (x + 0.08, y - 0.15), (x - 0.08, y - 0.15)]).grow(-0.012)
                    for x, y in ((0.0, 0.98), (-0.34, 0.62), (0.34, 0.62), (0.0, 0.5))])
    c.fill(cells & dome.grow(-0.07), WALKER_DARK)
    c.fill(Box(-0.76, base - 0.1, 0.76, base + 0.08, 0.09), BAND)
    for x in (-0.14, 0.14):
        c.fill(Ellipse(x, 0.1, 0.06, 0.045), WHITE)


sprite('enemy_shell_hide', 112, 108, SHELL_PPU, FEET, 'enemy', note='shell enemy hiding in its shell (kickable)')(
    lambda c: _shell_hide(c))
sprite('enemy_shell_trap_hide', 112, 108, SHELL_PPU, FEET, 'enemy', note='spiked shell hiding (never kick it)')(
    lambda c: _shell_hide(c, True))


# ---------------------------------------------------------------- flyer
FLY_PPU = 128


def _wing(root, tip, width=0.085):
    (ax, ay), (bx, by) = root, tip
    length = math.hypot(bx - ax, by - ay)
    angle = math.degrees(math.atan2(by - ay, bx - ax))
    return Ellipse(0, 0, length / 2 + 0.04, width).rotated(angle).moved((ax + bx) / 2, (ay + by) / 2)


def _flyer(c, up, colour=FLYER, dark=FLYER_DARK):
    # wings grow from the top of the back; the far one is drawn behind, in shade
    tip = (-0.3, 0.9) if up else (-0.46, 0.46)
    far_tip = (-0.14, 0.94) if up else (-0.4, 0.36)
    c.fill(_wing((-0.06, 0.66), far_tip, 0.075), SHADE)
    c.fill(Capsule(-0.08, 0.14, -0.1, 0.04, 0.03) | Capsule(0.08, 0.14, 0.1, 0.04, 0.03), INK)
    body = Circle(0.0, 0.42, 0.3)
    c.fill(body, colour)
    c.fill(body & Box(-1, 0, 1, 0.24), dark)
    _eye(c, -0.0, 0.47, 0.075, 0.1, brow=-0.3)
    _eye(c, 0.17, 0.47, 0.075, 0.1, brow=0.3)
    near = _wing((-0.14, 0.62), tip)
    c.fill(near.grow(0.02), SHADE)
    c.fill(near, WHITE)


sprite('enemy_flyer', 144, 128, FLY_PPU, FEET, 'enemy', note='flying enemy, wings up')(lambda c: _flyer(c, True))
sprite('enemy_flyer_2', 144, 128, FLY_PPU, FEET, 'enemy', note='flying enemy, wings down')(lambda c: _flyer(c, False))


@sprite('enemy_aura', 80, 80, 64, (0.5, 0.5), 'enemy', note="giant fly's aura: radius 0.6 local units, pale")
def enemy_aura(c):
    c.fill(Circle(0, 0, 0.6), FLYER, 0.16)
    c.fill(Circle(0, 0, 0.6) - Circle(0, 0, 0.56), FLYER, 0.35)


# ---------------------------------------------------------------- bosses
BOSS_PPU = 128


def _boss(c, colour=BOSS, dark=BOSS_DARK, hurt=False, crown=False):
    horn = Polygon([(-0.5, 1.55), (-0.28, 1.62), (-0.52, 2.0), (-0.72, 2.12), (-0.64, 1.86)]).grow(0.03)
    c.fill(horn | horn.flipped_x(0.0).moved(0.1, 0), INK)
    if crown:
        pts = [(-0.3, 1.7), (0.5, 1.7), (0.56, 2.1), (0.33, 1.9), (0.1, 2.18), (-0.13, 1.9), (-0.36, 2.1)]
        c.fill(Polygon(pts).grow(0.03), COIN_EDGE)
        c.fill(Polygon(pts).grow(-0.02), COIN)
    c.fill(Ellipse(-0.5, 0.12, 0.3, 0.14), INK)
    body = Box(-0.82, 0.14, 0.92, 1.8, 0.62)
    c.fill(body, colour)
    c.fill(body & Box(-2, 0, 2, 0.5), dark)
    c.fill(Ellipse(0.12, 0.72, 0.5, 0.4), '#DC7A61' if colour == BOSS else '#B8533E')
    c.fill(Ellipse(-0.86, 0.85, 0.16, 0.28).rotated(-12, -0.86, 0.85), dark)
    if hurt:
        for x in (-0.02, 0.52):
            s = 1 if x < 0.2 else -1
            c.fill(polyline([(x - 0.14 * s, 1.4), (x + 0.1 * s, 1.28), (x - 0.14 * s, 1.16)], 0.045), INK)
        c.fill(Ellipse(0.25, 0.98, 0.16, 0.12), INK)
    else:
        _eye(c, -0.02, 1.3, 0.18, 0.2, look=(0.3, -0.15), brow=-0.45)
        _eye(c, 0.52, 1.3, 0.18, 0.2, look=(0.3, -0.15), brow=0.45)
        mouth = Box(-0.16, 0.86, 0.66, 1.06, 0.1)
        c.fill(mouth, INK)
        teeth = Union(*[Polygon([(x - 0.07, 1.06), (x + 0.07, 1.06), (x, 0.93)]) for x in (-0.03, 0.25, 0.53)])
        c.fill(teeth & mouth, WHITE)
        c.fill(Polygon([(0.05, 0.86), (0.17, 0.86), (0.11, 0.97)]) | Polygon([(0.33, 0.86), (0.45, 0.86), (0.39, 0.97)]), WHITE)
    c.fill(Ellipse(0.6, 0.12, 0.3, 0.14), INK)
    c.fill(Ellipse(0.98, 0.85, 0.16, 0.28).rotated(12, 0.98, 0.85), dark)


sprite('boss', 288, 288, BOSS_PPU, (0.47, 0.0), 'enemy', note='boss (about 2.2 world units tall at scale 1)')(lambda c: _boss(c))
sprite('boss_hurt', 288, 288, BOSS_PPU, (0.47, 0.0), 'enemy', note='boss taking a hit')(lambda c: _boss(c, hurt=True))
sprite('boss_super', 288, 288, BOSS_PPU, (0.47, 0.0), 'enemy', note='super boss')(
    lambda c: _boss(c, BOSS_DARK, '#7E3222', crown=True))
sprite('boss_super_hurt', 288, 288, BOSS_PPU, (0.47, 0.0), 'enemy', note='super boss taking a hit')(
    lambda c: _boss(c, BOSS_DARK, '#7E3222', hurt=True, crown=True))


@sprite('health_note', 40, 40, group='enemy', note='boss health note the player rams')
def health_note(c):
    c.fill(Box(-0.3, -0.3, 0.3, 0.3, 0.1), BOSS_DARK)
    c.fill(Box(-0.26, -0.24, 0.26, 0.3, 0.08), BOSS)
    c.fill(heart(0, 0.02, 0.14), WHITE)


@sprite('health_segment', 24, 32, group='enemy', note='one boss health point in the bar, full')
def health_segment(c):
    c.fill(Box(-0.16, -0.22, 0.16, 0.22, 0.06), BOSS)
    c.fill(Box(-0.16, 0.12, 0.16, 0.22, 0.06) & Box(-0.16, -0.22, 0.16, 0.22, 0.06), '#DC7A61')


@sprite('health_segment_empty', 24, 32, group='enemy', note='one boss health point in the bar, lost')
def health_segment_empty(c):
    c.fill(Box(-0.16, -0.22, 0.16, 0.22, 0.06), INK, 0.35)


@sprite('health_bar_note', 64, 26, group='enemy', note='one boss health note of the bar: 1 unit wide, stretched per health')
def health_bar_note(c):
    c.fill(Box(-0.5, -0.2, 0.5, 0.2, 0.1), BOSS_DARK)
    c.fill(Box(-0.46, -0.14, 0.46, 0.17, 0.08), BOSS)
    c.fill(Box(-0.4, 0.06, 0.4, 0.13, 0.035), '#DC7A61')
    c.fill(heart(0, -0.01, 0.085), WHITE)


@sprite('bullet', 20, 20, group='item', note="player's shot")
def bullet(c):
    c.fill(Circle(0, 0, 0.15), BOX_EDGE)
    c.fill(Circle(0, 0, 0.11), BOX)
    c.fill(Circle(0.03, 0.03, 0.045), WHITE)


# ---------------------------------------------------------------- items (pivot at the centre)
def heart(cx, cy, s):
    return Union(Circle(cx - 0.5 * s, cy + 0.3 * s, 0.55 * s), Circle(cx + 0.5 * s, cy + 0.3 * s, 0.55 * s),
                 Polygon([(cx - 1.0 * s, cy + 0.1 * s), (cx + 1.0 * s, cy + 0.1 * s), (cx, cy - 1.0 * s)]).grow(0.04 * s))


def _mushroom_item(c, cap, size=1.0, mark='spots'):
    with c.at(0.0, 0.0, size):
        stem = Box(-0.17, -0.36, 0.17, 0.02, 0.08)
        c.fill(stem.grow(0.025), STEM_EDGE)
        c.fill(stem, WHITE)
        c.fill(stem & Box(-1, -1, 1, -0.25), SHADE)
        with c.at(0.0, 0.0):
            c.fill(mushroom_cap().moved(0, 0.02), cap)
            if mark == 'spots':
                _cap_spots(c)
            elif mark == 'up':
                c.fill(polyline([(-0.14, 0.06), (0.0, 0.2), (0.14, 0.06)], 0.045), WHITE)
                c.fill(Capsule(0.0, 0.18, 0.0, -0.02, 0.045), WHITE)
            elif mark == 'down':
                c.fill(polyline([(-0.12, 0.14), (0.0, 0.02), (0.12, 0.14)], 0.04), WHITE)


sprite('item_grow', 56, 56, group='item', note='growth item')(lambda c: _mushroom_item(c, FLAG))
sprite('item_shrink', 56, 56, group='item', note='shrink item')(lambda c: _mushroom_item(c, FLYER, 0.8, 'down'))
sprite('item_giant', 56, 56, group='item', note='giant item')(lambda c: _mushroom_item(c, BOSS, 1.12, 'up'))


@sprite('item_star', 56, 56, group='item', note='invisibility star')
def item_star(c):
    s = star(0, -0.01, 0.4, 0.19, 5, 90).grow(0.03)
    c.fill(s, COIN_EDGE)
    c.fill(star(0, -0.01, 0.34, 0.16, 5, 90).grow(0.02), COIN)
    for x in (-0.07, 0.07):
        c.fill(Ellipse(x, 0.02, 0.028, 0.055), INK)


@sprite('item_gun', 56, 56, group='item', note='gun item (shoots on its own)')
def item_gun(c):
    c.fill(Box(-0.3, 0.0, 0.34, 0.18, 0.05), INK)
    c.fill(Box(-0.3, -0.3, -0.08, 0.1, 0.06).rotated(-12, -0.2, 0.0), INK)
    c.fill(arc(-0.02, 0.0, 0.1, 190, 330, 0.025), INK)
    c.fill(Box(-0.26, 0.06, 0.22, 0.12, 0.03), BOX)
    c.fill(Box(0.3, 0.02, 0.38, 0.16, 0.02), INK_HI)


@sprite('item_heart', 56, 56, group='item', note='extra hit point')
def item_heart(c):
    c.fill(heart(0, 0.0, 0.3), FLAG_DARK)
    c.fill(heart(0, 0.03, 0.27), FLAG)
    c.fill(Ellipse(-0.15, 0.16, 0.06, 0.04).rotated(30, -0.15, 0.16), WHITE, 0.8)


def key_shape():
    ring = Circle(-0.2, 0.0, 0.16) - Circle(-0.2, 0.0, 0.07)
    shaft = Box(-0.08, -0.045, 0.34, 0.045, 0.02)
    teeth = Box(0.18, -0.16, 0.24, 0.0, 0.015) | Box(0.28, -0.13, 0.34, 0.0, 0.015)
    return Union(ring, shaft, teeth)


def draw_key(c):
    k = key_shape().rotated(35)
    c.fill(k.grow(0.03), COIN_EDGE)
    c.fill(k, COIN)


sprite('item_key', 56, 56, group='item', note='key item')(draw_key)


@sprite('item_flip', 56, 56, group='item', note='flip item: swaps left and right')
def item_flip(c):
    c.fill(Circle(0, 0, 0.38), BOX_EDGE)
    c.fill(Circle(0, 0.02, 0.35), BOX)
    top = Union(Capsule(-0.18, 0.1, 0.16, 0.1, 0.04), Polygon([(0.12, 0.2), (0.26, 0.1), (0.12, 0.0)]).grow(0.01))
    c.fill(top, WHITE)
    c.fill(top.flipped_x(0.0).moved(0, -0.22), WHITE)


@sprite('item_bomb', 56, 56, group='item', note='bomb')
def item_bomb(c):
    c.fill(polyline([(0.12, 0.22), (0.18, 0.32), (0.28, 0.34)], 0.03), BOX_EDGE)
    c.fill(Box(0.02, 0.14, 0.2, 0.28, 0.03).rotated(-35, 0.11, 0.21), MORTAR)
    c.fill(Circle(-0.04, -0.06, 0.3), INK)
    c.fill(arc(-0.04, -0.06, 0.2, 110, 160, 0.035), INK_HI)
    c.fill(star(0.3, 0.35, 0.12, 0.05, 6, 90), COIN)


@sprite('item_gift', 56, 56, group='item', note='the bomb item: dressed as a prize')
def item_gift(c):
    c.fill(Box(-0.3, -0.36, 0.3, 0.12, 0.05), BOX_EDGE)
    c.fill(Box(-0.26, -0.33, 0.26, 0.08, 0.04), BOX)
    c.fill(Box(-0.34, 0.06, 0.34, 0.2, 0.04), BOX_EDGE)
    c.fill(Box(-0.06, -0.36, 0.06, 0.2), FLAG)
    for sx in (-1, 1):
        c.fill(Ellipse(sx * 0.12, 0.28, 0.12, 0.07).rotated(sx * 25, sx * 0.12, 0.28), FLAG)
        c.fill(Ellipse(sx * 0.12, 0.28, 0.05, 0.03).rotated(sx * 25, sx * 0.12, 0.28), FLAG_DARK)
    c.fill(star(0.3, 0.32, 0.1, 0.035, 4, 90), WHITE)


@sprite('item_coins', 56, 56, group='item', note='turns a ground group into coins')
def item_coins(c):
    for i, y in enumerate((-0.2, -0.08, 0.04)):
        c.fill(Ellipse(0.0, y, 0.3, 0.12), COIN_EDGE)
        c.fill(Ellipse(0.0, y + 0.03, 0.28, 0.1), COIN)
    c.fill(star(0.22, 0.26, 0.12, 0.04, 4, 90), WHITE)


@sprite('item_weight', 56, 56, group='item', note='dumbbell item that raises a hidden part')
def item_weight(c):
    c.fill(Box(-0.26, -0.035, 0.26, 0.035, 0.02), MORTAR)
    for x in (-1, 1):
        c.fill(Box(x * 0.2 - 0.07, -0.22, x * 0.2 + 0.07, 0.22, 0.05), INK)
        c.fill(Box(x * 0.34 - 0.05, -0.15, x * 0.34 + 0.05, 0.15, 0.04), INK)


@sprite('item_mace', 56, 56, group='item', note='mace item that turns into a falling spike')
def item_mace(c):
    c.fill(Box(-0.035, -0.4, 0.035, 0.0, 0.02), BOX_EDGE)
    c.fill(star(0, 0.1, 0.28, 0.17, 8, 90).grow(0.01), INK)
    c.fill(Circle(0, 0.1, 0.15), INK)
    c.fill(Circle(-0.05, 0.15, 0.04), MORTAR)


sprite('item_mushroom_drop', 56, 56, group='item',
       note='giant mushroom: glides off, hangs, then drops on the player')(lambda c: _mushroom_item(c, WALKER))


@sprite('item_spike_drop', 56, 56, group='item', note='falling item: a ceiling spike that drops as the player passes')
def item_spike_drop(c):
    c.fill(Box(-0.3, 0.28, 0.3, 0.4, 0.03), INK)
    c.fill(Polygon([(-0.22, 0.3), (0.22, 0.3), (0.0, -0.38)]).grow(0.02), INK)
    c.fill(Polygon([(-0.13, 0.27), (-0.05, 0.27), (-0.06, 0.02)]), INK_HI)


